// The one restore of the terminal on every way out, and the signals of a running terminal
// program. A program holds at most one terminal at a time. While it is held, the normal end, an
// escaping exception (std::terminate), exit(), the termination signals (TERM, HUP, INT, QUIT,
// XCPU, USR1, USR2, ALRM: restore, then die of the signal as before) and the fault signals (SEGV,
// BUS, ILL, FPE, ABRT, handled on an alternate stack) all restore it, once. A SIGTSTP from
// outside restores it before the process stops, and the continued process takes it again.
// SIGWINCH and SIGCONT wake the program through a pipe. SIGPIPE is ignored, so a closed terminal
// shows as a failed write, and so is SIGXFSZ, so a file past its size limit is a full disk.
#pragma once

#include <termios.h>

#include <string_view>

namespace platform::terminal_signals {

// Prepares the restore of the terminal (tty_fd for its modes, out_fd for the restore bytes) and
// installs the handlers. Throws std::logic_error when a terminal is already held and
// std::system_error when the wake pipe cannot be made.
void hold_terminal(int tty_fd, int out_fd, const termios& saved, std::string_view restore_bytes);
// Gives the held terminal back as it was, unless that is done already. Async-signal-safe.
void restore_terminal() noexcept;
// Restores the terminal and puts back the signal handlers that were there before.
void release_terminal() noexcept;

// Work for a termination signal to do once the terminal is given back and before the program
// dies of it (never for a fault signal). Async-signal-safe code only; nullptr for none.
using BeforeTermination = void (*)() noexcept;
void set_before_termination(BeforeTermination work) noexcept;

// A descriptor that becomes readable when the window was resized or the program continued.
int wake_fd() noexcept;
// Empties the wake pipe.
void drain_wake() noexcept;
// Whether the window was resized (or the program continued after a stop) since last asked.
bool take_resized() noexcept;
bool take_continued() noexcept;

}  // namespace platform::terminal_signals
