#include "records/write_seam.hpp"

#include <signal.h>

#include <cerrno>
#include <string>

#include "platform/run_error.hpp"

namespace shared::write_seam {

namespace {
// The seam's state lives for the process; only tests arm it, so a run of the suite only counts.
struct SeamState {
    long counted = 0;
    long cut_at = 0;  // 0: never
    Cut how = Cut::fail;
    bool no_syncs = false;
};
SeamState& state() {
    static SeamState s;
    return s;
}
}  // namespace

void arm(long k, Cut how) { state() = SeamState{0, k, how, state().no_syncs}; }

void reset() { state() = SeamState{0, 0, Cut::fail, state().no_syncs}; }

void leave_out_syncs(bool leave_out) { state().no_syncs = leave_out; }

bool syncs_left_out() { return state().no_syncs; }

long counted() { return state().counted; }

void before_change(std::string_view what) {
    SeamState& s = state();
    ++s.counted;
    if (s.cut_at <= 0 || s.counted < s.cut_at) return;
    if (s.how == Cut::kill) ::raise(SIGKILL);
    platform::throw_errno(ENOSPC, std::string(what));
}

}  // namespace shared::write_seam
