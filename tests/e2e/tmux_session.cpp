/*
 * Drives a program inside a detached tmux session by running one tmux command per action against a
 * server on a private socket. The commands of a live session pass through tmux(), which adds the
 * socket and turns a failure into an exception; killing the server bypasses it so that cleanup
 * does not fail on the command's status. Captures serve as plain text for the waits, or go through
 * apply_sgr to become coloured cells. The waits poll, since tmux is only asked for its present
 * state. What tmux may not tell, the foreground group and the status of a zombie, is read from
 * /proc, which ties those calls to Linux.
 */
#include "tmux_session.hpp"

#include "support/program_run.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

// tmux's errors belong with what it printed.
ProgramRun run_tmux(const std::vector<std::string>& args) { return run_program(args, ErrorOutput::with_output); }

// A command line for sh that runs the words exactly as given.
std::string shell_words(const std::vector<std::string>& words) {
    // With exec the program takes the place of the shell, so #{pane_pid} is the program's own
    // process, which exit_status and signal_foreground build on.
    std::string line = "exec";
    for (const auto& w : words) {
        line += " '";
        // A quote cannot stand inside single quotes: the string is closed, an escaped quote added
        // and the string opened again, so it's becomes 'it'\''s'.
        for (char c : w) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

// A socket of the test's own in the temporary folder, so that the session can remove it: tmux
// leaves its socket file behind when its server is killed.
std::string unique_socket_path() {
    static std::atomic<int> sessions{0};
    std::random_device random;
    // The process id separates test programs running at once, the counter the sessions within one,
    // and the random number guards against a file left by an earlier process with the same id.
    const std::string name = "kirv-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++) + "-" +
                             std::to_string(random() % 1000000);
    return (std::filesystem::temp_directory_path() / name).string();
}

// The foreground process group of the terminal that process pid runs on (/proc/pid/stat).
pid_t foreground_group_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last one. An unreadable file gives an empty text and ends here.
    const auto name_end = text.rfind(')');
    if (name_end == std::string::npos) return -1;
    std::istringstream fields(text.substr(name_end + 2));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0, tty = 0, tpgid = -1;
    fields >> state >> ppid >> pgrp >> session >> tty >> tpgid;
    return static_cast<pid_t>(tpgid);
}

// The wait status of a process that has ended but is not reaped yet (field 52 of /proc/pid/stat);
// nothing for a process that is still running or gone.
std::optional<int> zombie_wait_status(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto name_end = text.rfind(')');
    if (name_end == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(name_end + 2));
    std::vector<std::string> rest;
    for (std::string f; fields >> f;) rest.push_back(f);
    // Field 3 (the state) is rest[0]; field 52 (the exit code) is rest[49].
    if (rest.size() < 50 || rest[0] != "Z") return std::nullopt;
    // Still in the packed form that waitpid gives, for the caller to take apart: an exit with 3
    // reads 768, which is 3 times 256.
    return std::stoi(rest[49]);
}

// Applies one SGR sequence's parameters ("93", "0;97;44") to a cell's colours.
void apply_sgr(std::string_view params, PaneCell& pen) {
    std::vector<int> codes;
    std::istringstream in{std::string(params)};
    // An empty parameter counts as 0. "0;97;44" gives 0, 97, 44: reset, then foreground 97, then
    // background 44.
    for (std::string part; std::getline(in, part, ';');) codes.push_back(part.empty() ? 0 : std::stoi(part));
    // A sequence without parameters is a reset too.
    if (codes.empty()) codes.push_back(0);
    // Walks by index because an extended colour uses up the codes after it: in "38;5;208" the 5
    // and the 208 are skipped, or the 5 would switch on blinking. Such a colour leaves fg and bg
    // as they were.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        if (c == 0) pen = PaneCell{};
        else if (c == 5) pen.blink = true;
        else if (c == 25) pen.blink = false;
        else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) pen.fg = c;
        else if (c == 39) pen.fg = 0;
        else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) pen.bg = c;
        else if (c == 49) pen.bg = 0;
        else if ((c == 38 || c == 48) && i + 1 < codes.size()) i += codes[i + 1] == 5 ? 2 : 4;  // 256 or RGB colour
    }
}

}  // namespace

bool TmuxSession::available() {
    // Asked once per test program; later calls reuse the answer.
    static const bool found = run_tmux({"tmux", "-V"}).status == 0;
    return found;
}

TmuxSession::TmuxSession(TmuxOptions options) : socket_(unique_socket_path()) {
    // Each ";" is an argument of its own and separates tmux commands within one call. The options
    // come before new-session, so they already hold when the program starts, and even one that
    // ends at once leaves its pane to be read.
    std::vector<std::string> args = {
        "set-option", "-g", "remain-on-exit", "on", ";",   //
        "set-option", "-g", "status", "off", ";",          // every row is the program's
        "new-session", "-d", "-s", "main", "-x", std::to_string(options.cols), "-y", std::to_string(options.rows),
        "-c", options.folder.string()};
    for (const auto& [name, value] : options.environment) {
        args.push_back("-e");
        args.push_back(name + "=" + value);
    }
    args.push_back(shell_words(options.command));
    try {
        tmux(std::move(args));
    } catch (...) {
        // A constructor that throws gets no destructor call, so a server already started and its
        // socket must be cleared here.
        close_server();
        throw;
    }
}

TmuxSession::~TmuxSession() { close_server(); }

void TmuxSession::close_server() {
    // The status is ignored: there may be no server to kill, and this runs in the destructor,
    // where the exception from tmux() would end the test program.
    run_tmux({"tmux", "-S", socket_, "kill-server"});
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
}

std::string TmuxSession::tmux(std::vector<std::string> args) {
    // The empty configuration keeps the user's own tmux settings out of the tests.
    args.insert(args.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
    const ProgramRun done = run_tmux(args);
    if (done.status != 0) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        throw std::runtime_error("tmux failed: " + line + "\n" + done.output);
    }
    return done.output;
}

// With -l the text "Enter" is typed as five letters instead of pressing the key, and -- lets a
// text begin with a minus.
void TmuxSession::send_text(std::string_view text) { tmux({"send-keys", "-t", "main", "-l", "--", std::string(text)}); }

void TmuxSession::send_key(std::string_view name) { tmux({"send-keys", "-t", "main", std::string(name)}); }

std::string TmuxSession::capture() { return tmux({"capture-pane", "-p", "-t", "main"}); }

std::string TmuxSession::capture_with_attributes() { return tmux({"capture-pane", "-p", "-e", "-t", "main"}); }

std::vector<std::vector<PaneCell>> TmuxSession::capture_cells() {
    // tmux writes only the changes of colour from one cell to the next, across line ends too.
    const std::string text = capture_with_attributes();
    std::vector<std::vector<PaneCell>> rows(1);
    // Lives across rows and is copied into each cell; resetting it at a line end would lose
    // colours that tmux does not repeat.
    PaneCell pen;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            // The first of these letters ends the sequence. Only 'm' carries colours; others are
            // skipped and make no cell.
            const std::size_t end = text.find_first_of("ABCDEFGHJKSTfmhlnsu", i + 2);
            if (end == std::string::npos) break;
            if (text[end] == 'm') apply_sgr(std::string_view(text).substr(i + 2, end - i - 2), pen);
            i = end + 1;
        } else if (b == '\n') {
            rows.emplace_back();
            ++i;
        } else {
            // The lead byte tells the length: 0xC3 starts two bytes, 0xE2 three. Each character
            // makes one cell, control bytes such as SO included, so an index matches a column only
            // where characters are one column wide.
            const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            PaneCell cell = pen;
            cell.text = text.substr(i, length);
            rows.back().push_back(cell);
            i += length;
        }
    }
    // The newline after the last row has opened one row too many.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

std::string TmuxSession::format(std::string_view format) {
    std::string value = tmux({"display-message", "-p", "-t", "main", std::string(format)});
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

::testing::AssertionResult TmuxSession::wait_for(std::string_view text, std::chrono::milliseconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looks before checking the clock, so the pane is read at least once even with a timeout
        // of zero. The text must lie within one row, since a newline parts the rows, and text left
        // from an earlier step succeeds at once.
        const std::string pane = capture();
        if (pane.find(text) != std::string::npos) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= give_up)
            return ::testing::AssertionFailure() << "\"" << text << "\" did not show; the pane was:\n" << pane;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

::testing::AssertionResult TmuxSession::wait_for_format(std::string_view format_text, std::string_view value,
                                                        std::chrono::milliseconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::string now = format(format_text);
        // The whole value must match, unlike the search within the pane in wait_for.
        if (now == value) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= give_up)
            return ::testing::AssertionFailure() << format_text << " stayed " << now << "; the pane was:\n" << capture();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int TmuxSession::exit_status(std::chrono::milliseconds timeout) {
    if (!wait_for_format("#{pane_dead}", "1", timeout)) return -1;
    // A second limit, on top of the timeout: the pane can be dead before its status is known.
    // tmux's own answers are tried first, then the zombie's entry, on every round.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        const std::string status = format("#{pane_dead_status}");
        if (!status.empty()) return std::stoi(status);
        if (!format("#{pane_dead_signal}").empty()) return -1;
        if (const auto wait = zombie_wait_status(static_cast<pid_t>(std::stol(format("#{pane_pid}")))))
            return WIFEXITED(*wait) ? WEXITSTATUS(*wait) : -1;
        if (std::chrono::steady_clock::now() >= give_up) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void TmuxSession::resize(int cols, int rows) {
    tmux({"resize-window", "-t", "main", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxSession::signal_foreground(int signal) {
    const pid_t shell = static_cast<pid_t>(std::stol(format("#{pane_pid}")));
    const pid_t group = foreground_group_of(shell);
    // A negative number makes kill signal the whole group. Groups of 0 and below are refused
    // first: 0 would signal the test's own group, and -1 would turn into process 1.
    if (group <= 0 || ::kill(-group, signal) != 0) throw std::runtime_error("no foreground process to signal");
}

}  // namespace testing_support
