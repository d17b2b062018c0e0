// The church's files in one table: every name the suite gives a file of the church's folder, the
// names a whole file is written under before it is renamed over the old one (SORT's sorted
// copies, the conversion's new versions, a saved request's, the retrieval's staging), and the
// files of the archive disks. A list file never takes one of these names: the suite would read
// it as its own (a list named ENVNY.SRT is taken for a SORT cut short and renamed over
// ENVNY.NDX).
#pragma once

#include <span>
#include <string_view>

namespace shared {

// The screen texts of inquiry/edit, written by the installation.
inline constexpr const char* edit_screen_file_name = "lscreen.dat";
// The year markers of the church profile.
inline constexpr const char* membership_year_marker = "KIRV1.VER";
inline constexpr const char* attendance_year_marker = "ATTEND.VER";
inline constexpr const char* accounting_year_marker = "ACCOUNT.VER";

enum class ChurchFileKind {
    data,          // the church's records
    installation,  // the settings, colours, screen texts and church name of the installation
    run,           // what a run keeps beside the data: the journal, the lock, the printer file
    copy,          // a whole file written under this name before it is renamed over the file
    archive_disk,  // on a disk of the yearly archive
};

struct ChurchFile {
    // As the suite spells it; names are compared without regard to case. "*" stands for any
    // characters: the file code of an attendance kind, the number of an archive disk.
    std::string_view name;
    ChurchFileKind kind;
};

// Every file of the church, the data files first.
std::span<const ChurchFile> church_files();

// True when the name fits the pattern of a table row, without regard to case ("*" any characters).
bool fits_file_name(std::string_view pattern, std::string_view name);
// True when the last part of the path is, in any case, the name of one of the church's files.
bool is_church_file_name(std::string_view path);

}  // namespace shared
