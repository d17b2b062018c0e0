// The 80 x 25 screen on a terminal of 24 rows (the default window of most terminal programs).
// One row of the screen is left out, chosen for each frame so that no text is lost:
//   1. row 25 when it is blank;
//   2. else the lowest blank row of rows 1-24;
//   3. else the lowest row of rows 1-24 that holds only lines, shades and blocks;
// the rows below the one left out move up one. The row of a shown cursor is never left out.
//   4. Should every row hold text, rows 24 and 25 share the last row: a cell of row 25 that is
//      not blank shows over the cell of row 24.
// The screens of the suite leave row 24 or 25 blank, or have a blank row or a row of lines
// higher up, so the fourth case does not come up with them.
#pragma once

#include "platform/screen.hpp"

namespace platform {

inline constexpr int folded_rows = 24;

struct RowFold {
    int left_out = screen_rows;  // the screen row not shown; 0 when rows 24 and 25 share the last row

    // The screen row shown on terminal row r (1-24); for a shared last row, 24.
    int screen_row(int terminal_row) const {
        return left_out != 0 && terminal_row >= left_out ? terminal_row + 1 : terminal_row;
    }
    // The terminal row that shows screen row r; 0 for the row left out.
    int terminal_row(int screen_row) const {
        if (left_out == 0) return screen_row > folded_rows ? folded_rows : screen_row;
        if (screen_row == left_out) return 0;
        return screen_row > left_out ? screen_row - 1 : screen_row;
    }
    friend bool operator==(RowFold, RowFold) = default;
};

// Blank cells: bytes 0, 32 and 255. Line cells: blanks, the shades, lines and blocks (176-223)
// and the small square (254).
bool is_blank_cell(std::uint8_t byte);
bool is_line_cell(std::uint8_t byte);

// The fold of this screen by the rules above.
RowFold fold_of(const Screen& screen);
// The picture of a 24-row terminal: rows 1-24 as the fold shows them, row 25 blank, the cursor
// on the row that shows its own.
Screen folded(const Screen& screen, RowFold fold);

}  // namespace platform
