// Placeholder until the terminal back end lands.
#include "platform/terminal.hpp"

#include <ctime>

namespace platform {

struct TerminalConsole::State {};

TerminalConsole::TerminalConsole() = default;
TerminalConsole::~TerminalConsole() = default;
Key TerminalConsole::read_key() { throw NoTerminal(); }
std::optional<Key> TerminalConsole::poll_key() { throw NoTerminal(); }
void TerminalConsole::beep() {}
void TerminalConsole::pause(std::chrono::milliseconds) {}
void TerminalConsole::present() { throw NoTerminal(); }
void TerminalConsole::restore() {}
Date TerminalConsole::machine_date() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace platform
