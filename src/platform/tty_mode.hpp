// The terminal device itself: finding it, its raw mode, its size, and writing and reading it.
#pragma once

#include <termios.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::tty {

// The terminal the program runs on: stdin and stdout when both are terminals, else /dev/tty.
struct TerminalFds {
    int in = -1;
    int out = -1;
    bool opened = false;  // /dev/tty, opened here: closed by close_terminal
};

// The terminal of this process, or nothing when it has none.
std::optional<TerminalFds> find_terminal();
// Closes what find_terminal opened.
void close_terminal(TerminalFds& fds);

// Raw mode: no echo, no line editing, keyboard signals off (Ctrl-C and Ctrl-Z arrive as keys),
// no flow control, no output processing, reads that never wait (VMIN 0, VTIME 0).
termios raw_mode_of(const termios& normal);

struct TerminalSize {
    int cols = 80;
    int rows = 25;
    friend bool operator==(TerminalSize, TerminalSize) = default;
};
// The window size; a terminal that does not tell counts as 80 x 25.
TerminalSize terminal_size(int fd);

// Writes all bytes (one write() when the terminal takes them at once). False when the terminal
// is gone (EIO, EPIPE and the like).
bool write_all(int fd, std::string_view bytes);

}  // namespace platform::tty
