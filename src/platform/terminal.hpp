// The console on a real terminal: raw mode with keyboard signals off, our own escape output and
// key decoding, the 80 x 25 size check, and one restore of the terminal on every way out
// (normal end, an escaping exception, and the termination and fault signals).
#pragma once

#include <memory>
#include <stdexcept>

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
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    Key read_key() override;
    std::optional<Key> poll_key() override;
    void beep() override;
    void pause(std::chrono::milliseconds time) override;
    void present() override;
    Date machine_date() override;

    // Gives the terminal back as it was (idempotent).
    void restore();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
