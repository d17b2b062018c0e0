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
// The three records as one text, each padded to its length.
std::string attendance_kinds_records(const AttendanceKinds& kinds);
// Writes the three records in one write (within an action of the caller's).
void write_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                            const AttendanceKinds& kinds);

// For each slot, the slot its kind stood in when the definitions were read (0: a kind new there).
using StoredSlots = std::array<int, 3>;
inline constexpr StoredSlots every_kind_in_its_slot = {1, 2, 3};
// DEFINE attendance: the kinds saved with the next-free overflow counters of SYSFL.DAT
// (records 11 to 13, in the data folder), which follow their kinds to the slots they now stand
// in; a slot whose kind is new gets a blank counter (its overflow file starts again at record 1).
// One journaled action: saved together or not at all.
void save_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                           const AttendanceKinds& kinds, const StoredSlots& stored_slots = every_kind_in_its_slot,
                           std::string_view data_prefix = "");
// The number of definitions that are not all blanks.
int count_attendance_kinds(const AttendanceKinds& kinds);

}  // namespace shared
