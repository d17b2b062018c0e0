/*
 * Turns a person's stored date lists into a grid of months and back again. Filling reads the main
 * record of each kind and then the overflow record it links to, and remembers that link in the
 * grid. Writing back flattens the grid into one ordered list per kind and splits it over the same
 * two records, so a grid has to go back to the slot it was filled from.
 */
#include "attendance/grid.hpp"

#include <algorithm>

#include "records/text.hpp"

namespace attendance {

namespace {

// Called for the main dates first and then for the overflow dates, each list sorted by itself, so
// within a month the overflow dates come after the main ones. With 9 March dates in main and 3 in
// overflow, the first of the 3 takes row 10 and the other two are set aside.
void place_dates(AttendanceGrid& grid, int kind, std::vector<std::string> dates) {
    std::sort(dates.begin(), dates.end());
    for (const std::string& d : dates) {
        const int month = static_cast<int>(shared::number_value(d.substr(0, 2)));
        const int day = static_cast<int>(shared::number_value(d.substr(2, 2)));
        int row = 1;
        while (row <= grid_rows && grid.day(kind, month, row) != 0) ++row;
        if (row <= grid_rows)
            grid.day(kind, month, row) = day;
        else
            grid.set_aside[static_cast<std::size_t>(kind - 1)].push_back(d);
    }
}

// Takes the dates from index from up to, but not including, to; the first goes into slot 1. The
// link stays blank here and is set by the caller.
std::string dates_record(const std::vector<std::string>& dates, std::size_t from, std::size_t to) {
    std::string record(shared::attendance_record_length, ' ');
    for (std::size_t i = from; i < to; ++i) shared::set(record, shared::attendance::slot(static_cast<int>(i - from) + 1), dates[i]);
    return record;
}

}  // namespace

bool AttendanceGrid::row_used(int half, int row) const {
    for (int k = 1; k <= 3; ++k)
        for (int m = 6 * half - 5; m <= 6 * half; ++m)
            if (day(k, m, row) != 0) return true;
    return false;
}

// Closing the gap keeps the days packed from row 1, which the report relies on when it stops at
// the first unused row. Dates set aside do not move up into the freed row.
void AttendanceGrid::delete_day(int kind, int month, int row) {
    for (int r = row; r < grid_rows; ++r) day(kind, month, r) = day(kind, month, r + 1);
    day(kind, month, grid_rows) = 0;
}

AttendanceGrid fill_grid(const AttendanceRun& run, long slot) {
    AttendanceGrid grid;
    for (int k = 1; k <= run.kind_count; ++k) {
        const auto& files = run.files[static_cast<std::size_t>(k - 1)];
        std::string main = files.main.read(slot);
        place_dates(grid, k, shared::valid_prefix(main));
        const long link = shared::overflow_link(main);
        grid.overflow[static_cast<std::size_t>(k - 1)] = link;
        if (link > 0) {
            std::string overflow = files.overflow.read(link);
            place_dates(grid, k, shared::valid_prefix(overflow));
        }
    }
    return grid;
}

std::vector<std::string> grid_dates(const AttendanceGrid& grid, int kind, std::string_view today) {
    std::vector<std::string> dates;
    const auto& aside = grid.set_aside[static_cast<std::size_t>(kind - 1)];
    for (int m = 1; m <= 12; ++m) {
        for (int r = 1; r <= grid_rows; ++r)
            if (const int d = grid.day(kind, m, r); d != 0) dates.push_back(shared::zero_padded(m, 2) + shared::zero_padded(d, 2));
        for (const std::string& d : aside)
            if (shared::number_value(d.substr(0, 2)) == m) dates.push_back(d);
    }
    // A day changed in its row leaves the month out of order; and December of last year goes
    // before this January, as the exception check reads them in the order they stand.
    std::stable_sort(dates.begin(), dates.end(), [&](const std::string& a, const std::string& b) {
        // MMDD texts of equal length sort as the calendar does. With today in mid January, 1227
        // counts as last year's and so comes before 0110.
        const bool a_last = of_last_year(a, today), b_last = of_last_year(b, today);
        return a_last != b_last ? a_last : a < b;
    });
    return dates;
}

void write_grid_back(AttendanceRun& run, long slot, const AttendanceGrid& grid) {
    // The kinds of one person are one action.
    shared::JournaledAction action(run.s.folder, "Correcting attendance");
    // Names the records of all kinds before the journal is written and before the first of them
    // changes. The overflow record is named even if the dates turn out to fit in main.
    for (int k = 1; k <= run.kind_count; ++k) {
        auto& files = run.files[static_cast<std::size_t>(k - 1)];
        action.overwrites(files.main, slot, 1);
        if (const long link = grid.overflow[static_cast<std::size_t>(k - 1)]; link > 0) action.overwrites(files.overflow, link, 1);
    }
    action.write_journal();
    for (int k = 1; k <= run.kind_count; ++k) {
        auto& files = run.files[static_cast<std::size_t>(k - 1)];
        const std::vector<std::string> dates = grid_dates(grid, k, run.s.block.today);
        const std::size_t per_record = shared::attendance_slots;
        const std::size_t in_main = std::min(dates.size(), per_record);
        std::string main = dates_record(dates, 0, in_main);
        // With a link and 70 dates, 62 go into main and 8 into overflow. Once 62 or fewer are
        // left, main's link becomes "0" and the overflow record is left as it stands.
        const long link = dates.size() > per_record ? grid.overflow[static_cast<std::size_t>(k - 1)] : 0;
        if (link > 0) {
            std::string overflow = dates_record(dates, per_record, std::min(dates.size(), 2 * per_record));
            shared::set_right(overflow, shared::attendance::link, "0");
            files.overflow.write(link, overflow);
            shared::set_right(main, shared::attendance::link, shared::number_text(link));
        } else {
            shared::set_right(main, shared::attendance::link, "0");
        }
        files.main.write(slot, main);
    }
    action.commit();
}

}  // namespace attendance
