// Termination signals and saves: while a TerminationDeferred lives, SIGTERM, SIGHUP, SIGINT and
// SIGQUIT wait, so that a save is never cut short by them; they arrive when it ends.
#pragma once

#include <signal.h>

namespace platform {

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
