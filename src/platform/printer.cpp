#include "platform/printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <vector>

#include "platform/run_error.hpp"

extern char** environ;

namespace platform {

namespace {

// Differs from error_number_for_errno: a full disk counts here as a printer out of paper (27, not
// 61), and a missing or forbidden path as an unavailable device (68, not 53 or 75).
int printer_error_for_errno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return error_number::out_of_paper;
        case ENOENT:
        case EACCES:
        case EPERM:
        case ENXIO:
        case ENODEV: return error_number::device_unavailable;
        default: return error_number::device_io;
    }
}

// While it lives, a write to a pipe whose reader has ended fails with EPIPE instead of ending
// the program with SIGPIPE (a print command may end before it has read the whole job).
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE that was already waiting belongs to someone else, so the destructor must know
        // about it and leave it pending.
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_only, &previous_);
    }
    ~PipeSignalHeld() {
        if (!was_pending_) {
            sigset_t pipe_only;
            sigemptyset(&pipe_only);
            sigaddset(&pipe_only, SIGPIPE);
            const timespec no_wait{0, 0};
            // Takes back the SIGPIPE raised by our own writes while it is still blocked; restoring
            // the mask first would deliver it and could end the program. The zero timeout makes
            // this a poll that never waits.
            while (sigtimedwait(&pipe_only, nullptr, &no_wait) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t previous_;
    bool was_pending_ = false;
};

}  // namespace

// Quotes may open and close inside a word and are dropped: lp -d "front desk" gives lp, -d and
// front desk, while a"b c"d gives the single word ab cd. A bare pair of quotes yields an empty
// word, and an unclosed quote runs to the end of the text.
std::vector<std::string> split_command(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

namespace {
// A command with no word but blanks names no program: the reports go to the file.
std::string usable_command(const std::string& command) {
    // Returns the command unsplit, since end_report splits it again. An empty result makes
    // to_command() false.
    for (const std::string& word : split_command(command))
        if (word.find_first_not_of(" \t") != std::string::npos) return command;
    return "";
}
}  // namespace

Printer::Printer(std::filesystem::path data_folder, const Settings& settings)
    : file_(data_folder / settings.printer_file),
      command_(usable_command(settings.printer_command)),
      timeout_seconds_(settings.printer_timeout > 0 ? settings.printer_timeout : 60),
      pdf_(settings.printer_pdf) {}

Printer::~Printer() {
    if (fd_ >= 0) ::close(fd_);
}

void Printer::write(std::string_view text) {
    if (to_command()) {
        job_ += text;
        return;
    }
    // A retry of a write cut short sends only its rest, so no line is printed twice.
    const std::size_t already_sent = std::min(sent_of_failed_write_, text.size());
    text.remove_prefix(already_sent);
    sent_of_failed_write_ = 0;
    if (fd_ < 0) {
        // O_APPEND keeps the earlier reports in the file; mode 0600 applies only when the file is
        // created here.
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0) throw RunError(printer_error_for_errno(errno), "printer open");
    }
    // Counts from the start of the caller's text, not of the rest. If 4 of 10 bytes got out before
    // a fault and the retry fails after 3 more, 7 is stored, and the next retry begins at the
    // eighth byte.
    std::size_t sent = already_sent;
    while (!text.empty()) {
        ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may change errno.
            const int err = errno;
            // The file is opened again for the retry, as a printer is after being switched
            // off and on (or a disk after room was made).
            ::close(fd_);
            fd_ = -1;
            sent_of_failed_write_ = sent;
            throw RunError(printer_error_for_errno(err), "printer write");
        }
        text.remove_prefix(static_cast<std::size_t>(n));
        sent += static_cast<std::size_t>(n);
    }
}

void Printer::abandon_report() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    job_.clear();
    sent_of_failed_write_ = 0;
    fault_text_.clear();
}

void Printer::end_report(const JobWatch& watch) {
    sent_of_failed_write_ = 0;
    if (!to_command()) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    if (job_.empty()) return;
    run_job(watch);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto watch_interval = std::chrono::milliseconds(20);
constexpr std::size_t error_output_kept = 4096;

// A file descriptor closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// The print command as it runs: in a process group of its own, so that stopping it stops what
// it started too. The group is stopped and the command waited for unless it has ended.
class RunningCommand {
public:
    explicit RunningCommand(pid_t pid) : pid_(pid) {
        // A descriptor that becomes readable when the command ends, where the kernel has one.
        pidfd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    }
    ~RunningCommand() {
        if (!ended_) stop();
    }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    int pidfd() const { return pidfd_.get(); }
    // True once the command has ended (its status then known).
    bool ended() {
        if (ended_) return true;
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            ended_ = true;
            status_ = status;
        }
        return ended_;
    }
    int status() const { return status_; }
    // Stops the command and everything it started, and waits for it. The command is not
    // reaped before its group is killed, so that the group's number cannot have gone to others.
    void stop() {
        ::kill(-pid_, SIGTERM);
        const auto give_up = Clock::now() + std::chrono::seconds(1);
        while (!has_exited() && Clock::now() < give_up) ::usleep(10000);
        ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ended_ = true;
        status_ = status;
    }

private:
    // Whether the command has exited, leaving it to be reaped.
    bool has_exited() const {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
    }

    pid_t pid_;
    Fd pidfd_;
    bool ended_ = false;
    int status_ = 0;
};

std::string first_line(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    std::size_t end = text.find_first_of("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

std::string seconds_text(int seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// Starts the print command with its input from `input` and its errors into `errors` (its own
// output goes nowhere), in a process group of its own; the spawn's error number, 0 once it runs.
int spawn_print_command(std::vector<std::string>& words, int input, int errors, pid_t& pid) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

// What is told of a command that failed: the first line it wrote to its error output, or else
// how it ended.
std::string ended_command_fault(int status, const std::string& errors) {
    if (std::string said = first_line(errors); !said.empty()) return said;
    if (WIFSIGNALED(status)) return "The print command was stopped by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "The print command ended with status " + std::to_string(WEXITSTATUS(status));
    return "The print command ended before it had read the whole report";
}

}  // namespace

// The job goes to the command's input and the first of its error output is kept, while the
// watch is asked between times; nothing here waits for longer than the watch interval.
void Printer::run_job(const JobWatch& watch) {
    fault_text_.clear();
    std::vector<std::string> words = split_command(command_);

    int input_fds[2], error_fds[2];
    if (::pipe2(input_fds, O_CLOEXEC) != 0) throw RunError(error_number::device_unavailable, "printer command");
    Fd input_read(input_fds[0]), input(input_fds[1]);
    if (::pipe2(error_fds, O_CLOEXEC) != 0) throw RunError(error_number::device_unavailable, "printer command");
    Fd error_output(error_fds[0]), error_write(error_fds[1]);
    pid_t pid = 0;
    const int spawned = spawn_print_command(words, input_read.get(), error_write.get(), pid);
    input_read.reset();
    error_write.reset();
    if (spawned != 0) {
        fault_text_ = "The print command " + words[0] + " was not found";
        if (spawned != ENOENT) fault_text_ = "The print command " + words[0] + " could not be started";
        throw RunError(error_number::device_unavailable, "printer command");
    }
    RunningCommand command(pid);
    ::fcntl(input.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(error_output.get(), F_SETFL, O_NONBLOCK);

    PipeSignalHeld held;
    std::string_view rest = job_;
    std::string errors;
    bool broken = false;
    const auto deadline = Clock::now() + std::chrono::seconds(timeout_seconds_);
    auto next_watch = Clock::now() + watch_interval;
    // What the command wrote to its error output so far; the rest is read and dropped, so
    // that it never waits on a full pipe.
    auto read_errors = [&] {
        char chunk[1024];
        for (;;) {
            const ssize_t n = ::read(error_output.get(), chunk, sizeof chunk);
            if (n > 0 && errors.size() < error_output_kept) errors.append(chunk, static_cast<std::size_t>(n));
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            if (n == 0) error_output.reset();  // every writer has closed it
            return;
        }
    };
    while (!command.ended()) {
        if (rest.empty() && input.open()) input.reset();  // the whole job is in: the command sees its end
        pollfd fds[3] = {{command.pidfd(), POLLIN, 0}, {input.get(), POLLOUT, 0}, {error_output.get(), POLLIN, 0}};
        const auto now = Clock::now();
        const auto wait = std::min(next_watch, deadline) - now;
        const auto ms = std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(wait).count());
        // A descriptor of -1 is passed over by poll; without the ending's descriptor the command
        // is looked at every few milliseconds.
        if (::poll(fds, 3, static_cast<int>(command.pidfd() >= 0 ? ms : std::min(ms, 5L))) < 0) {
            if (errno != EINTR) ::usleep(5000);  // no descriptor looked at: the command is, below
            continue;
        }
        if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t n = ::write(input.get(), rest.data(), rest.size());
            if (n > 0) {
                rest.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                broken = true;  // the command ended without reading all of it
                input.reset();
            }
        }
        if (fds[2].revents) read_errors();
        if (command.ended()) break;
        if (Clock::now() >= deadline) {
            command.stop();
            fault_text_ = "The print command did not end within " + seconds_text(timeout_seconds_);
            throw RunError(error_number::device_timeout, "printer command");
        }
        if (Clock::now() >= next_watch) {
            if (watch && !watch()) {
                command.stop();
                job_.clear();
                return;
            }
            next_watch = Clock::now() + watch_interval;
        }
    }
    if (error_output.open()) read_errors();
    const int status = command.status();
    if (broken || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fault_text_ = ended_command_fault(status, errors);
        throw RunError(error_number::device_fault, "printer command");
    }
    job_.clear();
}

}  // namespace platform
