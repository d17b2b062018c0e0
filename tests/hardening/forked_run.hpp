// A whole run of the suite from KIRV on the headless console in a forked child, as kirv runs it
// in a church folder: a crash, a hang or an error that escapes the programs stays in the child
// and is told to the test, with the program that ran and the screen it ended on.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/headless.hpp"

namespace hardening {

struct RunOutcome {
    enum class End {
        normal,      // the run ended (with or without its error report)
        keys_spent,  // the program waits for a key the script does not hold: the user walked away
        closed,      // the user closed the window (at a screen he did not expect)
        escaped,     // an exception left the programs (kirv would end without restoring the terminal)
        crashed,     // killed by a signal, or a sanitizer report
        hung,        // still running at the time limit
    };
    End end = End::normal;
    std::string closing_message;  // the error report of the run, if any
    std::string detail;           // what escaped, or the signal, and the last program and screen
    std::size_t steps_taken = 0;  // of the key script (Script::key, type and bytes add one per key)
};

std::string end_name(RunOutcome::End end);

struct RunOptions {
    std::chrono::seconds limit{20};
    // Run as the user nobody (the folder is given to him first): as root no file is unreadable.
    bool as_nobody = false;
    // The child's address space in bytes, 0: as it is (always so under AddressSanitizer, which
    // reserves far more): a reader that takes a huge file whole then fails in the run.
    std::uint64_t address_space = 0;
};

// Runs KIRV in the folder with the keys, in a child process.
RunOutcome run_kirv_in_child(const std::filesystem::path& folder, const platform::Script& keys, RunOptions options = {});

// The keys that end a run from wherever it stands: Esc leaves forms and menus, Enter ends it at
// EXIT (and takes a message or a question away), N answers a Y/N question.
platform::Script leave_the_run();

}  // namespace hardening
