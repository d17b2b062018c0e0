/*
 * Wraps the system calls on the terminal's descriptors and keeps no state of its own; TerminalFds
 * carries whether its descriptor has to be closed.
 */
#include "platform/tty_mode.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::tty {

std::optional<TerminalFds> find_terminal() {
    // One redirected stream is enough to fall through to /dev/tty, so the screen does not land in
    // a file.
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return TerminalFds{STDIN_FILENO, STDOUT_FILENO, false};
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (!::isatty(fd)) {
        ::close(fd);
        return std::nullopt;
    }
    return TerminalFds{fd, fd, true};
}

void close_terminal(TerminalFds& fds) {
    if (fds.opened && fds.in >= 0) ::close(fds.in);
    // Resetting the descriptors to -1 makes a second call close nothing.
    fds = TerminalFds{};
}

termios raw_mode_of(const termios& normal) {
    termios raw = normal;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    // Without output processing a line feed no longer returns the cursor to column one.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

TerminalSize terminal_size(int fd) {
    winsize ws{};
    // A size of zero in either direction counts as not told, and the default size is returned.
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return TerminalSize{};
    return TerminalSize{ws.ws_col, ws.ws_row};
}

// A write may take only part of the bytes; the rest is sent in further rounds.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone left the terminal non-blocking: wait until it takes more.
            pollfd p{fd, POLLOUT, 0};
            // After an interrupted poll revents is still 0, so the loop simply tries the write
            // again.
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace platform::tty
