/*
 * Counts the changes and syncs reported to it in one process-wide state, and stops the caller at a
 * chosen change by throwing or by killing the process. before_change and before_sync act ahead of
 * the work and can throw; synced only counts and tells the watcher.
 */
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
    long syncs = 0;
    long cut_at = 0;  // 0: never
    Cut how = Cut::fail;
    bool no_syncs = false;
    bool failing_syncs = false;
    Watcher* watcher = nullptr;
};
SeamState& state() {
    static SeamState s;
    return s;
}
}  // namespace

// Starts both counts again but carries over the sync switches and the watcher, so these may be set
// before or after arming.
void arm(long k, Cut how) { state() = SeamState{0, 0, k, how, state().no_syncs, state().failing_syncs, state().watcher}; }

void reset() { state() = SeamState{0, 0, 0, Cut::fail, state().no_syncs, state().failing_syncs, state().watcher}; }

void fail_syncs(bool fail) { state().failing_syncs = fail; }

void before_sync(const std::filesystem::path&, std::string_view what) {
    if (state().failing_syncs) platform::throw_errno(ENOSPC, std::string(what));
}

void leave_out_syncs(bool leave_out) { state().no_syncs = leave_out; }

bool syncs_left_out() { return state().no_syncs; }

void watch(Watcher* watcher) { state().watcher = watcher; }

long counted() { return state().counted; }

long syncs_counted() { return state().syncs; }

void before_change(Change kind, const std::filesystem::path& file, std::string_view what) {
    SeamState& s = state();
    ++s.counted;
    // The cut change is counted too, and the count keeps growing, so after arm(3, Cut::fail) a
    // retry of change 3 arrives as change 4 and fails as well.
    if (s.cut_at > 0 && s.counted >= s.cut_at) {
        if (s.how == Cut::kill) {
            if (s.watcher) s.watcher->cut_here();
            ::raise(SIGKILL);
        }
        platform::throw_errno(ENOSPC, std::string(what));
    }
    if (s.watcher) s.watcher->changing(kind, file);
}

void synced(const std::filesystem::path& file_or_folder) {
    SeamState& s = state();
    ++s.syncs;
    if (s.watcher) s.watcher->synced(file_or_folder);
}

}  // namespace shared::write_seam
