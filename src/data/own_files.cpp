/*
 * Two checks walk the data folder and compare the names in it, letter case aside, with the table
 * of church files. The first hit ends the walk and is returned; an empty answer means that nothing
 * was found. One judges the entries as they lie in the folder, the other a path chosen for output.
 * Neither writes anything or keeps state between calls.
 */
#include "data/own_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "data/church_files.hpp"
#include "platform/settings.hpp"
#include "records/journal.hpp"
#include "records/staged_set.hpp"
#include "records/text.hpp"

namespace shared {

namespace fs = std::filesystem;

namespace {

bool same_name(std::string_view a, std::string_view b) { return upper_case(a) == upper_case(b); }

// The text files of the installation, which kirv reads and never writes: a link there harms nothing.
bool read_only_text(std::string_view name) {
    return same_name(name, platform::settings_file_name) || same_name(name, edit_screen_file_name);
}

std::string link_target(const fs::path& link) {
    std::error_code ec;
    const fs::path to = fs::read_symlink(link, ec);
    return ec ? std::string() : " to " + to.string();
}

}  // namespace

std::optional<std::string> church_file_in_the_way(const fs::path& folder, std::string_view printer_file, std::string_view again) {
    const auto start_again = [&](const std::string& what) { return what + " and " + std::string(again) + "."; };
    const std::string printer = fs::path(std::string(printer_file.empty() ? platform::default_printer_file : printer_file))
                                    .filename()
                                    .string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!is_church_file_name(name) || read_only_text(name) || same_name(name, printer)) continue;
        struct stat st {};
        // lstat describes the entry itself, where stat would follow a link and hide it. An entry
        // that can no longer be examined is passed over.
        if (::lstat(entry.path().c_str(), &st) != 0) continue;
        const bool own_folder = same_name(name, staging_folder_name) || same_name(name, backup_folder_name);
        // The link test has to come first: lstat reports a link to a folder as a link and not as a
        // folder, so the next test would call it a file.
        if (S_ISLNK(st.st_mode))
            return "kirv: " + name + " in this folder is a link" + link_target(entry.path()) +
                   ": kirv reaches the church's files and its own folders only as themselves, never through a link. " +
                   start_again(own_folder ? "Remove the link (rm " + name + ")"
                                          : "Put the file itself in its place (or remove the link, rm " + name + ")");
        if (own_folder && !S_ISDIR(st.st_mode))
            return "kirv: " + name + " in this folder is a file, where kirv keeps a folder of its own while it retrieves an archive. " +
                   start_again("Move it away");
        if (same_name(name, journal_file_name)) {
            if (S_ISDIR(st.st_mode))
                return "kirv: KIRV.JNL, the journal of the saves, is a folder here, not a file. " +
                       start_again("Move it away (mv KIRV.JNL KIRV.JNL.folder)");
            if (::access(entry.path().c_str(), R_OK | W_OK) != 0)
                return "kirv: the journal KIRV.JNL cannot be read and written (" + std::string(std::strerror(errno)) +
                       "); it may hold a save not yet in the files. " +
                       start_again("Give it back to the account that runs kirv (chmod u+rw KIRV.JNL)");
        }
    }
    return std::nullopt;
}

std::optional<std::string> church_file_behind(const fs::path& folder, const fs::path& path, std::string_view except) {
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and accepts a rest that
    // does not, so an output not yet created is judged too. Both names count: a link list.txt
    // leading to MAS.NDX is caught by the second. On an error the target is empty and skipped.
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    for (const fs::path& named : {path, target}) {
        const std::string name = named.filename().string();
        if (!name.empty() && !same_name(name, except) && is_church_file_name(name)) return name;
    }
    struct stat wanted {};
    // Without a device and inode to compare, the name test above is the whole answer.
    if (::stat(path.c_str(), &wanted) != 0) return std::nullopt;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        struct stat st {};
        if (same_name(name, except) || !is_church_file_name(name) || ::lstat(entry.path().c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        // Catches a hard link, whose own name may be nothing like the church file's.
        if (st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino) return name;
    }
    return std::nullopt;
}

}  // namespace shared
