#include "platform/drives.hpp"

#include <cerrno>
#include <cctype>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_names.hpp"
#include "platform/run_error.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Bytes of the regular files directly in the folder.
std::int64_t bytes_in(const fs::path& folder) {
    std::int64_t total = 0;
    std::error_code ec;
    // A folder that cannot be opened counts as 0, and a file whose size cannot be read is left
    // out. The type test follows links, so a link to a regular file counts with its target's size.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code size_ec;
        if (entry.is_regular_file(size_ec)) {
            const auto size = entry.file_size(size_ec);
            if (!size_ec) total += static_cast<std::int64_t>(size);
        }
    }
    return total;
}

// The path made absolute and free of "." and ".." and of links that exist.
fs::path normal_form(const fs::path& p) {
    std::error_code ec;
    // Links are resolved in the part of the path that exists and the rest is tidied as text, so a
    // folder not yet made can still be compared.
    fs::path out = fs::weakly_canonical(fs::absolute(p, ec), ec);
    if (ec) out = fs::absolute(p).lexically_normal();
    return out;
}

// True when `inner` is `outer` or lies inside it.
bool is_within(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    // Whole components are compared, not characters: /data2 is not inside /data, while /data/a is.
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

// used_ is counted from folder_, so folder_ must stay declared before it.
Volume::Volume(fs::path folder, std::int64_t capacity)
    : folder_(std::move(folder)), capacity_(capacity), used_(bytes_in(folder_)) {}

fs::path Volume::file(std::string_view name) const { return resolve_file(folder_, name); }

bool Volume::has_file(std::string_view name) const {
    std::error_code ec;
    return fs::is_regular_file(file(name), ec);
}

void Volume::claim(std::int64_t bytes, const std::string& location) {
    if (bytes <= 0) return;
    // Filling the disk exactly is allowed: with capacity 1000 and 900 used, 100 more bytes fit and
    // 101 throw.
    if (used_ + bytes > capacity_) throw RunError(error_number::disk_full, location);
    used_ += bytes;
}

void Volume::erase(std::span<const std::string> names) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        // A link goes as a link (its target is never touched), so that no write of the disk can
        // follow it elsewhere; folders stay.
        std::error_code type_ec;
        if (!entry.is_symlink(type_ec) && !entry.is_regular_file(type_ec)) continue;
        const std::string name = upper(entry.path().filename().string());
        for (const auto& wanted : names) {
            if (name != upper(wanted)) continue;
            // A file that is already gone counts as erased; any other failure throws.
            if (::unlink(entry.path().c_str()) != 0 && errno != ENOENT) throw_errno(errno, "erase disk");
            break;
        }
    }
    // One name may have matched several files that differ in case, so the room is counted anew.
    used_ = bytes_in(folder_);
}

Drives::Drives(const Settings& settings, fs::path data_folder)
    : drive_a_(settings.drive_a), drive_b_(settings.drive_b), capacity_(settings.disk_capacity),
      data_folder_(std::move(data_folder)) {}

fs::path Drives::drive_folder(char letter) const {
    const fs::path& named = std::toupper(static_cast<unsigned char>(letter)) == 'B' ? drive_b_ : drive_a_;
    return named.is_absolute() ? named : data_folder_ / named;
}

namespace {
DriveRefused drive_refused(char letter) {
    return DriveRefused("Drive " + std::string(1, letter) +
                        ": is the data folder or holds it - name another folder in kirv.ini");
}
}  // namespace

void Drives::check_drive(char letter) const {
    const fs::path drive = normal_form(drive_folder(letter));
    if (is_within(normal_form(data_folder_), drive)) throw drive_refused(letter);
}

std::string Drives::volume_name(std::string_view label) {
    std::string name;
    for (char c : label) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '#' || c == '(' ||
                           c == ')' || c == '-';
        // Dots and slashes are replaced too, so a label cannot lead out of the drive folder:
        // "../x" becomes "___x".
        name += plain ? c : '_';
    }
    return name;
}

Volume Drives::insert_disk(char letter, std::string_view label, bool blank) const {
    check_drive(letter);
    const fs::path drive = drive_folder(letter);
    std::error_code ec;
    if (!fs::is_directory(drive, ec)) throw RunError(error_number::disk_not_ready, "drive " + std::string(1, letter));
    const fs::path volume = drive / volume_name(label);
    const auto type = fs::symlink_status(volume, ec).type();
    if (type == fs::file_type::symlink) throw drive_refused(letter);
    if (type != fs::file_type::directory) {
        if (!blank) throw RunError(error_number::file_not_found, "disk " + std::string(label));
        // The disks hold every member's record: for their owner only, like the data folder.
        if (::mkdir(volume.c_str(), 0700) != 0) throw_errno(errno, "disk " + std::string(label));
    } else if (normal_form(volume).parent_path() != normal_form(drive)) {
        throw drive_refused(letter);
    } else if (blank) {
        // A disk made by an earlier version may be open to everyone; its new set is not.
        fs::permissions(volume, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    return Volume(volume, capacity_);
}

}  // namespace platform
