#include "platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// A lock that another process holds; any other failure means the file system locks nothing there.
bool taken_by_another(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; }
}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    // The folder itself is locked: its lock cannot be lost with a file removed while kirv runs.
    // Where the folder cannot be locked (some network folders) the lock file alone holds it.
    folder_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool folder_taken = folder_fd_ >= 0 && taken_by_another(folder_fd_);
    // The lock file as well, for the versions before, which lock only it.
    fd_ = ::open((folder / lock_file_name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) open_error_ = errno;
    held_ = !folder_taken && fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
    if (folder_fd_ >= 0) ::close(folder_fd_);
}

std::string FolderLock::why_not_held() const {
    if (held_) return "";
    if (open_error_ == ELOOP)
        return std::string("the lock file ") + lock_file_name + " of this folder is a link; kirv never reaches its files through one: " +
               "remove it (rm " + lock_file_name + ") and start kirv again";
    if (open_error_ != 0)
        return std::string("the lock file ") + lock_file_name + " of this folder cannot be opened (" +
               std::strerror(open_error_) + "); kirv needs a data folder it can write";
    return "another kirv is already running on this data folder; close it first";
}

}  // namespace platform
