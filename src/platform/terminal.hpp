// The console on a real terminal: raw mode with keyboard signals off, our own escape output and
// key decoding, the 80 x 25 size check, and one restore of the terminal on every way out
// (normal end, an escaping exception, and the termination and fault signals).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console.hpp"

namespace platform {

// There is no terminal to draw on (neither stdin/stdout nor /dev/tty).
class NoTerminal : public std::runtime_error {
public:
    NoTerminal() : std::runtime_error("kirv needs a terminal to run in") {}
};

// The terminal went away (hang-up, EIO): nothing more can be shown or read.
class TerminalGone : public std::runtime_error {
public:
    TerminalGone() : std::runtime_error("the terminal was closed") {}
};

class TerminalConsole : public Console {
public:
    // Does not touch the terminal: it is taken over at the first frame, so a program that ends
    // before drawing anything leaves the terminal untouched.
    TerminalConsole();
    // The same on an open terminal device (a pseudo-terminal in tests); the caller keeps it open.
    explicit TerminalConsole(int terminal_fd);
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

    std::unique_ptr<State> state_;  // present while the terminal is taken over
    int given_fd_ = -1;
    bool gone_ = false;
    bool bell_pending_ = false;
};

// The line shown instead of the screen on a terminal smaller than 80 x 25.
std::string terminal_too_small_message(int cols, int rows);

}  // namespace platform
