/*
 * Starts a program with its standard output tied to a pipe, reads the pipe to its end, and only
 * then waits for the exit status; waiting first could hang once the program filled the pipe.
 */
#include "support/program_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace testing_support {

ProgramRun run_program(const std::vector<std::string>& args, ErrorOutput errors) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ProgramRun done;
    int out[2];
    // Both ends close by themselves when the program starts; the copies made by adddup2 stay open
    // in it.
    if (::pipe2(out, O_CLOEXEC) != 0) return done;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (errors == ErrorOutput::with_output) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed) {
        ::close(out[0]);
        return done;
    }
    char buffer[65536];
    // A read gives 0 only once no write end is open, so the parent's own had to be closed first.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    while (::waitpid(pid, &done.status, 0) < 0 && errno == EINTR) {
    }
    return done;
}

}  // namespace testing_support
