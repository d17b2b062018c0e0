// One kirv per data folder: two writers would corrupt the indexes. The lock is held on the folder
// itself and on the file KIRV.LCK in it (never through a link) for as long as the object lives,
// and falls away if the process dies; removing KIRV.LCK meanwhile does not release it.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process holds the folder, or the lock file cannot be opened.
    bool held() const { return held_; }
    // Why the lock is not held, in words for the user (empty while it is held).
    std::string why_not_held() const;

private:
    int folder_fd_ = -1;
    int fd_ = -1;
    int open_error_ = 0;  // errno of a lock file that could not be opened
    bool held_ = false;
};

inline constexpr const char* lock_file_name = "KIRV.LCK";

}  // namespace platform
