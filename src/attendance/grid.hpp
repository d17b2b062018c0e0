// One person's attendance of all kinds as a grid of months: ten rows of days per month and
// kind. The correction screen edits it and writes it back; the attendance report prints it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "attendance/attendance_run.hpp"

namespace attendance {

inline constexpr int grid_rows = 10;

struct AttendanceGrid {
    // days[kind - 1][month - 1][row - 1]: a day of the month, 0 for empty.
    std::array<std::array<std::array<int, grid_rows>, 12>, 3> days{};
    // Dates of a month beyond its tenth, per kind: kept unchanged and written back after the
    // month's rows.
    std::array<std::vector<std::string>, 3> set_aside;
    // The overflow record each kind's main record linked to (0 none).
    std::array<long, 3> overflow{};

    int& day(int kind, int month, int row) {
        return days[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(row - 1)];
    }
    int day(int kind, int month, int row) const {
        return days[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(row - 1)];
    }
    // True when some kind has a day in the row of a month of the half (1 January to June, 2 July
    // to December).
    bool row_used(int half, int row) const;
    // Removes the day of (kind, month, row): the rows below move up one, the last becomes empty.
    void delete_day(int kind, int month, int row);
};

// The grid of the person in attendance record `slot`: each kind's main-record dates in order,
// then those of its overflow record.
AttendanceGrid fill_grid(const AttendanceRun& run, long slot);

// The dates of one kind as the grid holds them, in calendar order: last year's (later than today,
// MMDDYY) first, then this year's.
std::vector<std::string> grid_dates(const AttendanceGrid& grid, int kind, std::string_view today);

// Writes each kind's dates back: the first 62 into the main record, the rest into the overflow
// record the person had; the link "0" when nothing is left for it.
void write_grid_back(AttendanceRun& run, long slot, const AttendanceGrid& grid);

}  // namespace attendance
