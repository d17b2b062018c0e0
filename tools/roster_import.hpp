// Moving in: a church's roster read from a spreadsheet and entered as persons, families and
// all, in one action. Every row is checked first (each value as the member form would take it,
// households by a household column or by last name and address, roles, links, envelopes,
// persons already on file); then the persons, their family links, the sorted indexes and the
// counters are written as one journaled action, or nothing is.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace tools {

struct ImportRequest {
    std::filesystem::path folder;
    std::filesystem::path file;
    bool dry_run = false;        // tell what would be entered and write nothing
    bool skip_bad_rows = false;  // enter the other rows when some are refused
    std::string today;           // MMDDYY: who is a child is told by age on this day
};

// Imports the roster and writes what was done (or would be), every row refused with its line
// and reason, and every person found on file already, to out. Returns the exit status: 0 when
// the persons were entered (or would be, in a dry run), 1 when nothing was (or would be).
int import_roster(const ImportRequest& request, std::ostream& out);

// The table of the columns the import knows, for kirv-import --columns.
std::string columns_text();

}  // namespace tools
