#include "records/staged_set.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "platform/file_names.hpp"
#include "platform/run_error.hpp"
#include "platform/signals.hpp"
#include "records/file_replace.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"

namespace shared {

namespace fs = std::filesystem;

namespace {

namespace err = platform::error_number;

// A swap list names a few dozen files: one longer is none of ours.
constexpr std::int64_t swap_list_most = 64 * 1024;

// File names compared as the data folder finds them: without regard to case.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// What stands at a path, a link taken as a link.
struct Found {
    bool there = false;
    struct stat st {};
    bool file() const { return there && S_ISREG(st.st_mode); }
    bool folder() const { return there && S_ISDIR(st.st_mode); }
    bool link() const { return there && S_ISLNK(st.st_mode); }
    bool same_file_as(const Found& other) const {
        return file() && other.file() && st.st_dev == other.st.st_dev && st.st_ino == other.st.st_ino;
    }
};

Found found_at(const fs::path& p) {
    Found f;
    f.there = ::lstat(p.c_str(), &f.st) == 0;
    return f;
}

// A link or a file where a folder of ours belongs is refused: nothing is listed, removed or
// made through it.
[[noreturn]] void refuse_in_place_of_folder(const fs::path& folder, const Found& f) {
    throw platform::RunError(err::path_file_access,
                             folder.filename().string() + (f.link() ? ": a link, not kirv's folder" : ": not a folder of kirv's"));
}

// Removes the regular files directly in a folder of ours, then the folder; never below it and
// never through a link (the folder is opened without following one and its entries are taken
// as they are).
void remove_own_folder(const fs::path& folder) {
    const Found f = found_at(folder);
    if (!f.there) return;
    if (!f.folder()) refuse_in_place_of_folder(folder, f);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) platform::throw_errno(errno, "remove " + folder.filename().string());
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        const int e = errno;
        ::close(fd);
        platform::throw_errno(e, "remove " + folder.filename().string());
    }
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) files.emplace_back(entry->d_name);
    }
    try {
        for (const auto& name : files) {
            write_seam::before_change(write_seam::Change::remove, folder / name, "remove " + name);
            ::unlinkat(fd, name.c_str(), 0);
        }
    } catch (...) {
        ::closedir(listing);
        throw;
    }
    ::closedir(listing);
    ::rmdir(folder.c_str());
}

void make_own_folder(const fs::path& folder) {
    remove_own_folder(folder);
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno != EEXIST) platform::throw_errno(errno, "make " + folder.filename().string());
        if (const Found f = found_at(folder); !f.folder()) refuse_in_place_of_folder(folder, f);
    }
}

void sync_file(const fs::path& path) {
    write_seam::before_sync(path, "sync " + path.filename().string());
    if (write_seam::syncs_left_out()) return write_seam::synced(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) platform::throw_errno(errno, "sync " + path.filename().string());
    const int synced = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    if (synced != 0) platform::throw_errno(e, "sync " + path.filename().string());
    write_seam::synced(path);
}

void rename_file(const fs::path& from, const fs::path& to) {
    write_seam::before_change(write_seam::Change::rename_over, to, "swap " + to.filename().string());
    if (std::rename(from.c_str(), to.c_str()) != 0) platform::throw_errno(errno, "swap " + to.filename().string());
}

// A second name for a file, in the same folder or another. False when the file system makes
// none (a FAT stick): the caller then moves the file instead.
bool second_name(const fs::path& file, const fs::path& name) {
    write_seam::before_change(write_seam::Change::link, name, "swap " + name.filename().string());
    if (::link(file.c_str(), name.c_str()) == 0) return true;
    const int e = errno;
    if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK || e == EXDEV) return false;
    platform::throw_errno(e, "swap " + name.filename().string());
}

// One line of the swap list: whether a live file was there (1 or 0), the staged name and the
// live file's name, separated by tabs.
struct SwapEntry {
    bool had_live = false;
    std::string staged;
    std::string live;
};

std::string list_text(const std::string& action, const std::vector<SwapEntry>& entries) {
    std::string text = action + "\n";
    for (const auto& e : entries) text += (e.had_live ? "1\t" : "0\t") + e.staged + "\t" + e.live + "\n";
    return text;
}

void write_swap_list(const fs::path& backup, const std::string& text) {
    const fs::path fresh = backup / swap_list_copy_name;
    write_seam::before_change(write_seam::Change::write, fresh, "write swap list");
    replace_file_with_text(fresh, backup / swap_list_name, text, "write swap list");
}

// A name the swap list may hold: a file directly in the folder, in printable letters.
bool plain_name(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127 && c != '/'; });
}

// The action the first line of a swap list names, as the start tells it: a swap list is only
// ever written by a retrieval, so a line of anything else (a damaged list) is told as one.
std::string action_of(const std::string& line) {
    return line == retrieval_action_name ? line : std::string(retrieval_action_name);
}

// The old file of a live name back in its place from RETRIEVE.OLD. A second name made in the
// data folder is renamed over the live one there, so that the one folder changes alone and a
// power cut leaves the old file in RETRIEVE.OLD until the data folder is on the disk; where the
// file system makes no second names the old file is moved back.
void put_back_one(const fs::path& data_folder, const fs::path& old_file, const fs::path& live) {
    const fs::path second = data_folder / swap_back_name;
    ::unlink(second.c_str());
    if (second_name(old_file, second)) rename_file(second, live);
    else rename_file(old_file, live);
}

// Puts the live files of the listed swap back, whatever step each one had reached, then puts
// the data folder on the disk. Only regular files are put back: a link in RETRIEVE.OLD is none
// of ours.
void put_back(const fs::path& data_folder, const std::vector<SwapEntry>& entries) {
    const fs::path staging = data_folder / staging_folder_name, backup = data_folder / backup_folder_name;
    for (const auto& e : entries) {
        const fs::path live = data_folder / e.live;
        if (e.had_live) {
            const Found old = found_at(backup / e.live);
            if (old.file() && !old.same_file_as(found_at(live))) put_back_one(data_folder, backup / e.live, live);
        } else if (!found_at(staging / e.staged).there && found_at(live).file()) {
            write_seam::before_change(write_seam::Change::remove, live, "remove " + e.live);
            ::unlink(live.c_str());
        }
    }
    sync_folder(data_folder);
}

std::vector<SwapEntry> entries_of(std::istream& in) {
    std::vector<SwapEntry> entries;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        SwapEntry e;
        std::string flag;
        if (std::getline(fields, flag, '\t') && std::getline(fields, e.staged, '\t') && std::getline(fields, e.live) &&
            (flag == "0" || flag == "1") && plain_name(e.staged) && plain_name(e.live)) {
            e.had_live = flag == "1";
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

}  // namespace

StagedSet::StagedSet(fs::path data_folder, std::string action)
    : data_folder_(std::move(data_folder)), staging_(data_folder_ / staging_folder_name), action_(std::move(action)) {
    roll_back_cut_swap(data_folder_);
    make_own_folder(staging_);
}

StagedSet::~StagedSet() {
    try {
        remove_own_folder(staging_);
    } catch (...) {
        // A test's cut: the staging folder goes at the next start.
    }
}

RecordFile StagedSet::create(std::string_view name, std::size_t length) {
    for (const auto& staged : names_)
        if (same_name(staged, name)) throw std::logic_error("a staged set names " + std::string(name) + " twice");
    names_.push_back(std::string(name));
    return RecordFile(staging_ / std::string(name), length);
}

void StagedSet::swap_in() {
    platform::TerminationDeferred deferred;
    // No action of the journal may name a live file once the staged one has its name.
    checkpoint(data_folder_);
    const fs::path backup = data_folder_ / backup_folder_name;
    std::vector<SwapEntry> entries;
    for (const auto& name : names_) {
        sync_file(staging_ / name);
        const fs::path found = platform::resolve_file(data_folder_, name);
        const bool had_live = found_at(found).there;
        entries.push_back({had_live, name, had_live ? found.filename().string() : name});
    }
    // Two staged files for one live file would rename the second over the backup of the first.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (same_name(entries[i].live, entries[j].live))
                throw std::logic_error("a staged set names " + entries[i].live + " twice");
    // The order is the one a power cut cannot mix, whichever folder's entries reach the disk:
    // RETRIEVE.OLD is on the disk, with the swap list, before any live name changes; every old
    // file has its second name there, on the disk, before its live name is taken by the staged
    // file; the list goes only once the data folder with the new names is on the disk.
    make_own_folder(backup);
    sync_folder(data_folder_);
    write_swap_list(backup, list_text(action_, entries));
    try {
        for (const auto& e : entries)
            if (e.had_live && !second_name(data_folder_ / e.live, backup / e.live))
                rename_file(data_folder_ / e.live, backup / e.live);
        sync_folder(backup);
        for (const auto& e : entries) rename_file(staging_ / e.staged, data_folder_ / e.live);
        sync_folder(data_folder_);
    } catch (const platform::RunError&) {
        put_back(data_folder_, entries);
        remove_own_folder(backup);
        throw;
    }
    // The swap has happened once the list is gone; the backups are only old files then.
    write_seam::before_change(write_seam::Change::remove, backup / swap_list_name, "remove swap list");
    ::unlink((backup / swap_list_name).c_str());
    sync_folder(backup);
    remove_own_folder(backup);
    remove_own_folder(staging_);
    names_.clear();
}

std::string roll_back_cut_swap(const fs::path& data_folder) {
    const fs::path backup = data_folder / backup_folder_name;
    const Found folder = found_at(backup);
    if (folder.there && !folder.folder()) refuse_in_place_of_folder(backup, folder);
    std::string action;
    if (folder.folder() && found_at(backup / swap_list_name).there) {
        std::istringstream list(read_whole_file(backup / swap_list_name, swap_list_most));
        std::string first;
        if (std::getline(list, first)) {
            put_back(data_folder, entries_of(list));
            write_seam::before_change(write_seam::Change::remove, backup / swap_list_name, "remove swap list");
            ::unlink((backup / swap_list_name).c_str());
            sync_folder(backup);
            action = action_of(first);
        }
    }
    // A second name left by a put back cut short: the old file is in RETRIEVE.OLD or in its place.
    if (const Found second = found_at(data_folder / swap_back_name); second.file()) {
        write_seam::before_change(write_seam::Change::remove, data_folder / swap_back_name, "remove " + std::string(swap_back_name));
        ::unlink((data_folder / swap_back_name).c_str());
    }
    remove_own_folder(backup);
    remove_own_folder(data_folder / staging_folder_name);
    return action;
}

}  // namespace shared
