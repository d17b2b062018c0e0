// A file the user names for a list (text, comma-separated, PDF, workbook): refused when the name,
// after following every link, is one of the church's files (own_files.hpp), and otherwise written
// as a new file beside the one named, renamed over it once the list is written. So no open
// truncates a file that another name links to, and a list that fails on the way leaves the file
// that was there as it was. A device or a pipe is written as it is.
#pragma once

#include <filesystem>
#include <string>

#include "runner/runner.hpp"

namespace shared {

class ListFile {
public:
    // Refuses a church's file of `folder` (error 75, "list file NAME: it is MASFL.DAT, one of the
    // church's files") and makes the new file (for its owner only) beside the file the name
    // leads to. Throws RunError.
    ListFile(const std::filesystem::path& folder, const std::filesystem::path& named);
    // Not finished: the new file goes, the named one stays as it was.
    ~ListFile();
    ListFile(ListFile&& other) noexcept;
    ListFile& operator=(ListFile&&) = delete;
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    // The new file (or the device), open for writing (-1 once closed).
    int fd() const { return fd_; }
    // Where the new file lies, for a writer that opens it by name.
    const std::filesystem::path& new_path() const { return fresh_; }
    // The named file's name, for error locations.
    const std::string& name() const { return name_; }

    // Closes the new file and renames it over the file named (keeping that file's permissions).
    // Throws RunError; the named file is then as it was.
    void finish();

private:
    void close_fd();

    std::filesystem::path target_;
    std::filesystem::path fresh_;
    std::string name_;
    int fd_ = -1;
    bool finished_ = false;
    bool in_place_ = false;  // a device or a pipe, written as it is
};

// The list file of the session's list request or any other name the user typed (list_file_path).
ListFile open_list_file(const Session& s, std::string_view name);

}  // namespace shared
