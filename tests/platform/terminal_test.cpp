// The terminal console on a pseudo-terminal: taking over, keys, the size check, hang-up, and the
// one restore on every way out (run in a child process where the way out ends the process).
#include "platform/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "platform/frame_encoder.hpp"
#include "platform/row_fold.hpp"
#include "platform/signals.hpp"
#include "support/vt_interpreter.hpp"

using namespace platform;

namespace {

// A pseudo-terminal: the test holds the master side, the console draws on the slave side.
class Pty {
public:
    // Opens the pair and sets its size before a console can ask for it. O_NOCTTY keeps the pty
    // from becoming the controlling terminal of the test process, so keys and hang-ups on it do
    // not signal the test itself.
    explicit Pty(int cols = 80, int rows = 25) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
        // The slave can be opened only after grantpt and unlockpt have succeeded on the master,
        // hence the order of the checks above.
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) throw std::runtime_error("no pty slave");
        resize(cols, rows);
    }
    ~Pty() {
        // Harmless if a test has already closed the master, because close_master() leaves -1
        // behind.
        close_master();
        ::close(slave_);
    }
    // A copy would own the same two descriptors and close them a second time.
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int slave() const { return slave_; }
    void resize(int cols, int rows) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &ws);
    }
    // ASSERT_EQ returns from this function only; the test that called type() goes on after a
    // failure.
    void type(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // From the slave's side this is a terminal that has gone away. The slave stays open, so a
    // console on it can still try to read and write.
    void close_master() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    termios modes() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }
    // What the terminal received, read until it has been quiet for a moment.
    std::string output(int quiet_ms = 50) {
        std::string out;
        char buffer[4096];
        // A closed master is -1 here, which poll ignores, so output() then waits out its time and
        // returns an empty string.
        pollfd p{master_, POLLIN, 0};
        // The wait starts anew after each read, so quiet_ms limits the silence and not the whole
        // time. A hang-up without data ends the loop, too.
        while (::poll(&p, 1, quiet_ms) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

// These are flags that an ordinary line-mode terminal has set and a raw one has cleared. A single
// one still missing after a run means that the restore was incomplete.
bool in_normal_mode(const termios& t) {
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL) &&
           (t.c_oflag & OPOST);
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search moves on by one character, so overlapping matches count as well: "aa" is found
    // twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The status is the raw value from waitpid, to be read with WIFEXITED, WIFSIGNALED and their
// companions.
struct ChildEnd {
    int status = 0;
    std::string output;
};

// Runs body in a child process that draws on the pty; gathers what it sent until it ends.
ChildEnd run_in_child(Pty& pty, const std::function<void(TerminalConsole&)>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Many bodies die of a signal on purpose; a core limit of zero keeps them from leaving
        // core files behind.
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        {
            // The inner block ends the console's life before _exit, which runs no destructors.
            // Without it the normal end would leave the terminal unrestored.
            TerminalConsole console(pty.slave());
            // The callers look for this word to be sure that the terminal had been taken over
            // before the body ran.
            console.screen().write_cells(1, 1, "CHILD", 0x1e);
            console.present();
            body(console);
        }
        ::_exit(0);
    }
    // The output is read while waiting, not afterwards: a pty holds only a limited amount, and a
    // child blocked on a full one would never end.
    ChildEnd end;
    while (::waitpid(pid, &end.status, WNOHANG) == 0) end.output += pty.output(10);
    // Picks up what the child sent between the last read in the loop and its end, which is often
    // the restore sequence itself.
    end.output += pty.output(10);
    return end;
}

}  // namespace

// Creating and destroying a console costs the terminal nothing: the takeover belongs to the first
// present(), so a program that ends before drawing leaves no trace.
TEST(TerminalConsole, NothingIsSentBeforeTheFirstFrame) {
    Pty pty;
    const termios before = pty.modes();
    { TerminalConsole console(pty.slave()); }
    EXPECT_EQ(pty.output(), "");
    EXPECT_EQ(pty.modes().c_lflag, before.c_lflag);
}

TEST(TerminalConsole, TakesOverAtTheFirstFrameAndGivesTheTerminalBack) {
    Pty pty;
    const termios before = pty.modes();
    TerminalConsole console(pty.slave());
    console.screen().write_cells(2, 3, "\xc9\xcd MEMBERS \xcd\xbb", make_attribute(14, 1));
    console.present();

    const termios raw = pty.modes();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
    // With both at zero a read returns at once with whatever is there, possibly nothing, so any
    // waiting has to be done by the console and not by the terminal driver.
    EXPECT_EQ(raw.c_cc[VMIN], 0);
    EXPECT_EQ(raw.c_cc[VTIME], 0);

    testing_support::VtInterpreter vt;
    // The bytes are played into a model of a terminal and the picture is compared, which leaves
    // the encoder free to choose its sequences.
    vt.feed(pty.output());
    EXPECT_TRUE(vt.alternate_screen());
    EXPECT_EQ(vt.difference_from(console.screen()), "");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();

    console.restore();
    // The second call must add nothing; the comparison below is with exactly one restore sequence.
    console.restore();
    const std::string after = pty.output();
    EXPECT_EQ(after, FrameEncoder().restore_sequence()) << "restored once";
    const termios back = pty.modes();
    EXPECT_EQ(back.c_lflag, before.c_lflag);
    EXPECT_EQ(back.c_iflag, before.c_iflag);
    EXPECT_EQ(back.c_oflag, before.c_oflag);
    EXPECT_EQ(back.c_cc[VMIN], before.c_cc[VMIN]);
}

TEST(TerminalConsole, KeysTypedOnTheTerminalArriveAndPausesLeaveThemQueued) {
    Pty pty;
    TerminalConsole console(pty.slave());
    console.present();
    // Five keys in one write: the three bytes ESC [ A are one up arrow, followed by q, byte 3,
    // byte 26 and a carriage return.
    pty.type("\x1b[Aq\x03\x1a\r");
    // A pause must not swallow input: all five keys are still expected after it.
    console.pause(std::chrono::milliseconds(20));
    EXPECT_EQ(console.read_key(), scan_key(scan_up));
    EXPECT_EQ(console.read_key(), char_key('q'));
    EXPECT_EQ(console.read_key(), char_key(3)) << "Ctrl-C is a key, not a signal";
    EXPECT_EQ(console.read_key(), char_key(26)) << "Ctrl-Z is a key, not a stop";
    EXPECT_EQ(console.poll_key(), char_key(enter));
    EXPECT_EQ(console.poll_key(), std::nullopt);
    // ESC also begins sequences such as the up arrow above, so the console can report it as a key
    // only when nothing follows it for a while.
    pty.type("\x1b");
    EXPECT_EQ(console.read_key(), char_key(escape)) << "a lone ESC after its short wait";
}

TEST(TerminalConsole, ASmallTerminalShowsWhatItNeedsUntilItIsLargeEnough) {
    Pty pty(70, 20);
    TerminalConsole console(pty.slave());
    console.screen().write_cells(1, 1, "MASTER MENU", 7);
    console.present();
    std::string shown = pty.output();
    // The model has the size of the real window, so that the message breaks at the same columns as
    // it would there.
    testing_support::VtInterpreter message({.rows = 20, .cols = 70});
    message.feed(shown);
    std::string words;  // the message as read from its rows
    for (int row = 1; row <= 4; ++row) {
        // Cuts the padding from each row. On a blank row the search gives npos, and npos + 1 is 0,
        // so nothing but the joining space is added.
        std::string line = message.row_glyphs(row);
        words += line.substr(0, line.find_last_not_of(' ') + 1) + " ";
    }
    EXPECT_EQ(words.find("kirv needs a terminal of at least 80 x 24; this one is 70 x 20. Make the window larger"), 0u)
        << words;
    EXPECT_NE(words.find("in tmux, zoom the pane with Ctrl-b z."), std::string::npos) << words;
    // The frame itself must not leak out while the window is too small for it.
    EXPECT_EQ(shown.find("MASTER MENU"), std::string::npos);

    pty.type("x");
    EXPECT_EQ(console.poll_key(), std::nullopt) << "keys typed on the message are discarded";

    pty.resize(100, 30);
    std::raise(SIGWINCH);  // the pty is not this process's controlling terminal: tell it ourselves
    // The poll returns no key, but by the time it is back the new size has been noticed and the
    // real screen sent.
    EXPECT_EQ(console.poll_key(), std::nullopt);
    testing_support::VtInterpreter vt({.rows = 30, .cols = 100});
    // The old message is fed first, so that it stands in the model and the redraw has to remove
    // it. A fresh model would be empty there anyway and prove nothing.
    vt.feed(shown);
    vt.feed(pty.output());
    EXPECT_EQ(vt.difference_from(console.screen()), "") << "the screen at the top left";
    // Column 81 lies outside the 80 columns of the screen, where the comparison above may not
    // look.
    EXPECT_EQ(vt.at(1, 81).ch, ' ') << "the message is gone";
    pty.type("y");
    EXPECT_EQ(console.read_key(), char_key('y'));
}

TEST(TerminalConsole, AWindowOf24RowsIsAskedToGrowAndShowsTheScreenFoldedUntilItDoes) {
    Pty pty(80, 24);
    TerminalConsole console(pty.slave());
    Screen& s = console.screen();
    s.write_cells(1, 1, "MEMBER ENTRY", 7);
    s.write_cells(23, 1, "relation to head: _", 7);
    // Row 24 stays empty, so it is the row left out, and this message moves from row 25 to the
    // last row of the window.
    s.write_cells(25, 20, "** INVALID SEX- PLEASE RE-ENTER **", make_attribute(15 + 16, 4));
    console.present();
    testing_support::VtInterpreter small({.rows = 24});
    small.feed(pty.output());
    EXPECT_EQ(small.resize_requests(), 1) << "ESC [ 8 ; 25 ; 80 t";
    EXPECT_EQ(small.difference_from(folded(s, fold_of(s))), "");
    // Column 20 is index 19 in the string, and the message is 34 characters long.
    EXPECT_EQ(small.row_glyphs(24).substr(19, 34), "** INVALID SEX- PLEASE RE-ENTER **") << "row 25 on the last row";
    pty.type("x");
    EXPECT_EQ(console.read_key(), char_key('x')) << "keys are taken on 24 rows";

    pty.resize(80, 25);  // the terminal grew
    std::raise(SIGWINCH);
    EXPECT_EQ(console.poll_key(), std::nullopt);
    // A new model gets only the output sent after the growth, so the picture matches only if all
    // rows were drawn again and not just the differences.
    testing_support::VtInterpreter full;
    full.feed(pty.output());
    EXPECT_EQ(full.difference_from(s), "") << "all 25 rows, redrawn";
    EXPECT_EQ(full.resize_requests(), 0) << "asked once";
}

TEST(TerminalConsole, TheSizeMessageIsPlainTextAfterAFrameOfLines) {
    Pty pty;
    TerminalConsole console(pty.slave(), look_up_terminal({.term = "vt100", .lang = "C"}));
    // 0xcd is a double horizontal line. Filling the row to column 80 leaves the terminal in the
    // line-drawing set when the frame is done.
    console.screen().write_cells(1, 1, std::string(80, '\xcd'), 7);  // the frame ends in the line-drawing set
    console.present();
    testing_support::VtInterpreter vt;
    vt.feed(pty.output());
    ASSERT_TRUE(vt.rendition(1, 80).line_drawing);
    pty.resize(70, 20);
    std::raise(SIGWINCH);
    EXPECT_EQ(console.poll_key(), std::nullopt);
    // The same model goes on, with the character set left by the frame. If the message did not
    // switch back first, its letters would turn into line pieces.
    vt.feed(pty.output());
    EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();
    EXPECT_EQ(vt.row_glyphs(1).substr(0, 10), "kirv needs");
    EXPECT_FALSE(vt.rendition(1, 1).line_drawing);
}

TEST(TerminalConsole, ATerminalThatCannotPlaceTheCursorIsLeftUntouched) {
    Pty pty;
    const termios before = pty.modes();
    TerminalProfile dumb = look_up_terminal({.term = "dumb", .lang = "C.UTF-8"});
    TerminalConsole console(pty.slave(), dumb);
    console.screen().write_cells(1, 1, "MENU", 7);
    // The refusal comes before the first byte and before any change of modes, as the two checks
    // below confirm.
    EXPECT_THROW(console.present(), UnusableTerminal);
    EXPECT_EQ(pty.output(), "");
    EXPECT_EQ(pty.modes().c_lflag, before.c_lflag);
}

TEST(TerminalConsole, AContinuedProgramTakesTheTerminalBackAndRedraws) {
    Pty pty;
    TerminalConsole console(pty.slave());
    console.beep();  // before the first frame: rung with it
    console.screen().write_cells(1, 1, "MENU", 7);
    console.present();
    // One bell only: the early beep is kept until the frame and must not be repeated with it.
    EXPECT_EQ(count(pty.output(), "\a"), 1u);

    // Stopped and continued: a shell in between set its own modes and its own screen.
    termios shell_modes = pty.modes();
    // Imitates a shell that turned line editing, echo and signal keys on again while the program
    // was stopped.
    shell_modes.c_lflag |= ICANON | ECHO | ISIG;
    ::tcsetattr(pty.slave(), TCSANOW, &shell_modes);
    std::raise(SIGCONT);
    EXPECT_EQ(console.poll_key(), std::nullopt);
    EXPECT_FALSE(pty.modes().c_lflag & (ICANON | ECHO | ISIG));
    const std::string redrawn = pty.output();
    // A full clear is needed because the shell may have written anywhere; sending only differences
    // from the last frame would leave its text standing.
    EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(redrawn.find("MENU"), std::string::npos);

    console.beep();
    // Once a frame is up, the bell goes out at once and alone, with no redraw around it.
    EXPECT_EQ(pty.output(), "\a");
}

TEST(TerminalConsole, AClosedTerminalEndsTheRun) {
    Pty pty;
    TerminalConsole console(pty.slave());
    console.present();
    pty.close_master();
    EXPECT_THROW(console.read_key(), TerminalGone);
    EXPECT_THROW(console.present(), TerminalGone);
    // Restoring a terminal that is gone must still return without throwing, since an exception
    // here would fail the test.
    console.restore();
}

TEST(TerminalConsole, NoTerminalAtAllIsSaid) {
    // A child is used because giving up the session and replacing standard input and output would
    // otherwise hit the test runner itself.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();  // no controlling terminal: /dev/tty cannot be opened
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        // Outside the try on purpose of the check: creation must succeed even without a terminal,
        // and present() is the call that has to throw. Exit code 0 means that it did.
        TerminalConsole console;
        try {
            console.present();
        } catch (const NoTerminal&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

namespace {

// Deep enough to overflow any stack; the depth only keeps the compiler from seeing a loop.
int overflow_stack(int depth) {
    // The volatile array makes each call use at least 1 KB of stack, so a stack of 8 MB is full
    // after about 8,000 calls.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // Using frame[0] after the call keeps the frame alive until then, so the recursion cannot be
    // turned into a jump that needs no stack.
    if (depth < 1'000'000'000) return overflow_stack(depth + 1) + frame[0];
    return frame[0];
}

// Writes past a small file-size limit; the errno of the failed write.
int write_past_size_limit() {
    // The limit holds for the whole process and cannot be raised again without privileges, so this
    // must run in a child.
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    char name[] = "/tmp/kirv-fsize-XXXXXX";
    const int fd = ::mkstemp(name);
    ::unlink(name);
    const std::string bytes(64, 'x');
    // Of the 64 bytes 16 fit and are written. The second write starts at the limit and fails with
    // EFBIG, provided that SIGXFSZ does not end the process first. Any other course returns 0,
    // which the table does not accept.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());  // a short write up to the limit
    const ssize_t m = ::write(fd, bytes.data(), bytes.size());
    return n == 16 && m < 0 ? errno : 0;
}

void throw_escaped() { throw std::runtime_error("escaped"); }
// The compiler must read the volatile pointer at run time, so it cannot see that the call always
// throws.
void (*volatile throwing_step)() = throw_escaped;
// An exception that reaches the edge of a noexcept function calls std::terminate, which aborts;
// hence SIGABRT in the table.
void throw_through_noexcept() noexcept { throwing_step(); }

}  // namespace

// Each row leaves the child by another road, some with no destructor run: exit() skips local
// objects, and a fatal signal skips everything but its handler. The terminal must come back the
// same way on all of them.
TEST(TerminalConsole, EveryWayOutRestoresTheTerminalOnce) {
    struct Row {
        const char* way_out;
        std::function<void(TerminalConsole&)> body;
        int signal;  // the signal the process dies of, or 0 when it exits
        // Compared only when signal is 0; rows that die of a signal put 0 here as a filler.
        int exit_code;
    } rows[] = {
        {"normal end", [](TerminalConsole&) {}, 0, 0},
        {"exit() without unwinding", [](TerminalConsole&) { std::exit(3); }, 0, 3},
        {"an escaping exception", [](TerminalConsole&) { throw_through_noexcept(); }, SIGABRT, 0},
        {"SIGTERM", [](TerminalConsole&) { std::raise(SIGTERM); }, SIGTERM, 0},
        {"SIGHUP", [](TerminalConsole&) { std::raise(SIGHUP); }, SIGHUP, 0},
        {"SIGINT", [](TerminalConsole&) { std::raise(SIGINT); }, SIGINT, 0},
        {"SIGQUIT", [](TerminalConsole&) { std::raise(SIGQUIT); }, SIGQUIT, 0},
        {"SIGXCPU", [](TerminalConsole&) { std::raise(SIGXCPU); }, SIGXCPU, 0},
        {"SIGUSR1", [](TerminalConsole&) { std::raise(SIGUSR1); }, SIGUSR1, 0},
        {"SIGUSR2", [](TerminalConsole&) { std::raise(SIGUSR2); }, SIGUSR2, 0},
        {"SIGALRM", [](TerminalConsole&) { std::raise(SIGALRM); }, SIGALRM, 0},
        {"a write past the file-size limit (an error, not SIGXFSZ)", [](TerminalConsole&) { std::exit(write_past_size_limit()); }, 0, EFBIG},
        {"SIGSEGV", [](TerminalConsole&) { std::raise(SIGSEGV); }, SIGSEGV, 0},
        {"stack overflow", [](TerminalConsole&) { overflow_stack(0); }, SIGSEGV, 0},
        {"abort()", [](TerminalConsole&) { std::abort(); }, SIGABRT, 0},
    };
    for (const auto& row : rows) {
        Pty pty;
        const ChildEnd end = run_in_child(pty, row.body);
        if (row.signal) {
            // The process must still die of the signal itself, so that a parent sees the true
            // cause and not an ordinary exit.
            EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == row.signal) << row.way_out;
        } else {
            EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == row.exit_code) << row.way_out;
        }
        // Without a drawn frame there would be nothing to restore, and the checks below would say
        // little.
        EXPECT_NE(end.output.find("CHILD"), std::string::npos) << row.way_out << ": the frame was drawn";
        EXPECT_EQ(count(end.output, FrameEncoder().restore_sequence()), 1u) << row.way_out;
        // The test's own slave descriptor keeps the pty alive after the child has ended, so its
        // modes can still be read.
        EXPECT_TRUE(in_normal_mode(pty.modes())) << row.way_out;
    }
}

TEST(TerminalConsole, ATerminationSignalDuringADeferredSectionWaitsForItsEnd) {
    for (int sig : {SIGTERM, SIGUSR1}) {
        Pty pty;
        // A pipe carries the marks, apart from the terminal output, and shows how far the child
        // got.
        int marks[2];
        ASSERT_EQ(::pipe(marks), 0);
        const ChildEnd end = run_in_child(pty, [&](TerminalConsole&) {
            {
                // While this object lives, a termination signal is held back. The mark "saved" is
                // written after the raise, so it can arrive only if the signal waited.
                TerminationDeferred saving;
                std::raise(sig);
                [[maybe_unused]] ssize_t n = ::write(marks[1], "saved", 5);
            }
            // Must not be reached: the held signal takes effect when the block above closes.
            [[maybe_unused]] ssize_t n = ::write(marks[1], " and on", 7);
        });
        ::close(marks[1]);
        // The child has ended and both write ends are closed, so the read cannot block even if no
        // mark came. Had the child run on, the buffer would hold "saved and on" and the comparison
        // would fail.
        char buffer[32] = {};
        [[maybe_unused]] ssize_t n = ::read(marks[0], buffer, sizeof buffer - 1);
        ::close(marks[0]);
        EXPECT_STREQ(buffer, "saved") << sig;
        EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == sig) << sig;
        EXPECT_EQ(count(end.output, FrameEncoder().restore_sequence()), 1u) << sig;
        EXPECT_TRUE(in_normal_mode(pty.modes())) << sig;
    }
}

// What the pty receives until `part` has come (or a second has passed).
std::string output_until(Pty& pty, const std::string& part) {
    std::string out;
    // Text that has arrived without `part` is returned as well, so a caller has to search the
    // result itself to learn whether it came.
    for (int i = 0; i < 100 && out.find(part) == std::string::npos; ++i) out += pty.output(10);
    return out;
}

TEST(TerminalConsole, AStopFromOutsideGivesTheTerminalBackAndAContinueTakesItAgain) {
    Pty pty;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setpgid(0, 0);  // a group of its own, which a stop can stop
        {
            TerminalConsole console(pty.slave());
            console.screen().write_cells(1, 1, "CHILD", 0x1e);
            console.present();
            // Any other key is dropped, which lets the test type Ctrl-Z before the q that ends the
            // loop.
            while (console.read_key() != char_key('q')) {
            }
        }
        ::_exit(0);
    }
    // Waiting for the frame makes sure that the terminal is taken over before the stop is sent; an
    // earlier stop would have nothing to give back.
    ASSERT_NE(output_until(pty, "CHILD").find("CHILD"), std::string::npos);
    ASSERT_EQ(::kill(child, SIGTSTP), 0);
    int status = 0;
    // WUNTRACED makes waitpid return for a child that has stopped; without it the call would wait
    // for an end that does not come.
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP);
    EXPECT_EQ(pty.output(), FrameEncoder().restore_sequence()) << "the alternate screen left before the stop";
    EXPECT_TRUE(in_normal_mode(pty.modes()));

    ASSERT_EQ(::kill(child, SIGCONT), 0);
    const std::string again = output_until(pty, "CHILD");
    // The alternate screen must be entered again, not just drawn on, because the stop had left it.
    EXPECT_NE(again.find(FrameEncoder().enter_sequence()), std::string::npos);
    EXPECT_NE(again.find("CHILD"), std::string::npos) << "redrawn";
    EXPECT_FALSE(pty.modes().c_lflag & (ICANON | ECHO | ISIG));

    pty.type("\x1aq");  // Ctrl-Z typed is a key like any other
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // This is the restore at the child's normal end; the one sent before the stop was already read
    // above and does not count here.
    EXPECT_EQ(count(pty.output(), FrameEncoder().restore_sequence()), 1u);
    EXPECT_TRUE(in_normal_mode(pty.modes()));
}
