// One kirv per data folder: two writers would corrupt the indexes. The lock is held on the file
// KIRV.LCK in the folder for as long as the object lives, and falls away if the process dies.
#pragma once

#include <filesystem>

namespace platform {

class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process holds the folder.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

inline constexpr const char* lock_file_name = "KIRV.LCK";

}  // namespace platform
