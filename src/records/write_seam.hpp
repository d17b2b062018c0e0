// The seam through which the tests cut an action short at any of its writes. Every change the
// record-file layer makes to a file (a write of records, a cut to length, a rename over a file,
// a removal, a second name) is counted here just before it is made, and every sync of a file or a folder once it
// is made. Unarmed the seam only counts; armed for write k it lets k - 1 changes through and then
// either fails the k-th and every later one as a full disk (error 61) or kills the process on the
// spot (SIGKILL), before the change is made. A watcher (the tests' power cuts) is told of each
// change and sync, and of the cut just before the kill.
#pragma once

#include <filesystem>
#include <string_view>

namespace shared::write_seam {

enum class Cut { fail, kill };

// What a change does to its file (link: a second name made for it).
enum class Change { write, truncate, rename_over, remove, link };

class Watcher {
public:
    virtual ~Watcher() = default;
    // Before the change is made (for rename_over, `file` is the file renamed over).
    virtual void changing(Change kind, const std::filesystem::path& file) = 0;
    // Once the file or folder is on the disk (told also while the syncs are left out).
    virtual void synced(const std::filesystem::path& file_or_folder) = 0;
    // The armed change is reached; the process is killed when this returns.
    virtual void cut_here() = 0;
};

// Counts from 0 again; the k-th change from now on (k >= 1) is cut the given way.
void arm(long k, Cut how);
// Counts from 0 again and cuts nothing.
void reset();
// Changes counted since the last arm or reset.
long counted();
// Syncs of files and folders since the last arm or reset.
long syncs_counted();
// Called by the record-file layer before each change; `what` names it for the error location.
void before_change(Change kind, const std::filesystem::path& file, std::string_view what);
// Called by the record-file layer once a file or folder is synced (or its sync left out).
void synced(const std::filesystem::path& file_or_folder);
// Called by the record-file layer before a file or folder is synced: while syncs are made to
// fail, every sync fails as a disk that cannot take what was written (error 61).
void before_sync(const std::filesystem::path& file_or_folder, std::string_view what);
void fail_syncs(bool fail);

// The watcher told of every change and sync from now on; nullptr for none.
void watch(Watcher* watcher);

// Tests that cut by kills only may leave the syncs out: a killed process loses nothing that its
// writes had handed to the system, so the syncs only cost them time.
void leave_out_syncs(bool leave_out);
bool syncs_left_out();

}  // namespace shared::write_seam
