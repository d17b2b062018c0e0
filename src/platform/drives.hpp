// The floppy drives A: and B:. Each drive is a folder named in the settings (relative to the
// data folder unless absolute); inside it every disk of an archive set is a volume folder named
// after the disk's label, so that preparing one disk never touches another. A volume holds at
// most `capacity` bytes: a write past it is "disk full" (error 61), as on a real floppy. A drive
// whose folder is missing is "disk not ready" (error 71).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/settings.hpp"

namespace platform {

// A drive folder that may not be used (it is the data folder, or holds it), or a volume folder
// that leads out of its drive; what() is the plain message for the user.
class DriveRefused : public std::runtime_error {
public:
    explicit DriveRefused(const std::string& message) : std::runtime_error(message) {}
};

// One disk in a drive: its folder and the room left on it.
class Volume {
public:
    Volume(std::filesystem::path folder, std::int64_t capacity);

    const std::filesystem::path& folder() const { return folder_; }
    std::int64_t capacity() const { return capacity_; }
    // Bytes the volume's files take (counted when the disk was inserted, then kept up to date
    // through claim()).
    std::int64_t used() const { return used_; }

    // The file called `name` on the disk, found without regard to case.
    std::filesystem::path file(std::string_view name) const;
    // True when the disk holds the file.
    bool has_file(std::string_view name) const;

    // Takes `bytes` more room on the disk; throws disk full (error 61, at `location`) and takes
    // nothing when they do not fit.
    void claim(std::int64_t bytes, const std::string& location);

    // Removes the files of the disk with these names (without regard to case) and nothing else:
    // never a folder, never a file of another name; a link of such a name is removed, not what it
    // points to. A name that is not there is no error.
    void erase(std::span<const std::string> names);

private:
    std::filesystem::path folder_;
    std::int64_t capacity_;
    std::int64_t used_ = 0;
};

class Drives {
public:
    Drives(const Settings& settings, std::filesystem::path data_folder);

    // The folder that stands for drive letter ('A' or 'B').
    std::filesystem::path drive_folder(char letter) const;

    // Throws DriveRefused when the drive's folder is the data folder or holds it. A folder inside
    // the data folder is allowed.
    void check_drive(char letter) const;

    // The disk with this label in the drive: its volume folder, made (for its owner only) when
    // `blank` (a disk to be written) and absent. Throws disk not ready (71) when the drive folder
    // is missing, file not found (53) when a disk to be read is not in the drive, DriveRefused as
    // check_drive, and DriveRefused when the volume folder is a link or lies anywhere but
    // directly in the drive folder, so that no erase or write of the disk can reach other files.
    Volume insert_disk(char letter, std::string_view label, bool blank) const;

    // The volume folder's name for a label: characters that cannot stand in a file name become "_".
    static std::string volume_name(std::string_view label);

private:
    std::filesystem::path drive_a_;
    std::filesystem::path drive_b_;
    std::int64_t capacity_;
    std::filesystem::path data_folder_;
};

}  // namespace platform
