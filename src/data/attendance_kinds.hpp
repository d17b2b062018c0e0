// attdefn.dat: the three attendance kinds, one 19-byte record each: the name (15 characters),
// a one-character identifier and the three-character file code that names the kind's files
// (docs/files.md). A record of blanks is an empty slot; used slots stand at the front.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "records/record_file.hpp"
#include "records/record_layout.hpp"

namespace shared {

inline constexpr const char* attendance_kinds_file_name = "attdefn.dat";
// The conversion's new definitions, put in place of the old ones when they are complete.
inline constexpr const char* converted_attendance_kinds_name = "attdefn.new";
inline constexpr std::size_t attendance_kind_length = 19;

namespace attkind {
inline constexpr Field name{0, 15};
inline constexpr Field identifier{15, 1};
inline constexpr Field code{16, 3};
}  // namespace attkind

// The three definitions as 19-character texts.
using AttendanceKinds = std::array<std::string, 3>;

// What a new installation's first church profile writes.
inline const AttendanceKinds first_profile_kinds = {"attendance-1   awor", "attendance-2   bcom", "attendance-3   cchr"};
// What the conversion of older data writes.
inline const AttendanceKinds converted_kinds = {"worship        wwor", "communion      ccom", "church school  schr"};

// The definitions of the file (zero bytes read as blanks); three blank ones when it is missing,
// which is then not created.
AttendanceKinds read_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix = "");
// Writes the three records in one write (within an action of the caller's).
void write_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                            const AttendanceKinds& kinds);
// Writes them as one journaled action of its own ("DEFINE attendance").
// attdefn.dat opened for writing (created when absent).
RecordFile open_attendance_kinds_file(const std::filesystem::path& folder, std::string_view program_prefix);
void save_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                           const AttendanceKinds& kinds);
// The number of definitions that are not all blanks.
int count_attendance_kinds(const AttendanceKinds& kinds);

}  // namespace shared
