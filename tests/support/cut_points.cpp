#include "support/cut_points.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "shared/write_seam.hpp"

namespace testing_support {

long changes_made_by(const std::function<void()>& action) {
    shared::write_seam::reset();
    action();
    const long n = shared::write_seam::counted();
    shared::write_seam::reset();
    return n;
}

bool killed_at_change(long k, const std::function<void()>& action) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int status = 0;
        try {
            shared::write_seam::arm(k, shared::write_seam::Cut::kill);
            action();
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace testing_support
