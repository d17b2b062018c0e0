// The church's files in one table: every name the suite gives a file of the church's folder, the
// names a whole file is written under before it is renamed over the old one (SORT's sorted
// copies, the conversion's new versions, a saved request's, the retrieval's staging), and the
// files of the archive disks, each with its record length and whether the yearly archive carries
// it (docs/files.md). A list file is never written over one of them: the suite would read it as
// its own (a list named ENVNY.SRT is taken for a SORT cut short and renamed over ENVNY.NDX).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

// The screen texts of inquiry/edit, written by the installation.
inline constexpr const char* edit_screen_file_name = "lscreen.dat";
// The year markers of the church profile, one record of 4 bytes: the year.
inline constexpr const char* membership_year_marker = "KIRV1.VER";
inline constexpr const char* attendance_year_marker = "ATTEND.VER";
inline constexpr const char* accounting_year_marker = "ACCOUNT.VER";
inline constexpr std::size_t year_marker_length = 4;

// The archive disks' own files (docs/files.md, "Archive disks"): "*" is the disk number in the
// markers of the data disks, the code the kind has on the disks in the attendance files.
inline constexpr const char* membership_disk_marker = "KIRV*.VER";
inline constexpr const char* attendance_disk_marker = "ATTEND*.VER";
inline constexpr const char* overflow_disk_marker = "ATTENDO.VER";
inline constexpr const char* system_disk_marker = "MEMPRG.VER";
inline constexpr const char* set_stamp_file_name = "SETSTAMP.DAT";
inline constexpr const char* disk_attendance_file = "ATT*.DAT";
inline constexpr const char* disk_attendance_overflow_file = "ATT*O.DAT";
inline constexpr std::size_t set_stamp_length = 20;
inline constexpr std::size_t disk_attendance_record_length = 255;  // person (2), slots (248), link (5)
// A set has at most nine data disks of each kind: the disk number is one digit in file names
// and in MAS.NDX.
inline constexpr int last_disk_number = 9;
// The file codes the attendance kinds have on the disks, whatever the live codes are.
inline constexpr std::array<const char*, 3> disk_kind_codes = {"WOR", "COM", "CHR"};

enum class ChurchFileKind {
    data,          // the church's records
    installation,  // the settings, colours, screen texts and church name of the installation
    run,           // what a run keeps beside the data: the journal, the lock, the printer file
    copy,          // a whole file written under this name before it is renamed over the file
    archive_disk,  // on a disk of the yearly archive
};

// Whether the yearly archive carries a file of the folder: under its own name, except the
// attendance files, which go under the codes their kinds have on the disks.
enum class Archive { no, carried };
// Whether the file, being there, shows that the folder holds a church (kirv refuses to start in
// a folder that has none of these).
enum class Presence { plain, shows_a_church };
// What "*" in a name stands for.
enum class Star {
    none,
    file_code,    // the file code of an attendance kind
    disk_number,  // 1 to last_disk_number
    disk_code,    // one of disk_kind_codes
};

struct ChurchFile {
    // As the suite spells it; names are compared without regard to case.
    std::string_view name;
    ChurchFileKind kind;
    std::size_t record_length;  // 0: a text file, a folder, or records the suite does not lay out
    Archive archive = Archive::no;
    Presence presence = Presence::plain;
    Star star = Star::none;
};

// Every file of the church, the data files first.
std::span<const ChurchFile> church_files();

// True when the name fits the pattern of a table row, without regard to case ("*" any characters).
bool fits_file_name(std::string_view pattern, std::string_view name);
// True when the last part of the path is, in any case, the name of one of the church's files.
bool is_church_file_name(std::string_view path);

// The pattern with its "*" given: ("ATT*1.DAT", "WOR") is ATTWOR1.DAT.
std::string file_name_with(std::string_view pattern, std::string_view part);
// Every name a row stands for: its own, or with "*" each disk number or each disks' kind code;
// none for the attendance files of the folder, whose codes are the church's own.
std::vector<std::string> names_of(const ChurchFile& file);

}  // namespace shared
