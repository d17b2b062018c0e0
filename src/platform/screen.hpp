// The text screen: 80 x 25 cells of a code-page-437 byte and an attribute byte, a cursor, the
// current colour and the print area, with the console verbs the programs use. Rows and columns
// are 1-based, as on the screens the programs describe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Attribute byte: bit 7 blink, bits 4-6 background, bits 0-3 foreground.
using Attribute = std::uint8_t;

// The attribute of a colour pair. A foreground of 16 or more blinks; backgrounds 8-15 show as 0-7.
constexpr Attribute make_attribute(int foreground, int background) {
    return static_cast<Attribute>(((foreground & 16) ? 0x80 : 0) | ((background & 7) << 4) |
                                  (foreground & 15));
}
constexpr int foreground_of(Attribute a) { return a & 15; }
constexpr int background_of(Attribute a) { return (a >> 4) & 7; }
constexpr bool blinks(Attribute a) { return (a & 0x80) != 0; }

struct Cell {
    std::uint8_t ch = ' ';
    Attribute attr = 7;
    friend bool operator==(Cell, Cell) = default;
};

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;

// The whole screen as 4000 bytes: character and attribute of each cell, row by row.
using ScreenImage = std::array<std::uint8_t, screen_rows * screen_cols * 2>;

class Screen {
public:
    Screen();

    Cell at(int row, int col) const;
    void put(int row, int col, std::uint8_t ch, Attribute attr);

    // Writes text into consecutive cells from (row, col); past column 80 it goes on at the next
    // row; text past the last cell is dropped. The cursor does not move.
    void write_cells(int row, int col, std::string_view text, Attribute attr);
    // Gives count cells from (row, col) the attribute without changing their characters.
    void set_attributes(int row, int col, Attribute attr, int count);

    // Cursor.
    void locate(int row, int col);
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_ > screen_cols ? screen_cols : col_; }
    void show_cursor(bool shown) { cursor_shown_ = shown; }
    bool cursor_shown() const { return cursor_shown_; }

    // Current colour for print and clearing.
    void set_colour(int foreground, int background) { colour_ = make_attribute(foreground, background); }
    void set_colour(Attribute a) { colour_ = a; }
    void set_foreground(int foreground) { colour_ = make_attribute(foreground, background_of(colour_)); }
    Attribute colour() const { return colour_; }

    // Print area (the scrolling window), rows top to bottom.
    void set_print_area(int top, int bottom);
    void reset_print_area() { set_print_area(1, screen_rows); }
    int print_top() const { return print_top_; }
    int print_bottom() const { return print_bottom_; }

    // Prints text at the cursor in the current colour; wraps at column 80 and scrolls the print
    // area when the cursor passes its last row.
    void print(std::string_view text);
    void new_line();
    // Moves to column col with blanks; a column the line has passed continues on the next line.
    void tab_to(int col);

    // Clears the print area in the current colour and puts the cursor at its first cell.
    void clear_print_area();
    // Fills rows top to bottom with blanks in attr.
    void fill_rows(int top, int bottom, Attribute attr);
    // Scrolls the print area up one row, blanking its last row in the current colour.
    void scroll_print_area();

    ScreenImage save() const;
    void restore(const ScreenImage& image);

    // The characters of one row (CP437 bytes), for tests and dumps.
    std::string row_text(int row) const;
    // The text at (row, col) of the given length.
    std::string text_at(int row, int col, int length) const;
    // The whole screen as 25 lines of text.
    std::string dump() const;
    // Grows with every change of a cell's character or attribute, so that a frame encoder can
    // tell an unchanged screen without comparing it cell by cell.
    std::uint64_t changes() const { return changes_; }

private:
    static int index(int row, int col) { return (row - 1) * screen_cols + (col - 1); }
    static bool on_screen(int row, int col) {
        return row >= 1 && row <= screen_rows && col >= 1 && col <= screen_cols;
    }

    std::array<Cell, screen_rows * screen_cols> cells_{};
    int row_ = 1;
    int col_ = 1;  // may stand at 81 after the last column is written
    bool cursor_shown_ = false;
    Attribute colour_ = 7;
    int print_top_ = 1;
    int print_bottom_ = screen_rows;
    std::uint64_t changes_ = 0;
};

}  // namespace platform
