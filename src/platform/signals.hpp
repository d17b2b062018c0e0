// Termination signals and saves: while a TerminationDeferred lives, the termination signals
// wait, so that a save is never cut short by them; they arrive when it ends.
#pragma once

#include <signal.h>

namespace platform {

// The signals that end a terminal program: the terminal is restored first, and a save waits.
inline constexpr int termination_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM};

class TerminationDeferred {
public:
    TerminationDeferred();
    ~TerminationDeferred();
    TerminationDeferred(const TerminationDeferred&) = delete;
    TerminationDeferred& operator=(const TerminationDeferred&) = delete;

private:
    sigset_t previous_;
};

}  // namespace platform
