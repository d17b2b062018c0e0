#include "platform/terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "platform/frame_encoder.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal_signals.hpp"
#include "platform/tty_mode.hpp"

namespace platform {

using Millis = std::chrono::milliseconds;

struct TerminalConsole::State {
    explicit State(const TerminalProfile& profile) : encoder(profile) {}

    tty::TerminalFds fds;
    // Kept so that the same modes can be set again after a stop and continue.
    termios raw{};
    tty::TerminalSize size;
    FrameEncoder encoder;
    std::uint64_t shown_changes = 0;  // the screen's count at the last frame
    KeyDecoder decoder;
    bool message_shown = false;  // the too-small line is what the terminal shows
};

namespace {

// Steady rather than wall time, so setting the system clock cannot stretch or cut short a pause or
// a key deadline.
Millis monotonic_now() {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

// 24 rows are enough: the encoder folds the screen onto them.
bool fits(tty::TerminalSize size) { return size.cols >= screen_cols && size.rows >= folded_rows; }

// The too-small message on a cleared terminal, broken at blanks to the width it has.
std::string too_small_frame(const FrameEncoder& encoder, tty::TerminalSize size) {
    const TerminalProfile& profile = encoder.profile();
    std::string out = profile.hide_cursor + encoder.attribute_sequence(make_attribute(7, 0)) + "\x1b[2J";
    // A frame may have left the line-drawing set in force: the message is plain text.
    if (profile.glyphs == GlyphSet::line_drawing) out += profile.end_line_drawing;
    const std::string message = terminal_too_small_message(size.cols, size.rows);
    std::string_view text_left = message;
    const auto width = static_cast<std::size_t>(std::max(size.cols, 1));
    for (int row = 1; !text_left.empty() && row <= size.rows; ++row) {
        std::size_t cut = text_left.size();
        if (cut > width) {
            cut = text_left.rfind(' ', width);
            if (cut == std::string_view::npos || cut == 0) cut = width;
        }
        out += "\x1b[" + std::to_string(row) + ";1H";
        out += text_left.substr(0, cut);
        text_left.remove_prefix(cut);
        while (!text_left.empty() && text_left.front() == ' ') text_left.remove_prefix(1);
    }
    return out;
}

}  // namespace

std::string terminal_too_small_message(int cols, int rows) {
    return "kirv needs a terminal of at least " + std::to_string(screen_cols) + " x " + std::to_string(folded_rows) +
           "; this one is " + std::to_string(cols) + " x " + std::to_string(rows) +
           ". Make the window larger (drag its corner or maximize it) or its font smaller (Ctrl and - in most "
           "terminal programs); in tmux, zoom the pane with Ctrl-b z.";
}

std::string grow_to_25_rows_sequence(int cols) {
    return "\x1b[8;" + std::to_string(screen_rows) + ";" + std::to_string(cols) + "t";
}

TerminalConsole::TerminalConsole() : TerminalConsole(look_up_terminal(TerminalEnvironment::of_this_process())) {}

TerminalConsole::TerminalConsole(TerminalProfile profile) : profile_(std::move(profile)) {}

TerminalConsole::TerminalConsole(int terminal_fd, TerminalProfile profile)
    : profile_(std::move(profile)), given_fd_(terminal_fd) {}

TerminalConsole::~TerminalConsole() { restore(); }

TerminalConsole::State& TerminalConsole::take_over() {
    if (state_) return *state_;
    if (gone_) throw TerminalGone();
    if (!profile_.addressable) throw UnusableTerminal(unusable_terminal_line(profile_));
    auto st = std::make_unique<State>(profile_);
    if (given_fd_ >= 0) {
        st->fds = tty::TerminalFds{given_fd_, given_fd_, false};
    } else if (auto found = tty::find_terminal()) {
        st->fds = *found;
    } else {
        throw NoTerminal();
    }
    termios saved{};
    if (::tcgetattr(st->fds.in, &saved) != 0) {
        tty::close_terminal(st->fds);
        throw NoTerminal();
    }
    try {
        // The way back is ready before the terminal is changed in any way.
        terminal_signals::hold_terminal(st->fds.in, st->fds.out, saved, st->encoder.restore_sequence());
    } catch (...) {
        tty::close_terminal(st->fds);
        throw;
    }
    try {
        st->raw = tty::raw_mode_of(saved);
        if (::tcsetattr(st->fds.in, TCSANOW, &st->raw) != 0) {
            if (errno == EIO) throw TerminalGone();
            throw std::system_error(errno, std::generic_category(), "raw mode of the terminal");
        }
        std::string enter = st->encoder.enter_sequence();
        st->size = tty::terminal_size(st->fds.out);
        // A window of 24 rows is asked to grow; when it does, SIGWINCH brings the 25 rows.
        if (st->size.rows == folded_rows && st->size.cols >= screen_cols)
            enter += grow_to_25_rows_sequence(st->size.cols);
        if (!tty::write_all(st->fds.out, enter)) throw TerminalGone();
        st->encoder.set_terminal_rows(st->size.rows);
    } catch (const TerminalGone&) {
        gone_ = true;
        terminal_signals::release_terminal();
        tty::close_terminal(st->fds);
        throw;
    } catch (...) {
        terminal_signals::release_terminal();
        tty::close_terminal(st->fds);
        throw;
    }
    state_ = std::move(st);
    return *state_;
}

// The release must precede the close, because the restore bytes and the old modes still go out
// through these descriptors.
void TerminalConsole::restore() {
    if (!state_) return;
    terminal_signals::release_terminal();
    tty::close_terminal(state_->fds);
    state_.reset();
}

// Destroys state_, so State references held by callers are dead from here on; the throw keeps
// those callers from using them.
void TerminalConsole::terminal_gone() {
    gone_ = true;
    restore();
    throw TerminalGone();
}

void TerminalConsole::answer_wake_signals() {
    State& st = *state_;
    terminal_signals::drain_wake();
    const bool continued = terminal_signals::take_continued();
    const bool resized = terminal_signals::take_resized();
    if (continued) {
        // While the program was stopped a shell may have set the terminal back to its own modes.
        ::tcsetattr(st.fds.in, TCSANOW, &st.raw);
        if (!tty::write_all(st.fds.out, st.encoder.enter_sequence())) terminal_gone();
    }
    if (continued || resized) {
        st.size = tty::terminal_size(st.fds.out);
        st.encoder.set_terminal_rows(st.size.rows);
        st.message_shown = false;
    }
}

void TerminalConsole::draw() {
    State& st = take_over();
    answer_wake_signals();
    if (!fits(st.size)) {
        if (!st.message_shown) {
            if (!tty::write_all(st.fds.out, too_small_frame(st.encoder, st.size))) terminal_gone();
            st.message_shown = true;
            st.encoder.invalidate();
        }
        return;
    }
    // An unchanged screen makes an empty frame: no need to compare it cell by cell.
    std::string frame;
    if (!st.encoder.valid() || screen().changes() != st.shown_changes) {
        st.shown_changes = screen().changes();
        frame = st.encoder.encode(screen());
    }
    if (bell_pending_) {
        frame.insert(0, "\a");
        bell_pending_ = false;
    }
    if (!frame.empty() && !tty::write_all(st.fds.out, frame)) terminal_gone();
}

void TerminalConsole::read_typed_bytes() {
    State& st = *state_;
    // Everything waiting goes to the decoder in one feed: a buffer filled to the brim may have the
    // rest of a sequence behind it.
    std::string bytes;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(st.fds.in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (n < 0 && errno != EAGAIN)) {
            if (bytes.empty()) terminal_gone();  // readable yet empty: the terminal hung up
            break;
        }
        if (n < 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < sizeof buffer) break;
        pollfd more{st.fds.in, POLLIN, 0};
        if (::poll(&more, 1, 0) <= 0 || !(more.revents & POLLIN)) break;
    }
    if (bytes.empty()) return;
    st.decoder.feed(bytes, monotonic_now());
    if (!fits(st.size)) st.decoder.discard();  // nothing can be answered on the size message
}

// Waits once and returns after a timeout, a wake or terminal activity alike, so callers loop and
// check their own condition.
void TerminalConsole::serve_terminal(std::optional<Millis> timeout, bool read_keys) {
    State& st = *state_;
    pollfd watched[2] = {
        // Without read_keys the terminal is watched only for hang-up; typed keys stay queued.
        {st.fds.in, static_cast<short>(read_keys ? POLLIN : 0), 0},
        {terminal_signals::wake_fd(), POLLIN, 0},
    };
    // A deadline already past gives a negative count, which poll would take as waiting without
    // end; it becomes 0. No timeout becomes -1.
    const int wait_ms = timeout ? static_cast<int>(std::max<Millis::rep>(0, timeout->count())) : -1;
    if (::poll(watched, 2, wait_ms) < 0) {
        if (errno == EINTR) return;  // the wake pipe is readable now
        throw std::system_error(errno, std::generic_category(), "waiting for the terminal");
    }
    // Redrawing first brings the size up to date before read_typed_bytes decides whether to keep
    // the keys.
    if (watched[1].revents & POLLIN) draw();
    if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) terminal_gone();
    if (watched[0].revents & POLLIN) read_typed_bytes();
}

// Asks the decoder before waiting, since one read may bring several keys and each call hands out
// one. The decoder's deadline, when it has one, bounds the wait, after which it is asked again
// with the new time.
Key TerminalConsole::read_key() {
    draw();
    for (;;) {
        State& st = *state_;
        if (auto key = st.decoder.next(monotonic_now())) {
            if (fits(st.size)) return *key;
            st.decoder.discard();
            continue;
        }
        std::optional<Millis> timeout;
        if (auto deadline = st.decoder.deadline()) timeout = *deadline - monotonic_now();
        serve_terminal(timeout, true);
    }
}

// Makes one pass with a zero timeout, so it does not wait for typing; further decoded keys stay
// for later calls.
std::optional<Key> TerminalConsole::poll_key() {
    draw();
    serve_terminal(Millis(0), true);
    State& st = *state_;
    if (!fits(st.size)) {
        st.decoder.discard();
        return std::nullopt;
    }
    return st.decoder.next(monotonic_now());
}

void TerminalConsole::pause(Millis time) {
    draw();
    const Millis end = monotonic_now() + time;
    // A wake ends a wait early, so the rest is measured from the fixed end: woken 200 ms into a
    // 500 ms pause, it waits about 300 more. A time of zero or less only draws.
    for (Millis left = time; left > Millis(0); left = end - monotonic_now()) serve_terminal(left, false);
}

void TerminalConsole::beep() {
    if (!state_) {
        bell_pending_ = true;  // rung with the first frame
        return;
    }
    if (!tty::write_all(state_->fds.out, "\a")) terminal_gone();
}

void TerminalConsole::present() { draw(); }

Date TerminalConsole::machine_date() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace platform
