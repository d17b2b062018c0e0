// Attendance entry and the matching of the names typed during it.
#pragma once

#include <filesystem>

#include "attendance/attendance_run.hpp"
#include "data/index_files.hpp"

namespace attendance {

// Enters the attendance of one kind, date by date, until Esc at the date prompt; the names
// typed are matched and recorded at the end.
void enter_attendance(AttendanceRun& run, int kind);

// Stores the date for the person in the kind being entered and runs the exception check; a
// person whose records are full is told so and nothing is stored.
void record_attendance(AttendanceRun& run, const AttPerson& person, std::string_view date);

// The writes of record_attendance without the screen: the date stored and checked as one
// journaled action. False when the person's records were full (nothing stored).
bool store_attendance(const std::filesystem::path& folder, shared::AttendanceFiles& files, shared::SystemFile& sys,
                      shared::ExceptionSpool& spool, int kind, const AttPerson& person, std::string_view date,
                      std::string_view month_days);

// Matches the queued names against the name index, records the accepted ones with their own
// dates, and offers the list of the names not found. The queue is empty afterwards.
void process_queued_names(AttendanceRun& run);

// The key prefix a typed name is searched by: the last name's first 4 characters padded with
// blanks, the first letter of the first name when one was typed, its third when three were.
std::string name_search_prefix(std::string_view last_name, std::string_view first_name);

// Whether a name or key begins with the typed text, whatever the capitals: names are taken as
// typed, and the file may hold them in capitals or not.
bool name_starts_with(std::string_view text, std::string_view prefix);

// The last-name part of a search prefix: its first 4 characters without the blanks that pad a
// shorter name.
std::string last_name_part(std::string_view prefix);

// The position (0-based) of the first index entry whose key fits the prefix: it begins with the
// last-name part (a shorter name is a beginning, "EV" fits EVANS), and its 5th and 6th
// characters are the prefix's letters of the first name.
std::optional<std::size_t> first_name_entry(const std::vector<shared::NameEntry>& entries, std::string_view prefix);

}  // namespace attendance
