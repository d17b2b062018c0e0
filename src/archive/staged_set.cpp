/*
 * Collects new files under a staging folder, then flushes them and renames them into the live
 * folder one at a time. create() notes each name, and swap_in() works through that list in order,
 * keeping a record of finished steps so that an error can undo them in reverse. swap_in() empties
 * the backup folder before using it, so earlier_swap_cut_short() has to be asked first.
 */
#include "archive/staged_set.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/file_names.hpp"
#include "platform/run_error.hpp"
#include "platform/signals.hpp"

namespace archive {

namespace fs = std::filesystem;

namespace {

// Removes the regular files directly in a folder of ours, then the folder.
void remove_own_folder(const fs::path& folder) noexcept {
    std::error_code ec;
    // A missing folder is no error, which lets discard() run again after a finished swap.
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code type_ec;
        if (entry.is_regular_file(type_ec)) ::unlink(entry.path().c_str());
    }
    ::rmdir(folder.c_str());
}

void make_own_folder(const fs::path& folder) {
    remove_own_folder(folder);
    // EEXIST is accepted because remove_own_folder() leaves a folder in place when something other
    // than a regular file is in it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) platform::throw_errno(errno, "make " + folder.filename().string());
}

void sync(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) platform::throw_errno(errno, "sync " + path.filename().string());
    const int synced = ::fsync(fd);
    // Kept before close(), which may change errno.
    const int err = errno;
    ::close(fd);
    if (synced != 0) platform::throw_errno(err, "sync " + path.filename().string());
}

void rename_or_throw(const fs::path& from, const fs::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) platform::throw_errno(errno, "swap " + to.filename().string());
}

}  // namespace

bool StagedSet::earlier_swap_cut_short(const fs::path& data_folder) {
    std::error_code ec;
    const fs::path backup = data_folder / backup_name;
    // An empty backup folder does not count. One that cannot be read does, because is_empty()
    // returns false on an error.
    return fs::is_directory(backup, ec) && !fs::is_empty(backup, ec);
}

StagedSet::StagedSet(fs::path data_folder)
    : data_folder_(std::move(data_folder)), staging_(data_folder_ / staging_name) {
    make_own_folder(staging_);
}

StagedSet::~StagedSet() { discard(); }

void StagedSet::discard() noexcept { remove_own_folder(staging_); }

shared::RecordFile StagedSet::create(std::string_view name, std::size_t length) {
    names_.push_back(std::string(name));
    return shared::RecordFile(staging_ / std::string(name), length);
}

void StagedSet::swap_in() {
    platform::TerminationDeferred deferred;
    // The contents reach the disk before the first rename, so a power cut cannot leave a live name
    // on a file whose data was never written.
    for (const auto& name : names_) sync(staging_ / name, false);
    const fs::path backup = data_folder_ / backup_name;
    make_own_folder(backup);

    struct Swapped {
        fs::path live;
        bool had_live;
    };
    std::vector<Swapped> done;
    try {
        for (const auto& name : names_) {
            std::error_code ec;
            const fs::path found = platform::resolve_file(data_folder_, name);
            const bool had_live = fs::exists(found, ec);
            // An existing file keeps its own spelling: a staged ABC.DAT replaces a live abc.dat as
            // abc.dat.
            const fs::path live = had_live ? found : data_folder_ / name;
            if (had_live) rename_or_throw(live, backup / live.filename());
            // Noted between the two renames, so that if the second fails the live file is still
            // fetched back from the backup.
            done.push_back({live, had_live});
            rename_or_throw(staging_ / name, live);
        }
        // The renames must be on disk before the backups are deleted; a failure here still undoes
        // the whole swap.
        sync(data_folder_, true);
    } catch (...) {
        // Back to the old set, newest first.
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            // Moving the new file out also clears a name that had no live file before.
            std::rename(it->live.c_str(), (staging_ / it->live.filename()).c_str());
            if (it->had_live) std::rename((backup / it->live.filename()).c_str(), it->live.c_str());
        }
        remove_own_folder(backup);
        throw;
    }
    remove_own_folder(backup);
    names_.clear();
    discard();
}

}  // namespace archive
