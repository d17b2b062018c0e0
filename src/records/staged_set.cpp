#include "records/staged_set.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/file_names.hpp"
#include "platform/run_error.hpp"
#include "platform/signals.hpp"
#include "records/file_replace.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"

namespace shared {

namespace fs = std::filesystem;

namespace {

// File names compared as the data folder finds them: without regard to case.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool is_there(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Removes the regular files directly in a folder of ours, then the folder; never below it.
void remove_own_folder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code type_ec;
        if (!entry.is_regular_file(type_ec)) continue;
        write_seam::before_change(write_seam::Change::remove, entry.path(), "remove " + entry.path().filename().string());
        ::unlink(entry.path().c_str());
    }
    ::rmdir(folder.c_str());
}

void make_own_folder(const fs::path& folder) {
    remove_own_folder(folder);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        platform::throw_errno(errno, "make " + folder.filename().string());
}

void sync_file(const fs::path& path) {
    if (write_seam::syncs_left_out()) return write_seam::synced(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) platform::throw_errno(errno, "sync " + path.filename().string());
    const int synced = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (synced != 0) platform::throw_errno(err, "sync " + path.filename().string());
    write_seam::synced(path);
}

void rename_file(const fs::path& from, const fs::path& to) {
    write_seam::before_change(write_seam::Change::rename_over, to, "swap " + to.filename().string());
    if (std::rename(from.c_str(), to.c_str()) != 0) platform::throw_errno(errno, "swap " + to.filename().string());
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
    {
        write_seam::before_change(write_seam::Change::write, fresh, "write swap list");
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) platform::throw_errno(errno ? errno : EIO, "write swap list");
    }
    replace_file(fresh, backup / swap_list_name);
}

// Puts the live files of the listed swap back, whatever step each one had reached.
void put_back(const fs::path& data_folder, const std::vector<SwapEntry>& entries) {
    const fs::path staging = data_folder / staging_folder_name, backup = data_folder / backup_folder_name;
    for (const auto& e : entries) {
        const fs::path live = data_folder / e.live;
        if (e.had_live && is_there(backup / e.live)) {
            rename_file(backup / e.live, live);
        } else if (!e.had_live && !is_there(staging / e.staged) && is_there(live)) {
            write_seam::before_change(write_seam::Change::remove, live, "remove " + e.live);
            ::unlink(live.c_str());
        }
    }
    sync_folder(data_folder);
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
        const bool had_live = is_there(found);
        entries.push_back({had_live, name, had_live ? found.filename().string() : name});
    }
    // Two staged files for one live file would rename the second over the backup of the first.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (same_name(entries[i].live, entries[j].live))
                throw std::logic_error("a staged set names " + entries[i].live + " twice");
    make_own_folder(backup);
    write_swap_list(backup, list_text(action_, entries));
    try {
        for (const auto& e : entries) {
            if (e.had_live) rename_file(data_folder_ / e.live, backup / e.live);
            rename_file(staging_ / e.staged, data_folder_ / e.live);
        }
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
    std::string action;
    std::ifstream in(backup / swap_list_name, std::ios::binary);
    if (in && std::getline(in, action)) {
        std::vector<SwapEntry> entries;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            SwapEntry e;
            std::string flag;
            if (std::getline(fields, flag, '\t') && std::getline(fields, e.staged, '\t') && std::getline(fields, e.live)) {
                e.had_live = flag == "1";
                // Names within the data folder only.
                if (e.live.find('/') == std::string::npos && e.staged.find('/') == std::string::npos)
                    entries.push_back(std::move(e));
            }
        }
        put_back(data_folder, entries);
        write_seam::before_change(write_seam::Change::remove, backup / swap_list_name, "remove swap list");
        ::unlink((backup / swap_list_name).c_str());
    } else {
        action.clear();
    }
    remove_own_folder(backup);
    remove_own_folder(data_folder / staging_folder_name);
    return action;
}

}  // namespace shared
