#include "platform/signals.hpp"

namespace platform {

TerminationDeferred::TerminationDeferred() {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGHUP);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGQUIT);
    sigprocmask(SIG_BLOCK, &blocked, &previous_);
}

TerminationDeferred::~TerminationDeferred() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace platform
