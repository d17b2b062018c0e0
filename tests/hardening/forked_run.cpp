/*
 * Runs the program in a forked child, so that a crash, a hang or an escaping exception ends the
 * child and leaves the test process standing. The child plays the key script in a headless
 * console, sends its step count and a text through a pipe, and gives the way it ended as its exit
 * status. The parent reads the pipe to its end, then collects the status, and makes one RunOutcome
 * of the two. A signal outweighs whatever text arrived.
 */
#include "forked_run.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "platform/printer.hpp"
#include "platform/run_error.hpp"
#include "platform/settings.hpp"
#include "platform/terminal.hpp"
#include "programs.hpp"
#include "runner/runner.hpp"

namespace hardening {

namespace {

constexpr uid_t nobody = 65534;

void give_to_nobody(const std::filesystem::path& folder) {
    // The iterator below yields only what lies inside the folder, so the folder itself is handed
    // over here; without it nobody could not create or remove files there.
    if (::chown(folder.c_str(), nobody, nobody) != 0) throw std::runtime_error("chown " + folder.string());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // A file made unreadable stays root's, so that nobody cannot read it either.
        if ((entry.status().permissions() & std::filesystem::perms::all) == std::filesystem::perms::none) continue;
        // lchown changes a symbolic link itself; the file it leads to keeps its owner unless the
        // walk meets it too.
        if (::lchown(entry.path().c_str(), nobody, nobody) != 0) throw std::runtime_error("chown " + entry.path().string());
    }
}

// In the child: the run, and what it came to as an exit status and a text on the pipe.
[[noreturn]] void run_child(const std::filesystem::path& folder, const platform::Script& keys, int out) {
    RunOutcome::End end = RunOutcome::End::normal;
    std::string text;
    std::size_t steps = 0;
    {
        // The objects of the run live in this inner block because _exit runs no destructors: they
        // are destroyed at its closing brace, before the text is sent.
        const auto settings = platform::Settings::load(folder / platform::settings_file_name);
        shared::CommonBlock block;
        platform::HeadlessConsole console(keys);
        platform::Printer printer(folder, settings);
        shared::Session session(block, console, settings, folder, printer, suite_programs());
        auto where = [&] { return "in " + session.current_program + ", the screen:\n" + console.screen().dump(); };
        try {
            shared::run_programs(session, "KIRV");
            text = session.closing_message;
        } catch (const platform::ScriptRanDry&) {
            end = RunOutcome::End::keys_spent;
            text = session.closing_message + "\n" + where();
        } catch (const platform::TerminalGone&) {
            end = RunOutcome::End::closed;
            // The closing message comes first because the parent takes the text up to the first
            // line break as the message of a closed run.
            text = session.closing_message + "\n" + where();
        } catch (const platform::RunError& e) {
            end = RunOutcome::End::escaped;
            text = "error " + std::to_string(e.number()) + " in line " + e.location() + " " + where();
        } catch (const std::exception& e) {
            end = RunOutcome::End::escaped;
            text = std::string(e.what()) + " " + where();
        }
        steps = console.steps_taken();
    }
    text = std::to_string(steps) + "\n" + text;
    // A write to a pipe may take only part of the text, so the loop goes on from what was taken.
    for (std::size_t done = 0; done < text.size();) {
        const auto n = ::write(out, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(static_cast<int>(end));
}

}  // namespace

std::string end_name(RunOutcome::End end) {
    switch (end) {
        case RunOutcome::End::normal: return "ended";
        case RunOutcome::End::keys_spent: return "waiting for keys";
        case RunOutcome::End::closed: return "window closed";
        case RunOutcome::End::escaped: return "an exception escaped";
        case RunOutcome::End::crashed: return "crashed";
        case RunOutcome::End::hung: return "hung";
    }
    return "?";
}

RunOutcome run_kirv_in_child(const std::filesystem::path& folder, const platform::Script& keys, RunOptions options) {
    // Root reads files whatever their permissions, so only a root run has to change its user; for
    // another user as_nobody does nothing.
    const bool drop = options.as_nobody && ::geteuid() == 0;
    if (drop) give_to_nobody(folder);
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipe_ends[0]);
        // The group goes first: once the user is nobody, the process may no longer change its
        // group.
        if (drop && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(99);
        ::alarm(static_cast<unsigned>(options.limit.count()));
#if !defined(__SANITIZE_ADDRESS__)
        // Set after the fork, so the limit binds the child alone. AddressSanitizer builds go
        // without it, as their shadow memory reserves far more address space.
        if (options.address_space > 0) {
            const rlimit limit{options.address_space, options.address_space};
            ::setrlimit(RLIMIT_AS, &limit);
        }
#endif
        run_child(folder, keys, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    // Read before waitpid: a child whose text overfills the pipe blocks until someone reads, and
    // both would wait forever. The end comes only when every write end is closed, hence the
    // parent's close above.
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");

    RunOutcome outcome;
    // Takes off the step count: "12\nBYE" gives 12 steps and leaves "BYE". A child that died
    // before writing leaves no such line, and steps_taken keeps its initial value.
    if (const auto line_end = text.find('\n'); line_end != std::string::npos && line_end > 0 &&
                                               text.find_first_not_of("0123456789") == line_end) {
        outcome.steps_taken = std::stoul(text.substr(0, line_end));
        text.erase(0, line_end + 1);
    }
    if (WIFSIGNALED(status)) {
        // SIGALRM comes from the alarm set in the child, whose default action kills it when the
        // time limit passes.
        outcome.end = WTERMSIG(status) == SIGALRM ? RunOutcome::End::hung : RunOutcome::End::crashed;
        outcome.detail = std::string("signal ") + ::strsignal(WTERMSIG(status));
    } else if (const int code = WEXITSTATUS(status); code <= static_cast<int>(RunOutcome::End::escaped)) {
        // Reverses the cast in run_child, so the ends it reports must not be numbered above
        // escaped.
        outcome.end = static_cast<RunOutcome::End>(code);
        (outcome.end == RunOutcome::End::normal ? outcome.closing_message : outcome.detail) = text;
        if (outcome.end == RunOutcome::End::closed) outcome.closing_message = text.substr(0, text.find('\n'));
    } else {
        outcome.end = RunOutcome::End::crashed;  // a sanitizer's exit
        outcome.detail = "exit status " + std::to_string(code);
    }
    return outcome;
}

// Twelve rounds of four keys, 48 in all, with no screen check between them, so they can follow a
// script wherever it stopped.
platform::Script leave_the_run() {
    platform::Script keys;
    // Some questions take only Y or N (archive's, the visits' "Delete"): N answers them, and a
    // form or a menu takes it as a letter that the next Esc leaves.
    for (int i = 0; i < 12; ++i) keys.key("Esc").key("Esc").key("Enter").type("N");
    return keys;
}

}  // namespace hardening
