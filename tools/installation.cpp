/*
 * Turns a folder into one the main program can start in. The test for existing church files comes
 * first, because a later step writes church.dat, itself one of the names tested for. After it come
 * the folder, the name, colours and screen texts, the settings and the drive folders, with
 * failures reported by exception.
 */
#include "installation.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/settings.hpp"
#include "data/church_file.hpp"
#include "runner/colours.hpp"
#include "records/record_file.hpp"
#include "screen/edit_screen_texts.hpp"

namespace tools {

namespace {

// A folder that exists is left as it is, permissions included. Missing parents are made with
// ordinary permissions; the owner-only mode goes on the last folder alone.
void make_owners_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    if (folder.has_parent_path() && !folder.parent_path().empty()) std::filesystem::create_directories(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0) throw std::system_error(errno, std::generic_category(), folder.string());
    // The umask may have taken bits the owner needs.
    if (::chmod(folder.c_str(), 0700) != 0) throw std::system_error(errno, std::generic_category(), folder.string());
}

void write_new_settings(const std::filesystem::path& ini) {
    // O_EXCL makes the existence test and the creation one step, so settings already there are
    // neither truncated nor overwritten.
    const int fd = ::open(ini.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;  // the folder's own settings stay
        throw std::system_error(errno, std::generic_category(), ini.string());
    }
    const std::string text = platform::Settings{}.to_ini();
    // A write of fewer bytes than the text counts as a failure.
    const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Kept before close, which may change errno.
    const int err = errno;
    ::close(fd);
    if (!written) throw std::system_error(err, std::generic_category(), ini.string());
}

}  // namespace

bool holds_church_files(const std::filesystem::path& folder) {
    for (const char* name : {"SYSFL.DAT", "MASFL.DAT", "MAS.NDX", "NAM.NDX", "MAINTFL.DAT", "church.dat"})
        if (shared::file_has_content(folder, name)) return true;
    return false;
}

void install_church(const std::filesystem::path& folder, std::string_view church_name) {
    if (holds_church_files(folder))
        throw std::runtime_error("the folder " + folder.string() + " holds a church's files already; use a new folder");
    make_owners_folder(folder);
    shared::write_church_name(folder, church_name);
    shared::save_colour_table(folder, shared::ColourTable::installed_default());
    shared::write_edit_screen_texts(folder);
    write_new_settings(folder / platform::settings_file_name);
    // The default drive folders, so that a first archive can be tried; a real one belongs on
    // another device (README).
    const platform::Settings defaults;
    for (const auto& drive : {defaults.drive_a, defaults.drive_b}) std::filesystem::create_directories(folder / drive);
}

}  // namespace tools
