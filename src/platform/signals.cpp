/*
 * Blocks the termination signals and later restores the saved mask, so nested objects keep them
 * blocked until the outermost ends.
 */
#include "platform/signals.hpp"

namespace platform {

TerminationDeferred::TerminationDeferred() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : termination_signals) sigaddset(&blocked, sig);
    sigprocmask(SIG_BLOCK, &blocked, &previous_);
}

TerminationDeferred::~TerminationDeferred() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace platform
