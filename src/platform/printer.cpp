/*
 * Sends report text by one of two routes, fixed at construction by whether command_ is empty. On
 * the file route, write opens the file when needed and appends at once; on the command route it
 * only collects text in job_, and end_report pipes the job to a spawned process and waits for it.
 * A report is a run of write calls closed by end_report, or by abandon_report once a fault is
 * given up on. Faults leave as RunError, with enough state kept for the same call to be repeated.
 */
#include "platform/printer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// By the rules of path joining, an absolute printer_file replaces data_folder instead of being
// placed below it.
Printer::Printer(std::filesystem::path data_folder, const Settings& settings)
    : file_(data_folder / settings.printer_file), command_(usable_command(settings.printer_command)) {}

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
}

void Printer::end_report() {
    sent_of_failed_write_ = 0;
    if (!to_command()) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    // A report without text starts no command.
    if (job_.empty()) return;
    std::vector<std::string> words = split_command(command_);
    std::vector<char*> argv;
    // argv points into the strings of words, so words must stay unchanged until the spawn has
    // returned.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    // Close-on-exec keeps the write end out of the command, which would otherwise hold its own
    // input open and never see its end. The copy made on standard input does not carry the flag.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw RunError(error_number::device_unavailable, "printer command");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    // Output of the command is thrown away so that it cannot write over the text screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (spawned != 0) {
        ::close(pipe_fds[1]);
        throw RunError(error_number::device_unavailable, "printer command");
    }
    // Created after the spawn because a child inherits the signal mask: made earlier, the command
    // would start with SIGPIPE blocked.
    PipeSignalHeld held;
    std::string_view rest = job_;
    bool broken = false;
    while (!rest.empty()) {
        ssize_t n = ::write(pipe_fds[1], rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // The command is still waited for below, so that no zombie process remains.
            broken = true;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[1]);
    // The write end has to be closed before this wait: a command that reads to the end of its
    // input would otherwise never finish, and both sides would hang.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A command that stopped reading early, was killed by a signal or returned a non-zero status
    // has failed. job_ is still whole then, so calling end_report again sends the entire job anew.
    if (broken || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw RunError(error_number::device_fault, "printer command");
    job_.clear();
}

}  // namespace platform
