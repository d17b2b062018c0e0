#include "platform/terminal_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/signals.hpp"

namespace platform::terminal_signals {

namespace {

// A signal handler reaches only static storage, so what it needs to restore the terminal lies
// here, filled in before the handlers go in and never allocated by them.
struct RestoreSlot {
    std::atomic<bool> held{false};     // a console holds the terminal (handlers installed)
    std::atomic<bool> pending{false};  // the terminal has not been given back yet
    int tty_fd = -1;
    int out_fd = -1;
    termios saved{};
    std::array<char, 256> text{};  // the terminal's own strings can be long
    std::size_t text_length = 0;
    std::atomic<int> wake_read{-1};
    std::atomic<int> wake_write{-1};
    std::atomic<bool> woken{false};  // a byte may wait in the wake pipe
    std::atomic<bool> resized{false};
    std::atomic<bool> continued{false};
    std::atomic<BeforeTermination> before_termination{nullptr};
};
RestoreSlot slot;

using platform::termination_signals;
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int wake_signals[] = {SIGWINCH, SIGCONT};
constexpr int handled_signals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,  SIGXCPU, SIGUSR1, SIGUSR2,
                                   SIGALRM, SIGSEGV, SIGBUS,  SIGILL,   SIGFPE,  SIGABRT, SIGWINCH,
                                   SIGCONT, SIGTSTP, SIGPIPE, SIGXFSZ};

struct PreviousHandlers {
    std::array<struct sigaction, std::size(handled_signals)> actions{};
    std::terminate_handler terminate = nullptr;
};
PreviousHandlers previous;

// The fault handlers run here: a fault may come from an exhausted stack.
alignas(16) std::array<char, 64 * 1024> alternate_stack;

void write_restore_bytes() noexcept {
    const char* p = slot.text.data();
    std::size_t left = slot.text_length;
    while (left > 0) {
        const ssize_t n = ::write(slot.out_fd, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal is gone or stuck: nothing more to do for it
        }
    }
}

void wake_the_program() noexcept {
    const int fd = slot.wake_write.load();
    slot.woken.store(true);
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);  // a full pipe already wakes
    }
}

void die_of(int sig) noexcept {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its handler runs: it is delivered, now with its default
    // action, as soon as the handler returns.
    ::raise(sig);
}

bool is_termination_signal(int sig) {
    for (int t : termination_signals)
        if (t == sig) return true;
    return false;
}

void on_fatal_signal(int sig) {
    const int saved_errno = errno;
    restore_terminal();
    if (const BeforeTermination work = slot.before_termination.load(); work && is_termination_signal(sig)) work();
    die_of(sig);
    errno = saved_errno;
}

void on_wake_signal(int sig) {
    const int saved_errno = errno;
    (sig == SIGWINCH ? slot.resized : slot.continued).store(true);
    wake_the_program();
    errno = saved_errno;
}

// A stop sent from outside (the keyboard's Ctrl-Z is a key): the terminal is given back as it
// was, the process stops as it would have, and once continued it takes the terminal again.
void on_stop_signal(int) {
    const int saved_errno = errno;
    restore_terminal();
    struct sigaction dfl {}, ours {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);  // stopped here until SIGCONT (or not at all where nobody could continue it)
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
    slot.pending.store(true);
    slot.continued.store(true);
    wake_the_program();
    errno = saved_errno;
}

[[noreturn]] void on_terminate() {
    restore_terminal();
    if (previous.terminate) previous.terminate();
    std::abort();
}

void restore_at_exit() { restore_terminal(); }

std::size_t index_of(int sig) {
    for (std::size_t i = 0; i < std::size(handled_signals); ++i)
        if (handled_signals[i] == sig) return i;
    return 0;
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int other : termination_signals) sigaddset(&action.sa_mask, other);
    action.sa_flags = flags;
    ::sigaction(sig, &action, &previous.actions[index_of(sig)]);
}

void use_alternate_stack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;  // one is set up
    stack_t ours{};
    ours.ss_sp = alternate_stack.data();
    ours.ss_size = alternate_stack.size();
    ::sigaltstack(&ours, nullptr);
}

void install_handlers() {
    use_alternate_stack();
    // A signal the program was started to ignore (nohup, no job control) stays ignored.
    auto install_unless_ignored = [](int sig, void (*handler)(int), int flags) {
        struct sigaction current {};
        ::sigaction(sig, nullptr, &current);
        previous.actions[index_of(sig)] = current;
        if (current.sa_handler != SIG_IGN) install(sig, handler, flags);
    };
    for (int sig : termination_signals) install_unless_ignored(sig, on_fatal_signal, 0);
    install_unless_ignored(SIGTSTP, on_stop_signal, SA_RESTART);
    for (int sig : fault_signals) install(sig, on_fatal_signal, SA_ONSTACK);
    for (int sig : wake_signals) install(sig, on_wake_signal, SA_RESTART);
    install(SIGPIPE, SIG_IGN, 0);
    // A write past the file-size limit fails with EFBIG, reported as a full disk.
    install(SIGXFSZ, SIG_IGN, 0);
    previous.terminate = std::set_terminate(on_terminate);
    static std::once_flag at_exit_registered;
    std::call_once(at_exit_registered, [] { std::atexit(restore_at_exit); });
}

void put_back_handlers() {
    for (std::size_t i = 0; i < std::size(handled_signals); ++i)
        ::sigaction(handled_signals[i], &previous.actions[i], nullptr);
    std::set_terminate(previous.terminate);
}

void close_wake_pipe() {
    for (auto* end : {&slot.wake_read, &slot.wake_write}) {
        const int fd = end->exchange(-1);
        if (fd >= 0) ::close(fd);
    }
}

sigset_t all_handled() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : handled_signals) sigaddset(&set, sig);
    return set;
}

}  // namespace

void hold_terminal(int tty_fd, int out_fd, const termios& saved, std::string_view restore_bytes) {
    if (slot.held.load()) throw std::logic_error("a terminal is already held");
    if (restore_bytes.size() > slot.text.size()) throw std::logic_error("restore sequence too long");
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "wake pipe");
    slot.tty_fd = tty_fd;
    slot.out_fd = out_fd;
    slot.saved = saved;
    restore_bytes.copy(slot.text.data(), restore_bytes.size());
    slot.text_length = restore_bytes.size();
    slot.wake_read.store(pipe_fds[0]);
    slot.wake_write.store(pipe_fds[1]);
    slot.resized.store(false);
    slot.continued.store(false);
    slot.pending.store(true);
    slot.held.store(true);
    install_handlers();
}

void restore_terminal() noexcept {
    if (!slot.pending.exchange(false)) return;
    write_restore_bytes();
    ::tcsetattr(slot.tty_fd, TCSANOW, &slot.saved);
}

void set_before_termination(BeforeTermination work) noexcept { slot.before_termination.store(work); }

void release_terminal() noexcept {
    if (!slot.held.load()) return;
    // No handler may run half-way through: a signal that comes now waits, then meets the
    // handler that was there before.
    const sigset_t blocked = all_handled();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &blocked, &before);
    restore_terminal();
    put_back_handlers();
    close_wake_pipe();
    slot.held.store(false);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

int wake_fd() noexcept { return slot.wake_read.load(); }

void drain_wake() noexcept {
    // Asked between the lines of a long list: no read of the pipe unless a signal wrote to it.
    if (!slot.woken.exchange(false)) return;
    const int fd = slot.wake_read.load();
    if (fd < 0) return;
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

bool take_resized() noexcept { return slot.resized.exchange(false); }
bool take_continued() noexcept { return slot.continued.exchange(false); }

}  // namespace platform::terminal_signals
