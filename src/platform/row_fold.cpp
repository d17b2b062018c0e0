/*
 * Chooses which row a 24-row view of the screen goes without, and builds that view as a new
 * Screen. fold_of tests rows with the two cell predicates and returns only a row number; folded
 * then maps rows and cursor through it. The fold therefore has to be computed from the same
 * contents and cursor state as the screen it is applied to.
 */
#include "platform/row_fold.hpp"

namespace platform {

namespace {

template <typename CellTest>
bool whole_row(const Screen& screen, int row, CellTest test) {
    for (int col = 1; col <= screen_cols; ++col)
        if (!test(screen.at(row, col).ch)) return false;
    return true;
}

// The lowest row of 1-24 whose cells all pass the test, other than the cursor's; 0 when none.
template <typename CellTest>
int lowest_row(const Screen& screen, int cursor_row, CellTest test) {
    for (int row = folded_rows; row >= 1; --row)
        if (row != cursor_row && whole_row(screen, row, test)) return row;
    return 0;
}

}  // namespace

bool is_blank_cell(std::uint8_t byte) { return byte == 0 || byte == ' ' || byte == 255; }

bool is_line_cell(std::uint8_t byte) { return is_blank_cell(byte) || (byte >= 176 && byte <= 223) || byte == 254; }

RowFold fold_of(const Screen& screen) {
    // A hidden cursor counts as row 0, which equals no real row, so it protects none from being
    // left out.
    const int cursor_row = screen.cursor_shown() ? screen.cursor_row() : 0;
    if (cursor_row != screen_rows && whole_row(screen, screen_rows, is_blank_cell)) return RowFold{screen_rows};
    if (int row = lowest_row(screen, cursor_row, is_blank_cell)) return RowFold{row};
    if (int row = lowest_row(screen, cursor_row, is_line_cell)) return RowFold{row};
    return RowFold{0};
}

Screen folded(const Screen& screen, RowFold fold) {
    Screen view;
    for (int row = 1; row <= folded_rows; ++row) {
        const int from = fold.screen_row(row);
        for (int col = 1; col <= screen_cols; ++col) {
            Cell cell = screen.at(from, col);
            // Shared last row: where row 25 has a non-blank byte, its character and colour both
            // replace those of row 24; elsewhere row 24 stays.
            if (fold.left_out == 0 && row == folded_rows) {
                const Cell below = screen.at(screen_rows, col);
                if (!is_blank_cell(below.ch)) cell = below;
            }
            view.put(row, col, cell.ch, cell.attr);
        }
    }
    const int cursor_row = fold.terminal_row(screen.cursor_row());
    // With row 10 left out, a cursor on row 12 lands on 11. A result of 0 means its own row is
    // gone, so row 1 merely gives locate a valid place.
    view.locate(cursor_row == 0 ? 1 : cursor_row, screen.cursor_col());
    view.show_cursor(screen.cursor_shown() && cursor_row != 0);
    return view;
}

}  // namespace platform
