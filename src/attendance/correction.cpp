/*
 * Shows a person's attendance days for the year as a grid, six months to a page, and lets days
 * already there be changed or deleted. correct_attendance takes a number or a name and hands over
 * to show_from_number or show_from_name, which walk from person to person through show_person.
 * That function loads an AttendanceGrid, edit_row and edit_cell change this copy in memory, and
 * the changes are handed on for storing when show_person calls write_grid_back. Esc at a grid
 * prompt travels back as GridEnd::escape, which stops the walk and returns to the person prompt.
 */
#include "attendance/correction.hpp"

#include "attendance/entry.hpp"
#include "attendance/grid.hpp"
#include "platform/keys.hpp"
#include "runner/colours.hpp"
#include "data/index_files.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace attendance {

namespace {

constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';

enum class GridEnd { next_person, escape };

// Screen column of a two-character day cell: j is the month's place on the page (1 to 6), and each
// month takes 11 columns. Month 1, kind 1 gives 7; month 6, kind 3 gives 68, just inside the
// closing bar at 71.
int cell_column(int j, int kind) { return 11 * (j - 1) + 3 * kind + 4; }
// Half 1 starts at month 1 and half 2 at month 7.
int first_month(int half) { return 6 * half - 5; }

// Day 0 marks an empty cell and becomes two blanks, so that printing it also wipes a day shown
// there before.
std::string day_text(int day) { return day == 0 ? "  " : shared::right_justified(std::to_string(day), 2); }

// The month must belong to the half shown: in half 2, month 9 is the third on the page. Grid row r
// stands on screen row r + 8, an offset edit_cell shares.
void show_column(AttendanceRun& run, const AttendanceGrid& grid, int half, int month, int kind) {
    const int j = month - first_month(half) + 1;
    for (int r = 1; r <= grid_rows; ++r) run.put(r + 8, cell_column(j, kind), day_text(grid.day(kind, month, r)));
}

void draw_grid(AttendanceRun& run, const AttPerson& person, const AttendanceGrid& grid, int half) {
    run.clear_rows(3, 24);
    run.put(4, 11, "RECORD NUMBER: " + person.number_text + "     NAME: " + person.last_name + ", " + person.first_name);
    run.put(5, 5, std::string(67, horizontal));
    std::string months(1, vertical);
    std::string letters = "ROW " + std::string(1, vertical);
    for (int m = first_month(half); m < first_month(half) + 6; ++m) {
        // The blank dropped from month 10 on makes up for the second digit, keeping each heading
        // as wide as the others and its bar in line with those of the rows below.
        months += "  " + run.month_name(m) + "[" + std::to_string(m) + "]" + (m < 10 ? "  " : " ") + vertical;
        letters += "  ";
        for (int k = 1; k <= 3; ++k) {
            // A kind that is not defined gets a blank letter but keeps its three columns, since
            // cell_column counts on room for three kinds.
            const char id = k <= run.kind_count ? run.kind_identifier(k) : ' ';
            letters += std::string(1, id) + (k < 3 ? "  " : " ");
        }
        letters += vertical;
    }
    run.put(6, 5, months);
    run.put(7, 1, letters + " ROW");
    run.put(8, 6, std::string(65, horizontal));
    for (int r = 1; r <= grid_rows; ++r) {
        const std::string number = shared::right_justified(std::to_string(r), 2);
        run.put(r + 8, 2, number);
        run.put(r + 8, 73, number);
        for (int c = 5; c <= 71; c += 11) run.put(r + 8, c, std::string(1, vertical));
    }
    run.put(19, 5, std::string(67, horizontal));
    for (int k = 1; k <= run.kind_count; ++k)
        for (int m = first_month(half); m < first_month(half) + 6; ++m) show_column(run, grid, half, m, k);
}

void show_edit_prompt(AttendanceRun& run) {
    run.clear_row(21);
    run.put(21, 2, "Enter month number, row of data to edit: ");
    // The blanks at columns 43 and 46 are where show_person then reads the month and the row, so
    // the two places must change together.
    run.s.screen().write_cells(21, 43, "__,__     ", run.input());
    run.clear_row(23);
    auto& screen = run.s.screen();
    screen.set_colour(run.normal());
    screen.locate(23, 18);
    shared::print_highlighted(run.s, "('P' for next page / 'N' for next record)", shared::scheme::lists);
}

enum class CellEnd { next, previous, escape };

// A new day for one cell: D deletes, Enter keeps, up to two digits (1 to 31) change it.
CellEnd edit_cell(AttendanceRun& run, AttendanceGrid& grid, int half, int month, int row, int kind) {
    const int j = month - first_month(half) + 1;
    const int col = cell_column(j, kind);
    auto& screen = run.s.screen();
    std::string typed;
    // A day the month has goes into the cell; a day past its length (02/30) is refused with the
    // message, the cell keeping its day until a new one is typed.
    const auto take_day = [&](int day) {
        if (!run.day_in_month(month, day)) {
            run.put(row + 8, col, day_text(grid.day(kind, month, row)));
            run.refuse_date();
            return false;
        }
        grid.day(kind, month, row) = day;
        return true;
    };
    for (;;) {
        screen.show_cursor(true);
        screen.locate(row + 8, col + static_cast<int>(typed.size()));
        const platform::Key key = run.s.console.read_key();
        // Done after the key is read, so that a refusal from the previous round stays on screen
        // until the user reacts.
        run.clear_message();
        const char c = static_cast<char>(key.ch);
        if (key.is(platform::escape)) {
            run.put(row + 8, col, day_text(grid.day(kind, month, row)));
            return CellEnd::escape;
        }
        // D counts only before a digit is typed; after one it falls through to the beep. The whole
        // column is redrawn afterwards, not just this cell.
        if (!key.extended() && typed.empty() && (c == 'D' || c == 'd')) {
            grid.delete_day(kind, month, row);
            show_column(run, grid, half, month, kind);
            return CellEnd::next;
        }
        if (key.is(platform::enter)) {
            // A single digit needs Enter to be stored, while Enter with nothing typed leaves the
            // day as it is.
            if (!typed.empty() && !take_day(static_cast<int>(shared::number_value(typed)))) {
                typed.clear();
                continue;
            }
            run.put(row + 8, col, day_text(grid.day(kind, month, row)));
            return CellEnd::next;
        }
        if (key.is(platform::backspace)) {
            // Backspace first takes back a typed digit; with nothing typed it asks edit_row for
            // the previous cell.
            if (typed.empty()) {
                run.put(row + 8, col, day_text(grid.day(kind, month, row)));
                return CellEnd::previous;
            }
            typed.clear();
            run.put(row + 8, col, "  ");
            continue;
        }
        const bool digit = !key.extended() && c >= '0' && c <= '9';
        // The number is tested as it would stand with the new digit. After 3, a 5 would make 35
        // and is refused with the 3 kept; a leading 0 gives 0 and is refused too.
        const long value = digit ? static_cast<long>(shared::number_value(typed + c)) : 0;
        if (!digit || value == 0 || value > 31) {
            run.beep();
            continue;
        }
        if (typed.empty()) run.put(row + 8, col, "  ");
        typed += c;
        run.s.screen().write_cells(row + 8, col, shared::right_justified(typed, 2), run.input());
        // The second digit completes the cell without Enter.
        if (typed.size() == 2) {
            if (!take_day(static_cast<int>(value))) {
                typed.clear();
                continue;
            }
            run.put(row + 8, col, day_text(grid.day(kind, month, row)));
            return CellEnd::next;
        }
    }
}

// The cells of a row of one month, kind by kind.
void edit_row(AttendanceRun& run, AttendanceGrid& grid, int half, int month, int row) {
    run.clear_row(21);
    run.clear_row(23);
    run.put(21, 30, "('D' to delete entry)");
    int k = 1;
    while (k <= run.kind_count) {
        // Empty cells are passed over, so days can be changed or deleted here but not added.
        if (grid.day(k, month, row) == 0) {
            ++k;
            continue;
        }
        switch (edit_cell(run, grid, half, month, row, k)) {
            case CellEnd::escape: return;
            case CellEnd::next:
                ++k;
                break;
            case CellEnd::previous: {
                // Back to the nearest earlier kind that holds a day in the row (or this one again).
                int p = k - 1;
                while (p >= 1 && grid.day(p, month, row) == 0) --p;
                // With days in kinds 1 and 3 only, Backspace in kind 3 goes to kind 1. In the
                // first filled cell p reaches 0, k stays, and the same cell is edited again.
                if (p >= 1) k = p;
                break;
            }
        }
    }
}

// One person's grid until N (next person) or Esc at the month prompt (both write back), or Esc
// at the row prompt (nothing written).
GridEnd show_person(AttendanceRun& run, const AttPerson& person) {
    // The grid holds both halves, so turning the page redraws the screen without losing or storing
    // changes.
    AttendanceGrid grid = fill_grid(run, person.slot);
    int half = 1;
    bool drawn = false;
    for (;;) {
        if (!drawn) draw_grid(run, person, grid, half);
        drawn = true;
        show_edit_prompt(run);
        const FieldValue month = read_field(run, AttField{21, 43, 2, 1, FieldKind::number, true});
        if (month.end == FieldEnd::next_record || month.end == FieldEnd::escape) {
            write_grid_back(run, person.slot, grid);
            run.clear_row(21);
            run.clear_row(23);
            return month.end == FieldEnd::escape ? GridEnd::escape : GridEnd::next_person;
        }
        if (month.end == FieldEnd::next_page) {
            // Switches between 1 and 2.
            half = 3 - half;
            drawn = false;
            continue;
        }
        const long m = month.number();
        // Only months on the page shown are taken: on the second page, 3 just brings the prompt
        // back.
        if (month.end != FieldEnd::accepted || m < first_month(half) || m > first_month(half) + 5) continue;
        const FieldValue row = read_field(run, AttField{21, 46, 2, 1, FieldKind::number, true});
        if (row.end == FieldEnd::escape) {
            run.clear_row(21);
            return GridEnd::escape;
        }
        if (row.end == FieldEnd::next_page) {
            half = 3 - half;
            drawn = false;
            continue;
        }
        // N at this prompt also lands here and returns to the month prompt; moving to the next
        // person takes N there.
        if (row.end != FieldEnd::accepted || row.number() > grid_rows) continue;
        edit_row(run, grid, half, static_cast<int>(m), static_cast<int>(row.number()));
    }
}

// Persons from number n upward, until Esc or the last person number.
void show_from_number(AttendanceRun& run, long n) {
    for (; n <= run.s.block.person_count; ++n) {
        const auto person = run.read_person(n);
        // Numbers without a person on file are skipped.
        if (person && show_person(run, *person) == GridEnd::escape) return;
    }
}

// Opens at the first person who fits the typed name, then goes on through the rest of the name
// index, whether or not later names fit.
void show_from_name(AttendanceRun& run, const std::string& last, const std::string& first) {
    const auto entries = shared::read_name_index(run.nam, run.s.block.person_count);
    const auto start = first_name_entry(entries, name_search_prefix(last, first));
    if (!start) {
        run.clear_row(21);
        return;
    }
    const std::string last_part = last.substr(0, 4);
    bool shown = false;
    for (std::size_t i = *start; i < entries.size(); ++i) {
        const auto person = run.read_person(entries[i].person);
        if (!person) continue;
        // The index search compares just four letters of the last name and the first and third of
        // the first name, so JAHN passes for JOHN. Here the whole typed first name must match the
        // beginning of the person's; an empty one fits everybody. The last name still counts by
        // four letters: FISHER also opens at FISHMAN.
        if (!shown && !(name_starts_with(person->last_name, last_part) && name_starts_with(person->first_name, first)))
            continue;
        shown = true;
        if (show_person(run, *person) == GridEnd::escape) return;
    }
}

}  // namespace

void correct_attendance(AttendanceRun& run) {
    auto& screen = run.s.screen();
    for (;;) {
        run.clear_row(21);
        run.put(21, 2, "Enter number or name of person: _____");
        screen.show_cursor(true);
        screen.locate(21, 34);
        const platform::Key key = run.s.console.read_key();
        const char c = shared::upper_case(static_cast<char>(key.ch));
        if (key.is(platform::escape)) return;
        if (!key.extended() && c >= '0' && c <= '9') {
            // The key that chose between number and name is already the first character of the
            // answer, so it is passed on to the field. Esc in this field leaves the function,
            // whereas in the name fields it returns to the person prompt.
            const FieldValue v = read_field(run, AttField{21, 34, 5, 1, FieldKind::number}, std::string(1, c));
            if (v.end == FieldEnd::escape) return;
            if (v.end != FieldEnd::accepted || v.number() > run.s.block.person_count) continue;
            show_from_number(run, v.number());
        } else if (!key.extended() && c >= 'A' && c <= 'Z') {
            run.clear_row(21);
            run.put(21, 2, "Enter name: LAST: ");
            screen.write_cells(21, 20, std::string(30, '_') + "  FIRST: " + std::string(12, '_'), run.normal());
            const FieldValue last = read_field(run, AttField{21, 20, 30, 1, FieldKind::name}, std::string(1, c));
            if (last.end != FieldEnd::accepted) continue;
            // A minimum of 0 lets the first name be left empty, to search by last name alone.
            const FieldValue first = read_field(run, AttField{21, 59, 12, 0, FieldKind::name});
            if (first.end != FieldEnd::accepted) continue;
            show_from_name(run, last.text, first.text);
        } else {
            run.beep();
        }
    }
}

}  // namespace attendance
