// What every start of kirv checks in the files before a program may write: counters that can
// be trusted, and a person file long enough for the persons the master index places in it.
// A fault is told in one plain line and the run does not start, so that nothing writes over
// persons on file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace shared {

// True when a file that shows a church is in the folder, in any case spelling: church.dat,
// SYSFL.DAT or a person file (the table of the church's files says which).
bool holds_a_church(const std::filesystem::path& folder);

// SYSFL.DAT records 3 to 7: a counter that is not a number, a negative one, or a person count
// or next free slot that is blank or 0 while MAS.NDX holds persons. The line names the record.
std::optional<std::string> counter_fault(const std::filesystem::path& folder, const std::string& data_prefix);

// MAS.NDX cut short: fewer entries than SYSFL.DAT record 3 counts persons:
// the persons past its end would be lost to every program, and SORT would drop them from the
// name and ZIP indexes.
std::optional<std::string> master_index_fault(const std::filesystem::path& folder, const std::string& data_prefix);

// MASFL.DAT missing or shorter than the page-1 and page-2 records of a person on file need.
std::optional<std::string> person_file_fault(const std::filesystem::path& folder, const std::string& data_prefix,
                                             const std::string& program_prefix);

}  // namespace shared
