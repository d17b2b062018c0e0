/*
 * Swaps and removes files so that a power cut finds a usable state. The folder's journal is
 * checkpointed first, then contents are synced, then the name changes, then the folder is synced.
 * The write seam is told before each sync and before each rename or removal, and it can have the
 * syncs left out. Failed system calls end in a throw that carries a location text.
 */
#include "records/file_replace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/run_error.hpp"
#include "platform/signals.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"

namespace shared {

namespace {
void sync_path(const std::filesystem::path& path, int flags, const std::string& location) {
    write_seam::before_sync(path, location);
    // The seam hears of the sync even when none is made.
    if (write_seam::syncs_left_out()) return write_seam::synced(path);
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) platform::throw_errno(errno, location);
    const int synced = ::fsync(fd);
    // Saved at once, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (synced != 0) platform::throw_errno(err, location);
    write_seam::synced(path);
}
}  // namespace

void replace_file(const std::filesystem::path& fresh, const std::filesystem::path& target) {
    platform::TerminationDeferred deferred;
    const std::string location = "replace " + target.filename().string();
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // No action of the journal may name the old file once the new one has its name.
    checkpoint(folder);
    // The contents must reach the disk before the rename, or a power cut could leave the target's
    // name on an incomplete file.
    sync_path(fresh, O_RDONLY, location);
    write_seam::before_change(write_seam::Change::rename_over, target, location);
    if (std::rename(fresh.c_str(), target.c_str()) != 0) platform::throw_errno(errno, location);
    // The rename is a change to the folder, so it lasts through a power cut only once the folder
    // is synced.
    sync_path(folder, O_RDONLY | O_DIRECTORY, location);
}

void replace_file_with_text(const std::filesystem::path& fresh, const std::filesystem::path& target,
                            std::string_view text, const std::string& location) {
    ::unlink(fresh.c_str());
    // O_EXCL makes the open fail if anything took the name again after the unlink.
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) platform::throw_errno(errno, location);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk. The code is
            // taken before close and unlink can change it.
            const int e = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(fresh.c_str());
            platform::throw_errno(e, location);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    replace_file(fresh, target);
}

void sync_folder(const std::filesystem::path& folder) {
    sync_path(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY, "sync folder");
}

void remove_file(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // present and is removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    // No action of the journal may make the file again after a power cut.
    if (path.filename() != journal_file_name)
        checkpoint(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    write_seam::before_change(write_seam::Change::remove, path, "remove " + path.filename().string());
    // A file that vanished since the check counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) platform::throw_errno(errno, "remove " + path.filename().string());
}

}  // namespace shared
