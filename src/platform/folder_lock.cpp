/*
 * Takes an exclusive flock on a file in the data folder and keeps it until the object is
 * destroyed.
 */
#include "platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    // Close-on-exec keeps a program started from this process from inheriting the descriptor, and
    // the lock with it.
    fd_ = ::open((folder / lock_file_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) open_error_ = errno;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string FolderLock::why_not_held() const {
    if (held_) return "";
    if (open_error_ != 0)
        return std::string("the lock file ") + lock_file_name + " of this folder cannot be opened (" +
               std::strerror(open_error_) + "); kirv needs a data folder it can write";
    return "another kirv is already running on this data folder; close it first";
}

}  // namespace platform
