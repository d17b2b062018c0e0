// The console on a real terminal: raw mode with keyboard signals off, our own escape output (by
// the terminal's profile) and key decoding, the size check (80 x 25, or 80 x 24 with the screen
// folded), and one restore of the terminal on every way out (normal end, an escaping exception,
// and the termination and fault signals).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console.hpp"
#include "platform/terminal_profile.hpp"

namespace platform {

// There is no terminal to draw on (neither stdin/stdout nor /dev/tty).
class NoTerminal : public std::runtime_error {
public:
    NoTerminal() : std::runtime_error("kirv needs a terminal to run in") {}
};

// The terminal cannot place the cursor (TERM=dumb): nothing can be drawn on it.
class UnusableTerminal : public std::runtime_error {
public:
    explicit UnusableTerminal(const std::string& line) : std::runtime_error(line) {}
};

// The terminal went away (hang-up, EIO): nothing more can be shown or read.
class TerminalGone : public std::runtime_error {
public:
    TerminalGone() : std::runtime_error("the terminal was closed") {}
};

class TerminalConsole : public Console {
public:
    // Does not touch the terminal: it is taken over at the first frame, so a program that ends
    // before drawing anything leaves the terminal untouched. Draws by the given profile (by
    // default the one TERM and the locale of this process name).
    TerminalConsole();
    explicit TerminalConsole(TerminalProfile profile);
    // The same on an open terminal device (a pseudo-terminal in tests); the caller keeps it open.
    explicit TerminalConsole(int terminal_fd, TerminalProfile profile = {});
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    Key read_key() override;
    std::optional<Key> poll_key() override;
    void beep() override;
    void pause(std::chrono::milliseconds time) override;
    void present() override;
    Date machine_date() override;

    // Gives the terminal back as it was (idempotent). A later frame takes it over again.
    void restore();

private:
    struct State;

    State& take_over();
    void draw();
    void serve_terminal(std::optional<std::chrono::milliseconds> timeout, bool read_keys);
    void answer_wake_signals();
    void read_typed_bytes();
    [[noreturn]] void terminal_gone();

    TerminalProfile profile_;
    std::unique_ptr<State> state_;  // present while the terminal is taken over
    int given_fd_ = -1;
    bool gone_ = false;
    bool bell_pending_ = false;
};

// The line shown instead of the screen on a terminal smaller than 80 x 24, with how to enlarge it.
std::string terminal_too_small_message(int cols, int rows);
// Asks the terminal to grow to 25 rows, keeping its width (xterm obeys when its window operations
// are allowed; others ignore it).
std::string grow_to_25_rows_sequence(int cols);

}  // namespace platform
