/*
 * Keeps the screen as one flat array of 2000 cells, which index() addresses from 1-based rows and
 * columns. print puts characters at the cursor and calls new_line, which scrolls the print area at
 * its last row; write_cells and the other direct verbs leave the cursor alone. Whatever alters
 * cells also raises changes_, which a new method that writes to cells_ must do too, while pure
 * cursor moves do not.
 */
#include "platform/screen.hpp"

#include <algorithm>

namespace platform {

Screen::Screen() { cells_.fill(Cell{' ', 7}); }

Cell Screen::at(int row, int col) const {
    if (!on_screen(row, col)) return Cell{};
    return cells_[index(row, col)];
}

void Screen::put(int row, int col, std::uint8_t ch, Attribute attr) {
    if (!on_screen(row, col)) return;
    cells_[index(row, col)] = Cell{ch, attr};
    ++changes_;
}

void Screen::write_cells(int row, int col, std::string_view text, Attribute attr) {
    if (row < 1 || col < 1) return;
    ++changes_;
    int i = index(row, std::min(col, screen_cols + 1));
    // Row 2, column 100 gives index 160, the first cell of row 3. From row 25 on, the index lies
    // past the last cell and the loop writes nothing.
    if (col > screen_cols) i = row * screen_cols;  // a column past 80 starts the next row
    for (char c : text) {
        if (i >= static_cast<int>(cells_.size())) break;
        cells_[i++] = Cell{static_cast<std::uint8_t>(c), attr};
    }
}

void Screen::set_attributes(int row, int col, Attribute attr, int count) {
    if (!on_screen(row, col)) return;
    ++changes_;
    for (int i = index(row, col); count > 0 && i < static_cast<int>(cells_.size()); ++i, --count)
        cells_[i].attr = attr;
}

void Screen::locate(int row, int col) {
    row_ = std::clamp(row, 1, screen_rows);
    col_ = std::clamp(col, 1, screen_cols);
}

void Screen::set_print_area(int top, int bottom) {
    top = std::clamp(top, 1, screen_rows);
    bottom = std::clamp(bottom, top, screen_rows);
    print_top_ = top;
    print_bottom_ = bottom;
}

// Only the last row of the print area scrolls. A cursor below the area steps down as far as row 25
// and then stays there, returning to column 1.
void Screen::new_line() {
    col_ = 1;
    if (row_ == print_bottom_) {
        scroll_print_area();
    } else if (row_ < screen_rows) {
        ++row_;
    }
}

void Screen::print(std::string_view text) {
    for (char c : text) {
        // The wrap waits for the next character: after column 80 is written col_ stands at 81, so
        // a line of exactly 80 characters does not scroll the area by itself.
        if (col_ > screen_cols) new_line();
        put(row_, col_, static_cast<std::uint8_t>(c), colour_);
        ++col_;
    }
}

void Screen::tab_to(int col) {
    col = std::clamp(col, 1, screen_cols);
    // With the cursor at column 30, tab_to(20) starts a new line and prints 19 blanks, overwriting
    // what stood there.
    if (col_ > col) new_line();
    while (col_ < col) print(" ");
}

void Screen::clear_print_area() {
    fill_rows(print_top_, print_bottom_, colour_);
    row_ = print_top_;
    col_ = 1;
}

void Screen::fill_rows(int top, int bottom, Attribute attr) {
    top = std::max(top, 1);
    bottom = std::min(bottom, screen_rows);
    ++changes_;
    for (int r = top; r <= bottom; ++r)
        for (int c = 1; c <= screen_cols; ++c) cells_[index(r, c)] = Cell{' ', attr};
}

void Screen::scroll_print_area() {
    auto first = cells_.begin() + index(print_top_, 1);
    auto last = cells_.begin() + index(print_bottom_, 1) + screen_cols;
    // A forward copy suits this overlap because the target lies before the source. In an area of
    // one row the source range is empty, and only the blanking below takes effect.
    std::copy(first + screen_cols, last, first);
    ++changes_;
    fill_rows(print_bottom_, print_bottom_, colour_);
}

ScreenImage Screen::save() const {
    ScreenImage image{};
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        image[2 * i] = cells_[i].ch;
        image[2 * i + 1] = cells_[i].attr;
    }
    return image;
}

void Screen::restore(const ScreenImage& image) {
    ++changes_;
    for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] = Cell{image[2 * i], image[2 * i + 1]};
}

std::string Screen::row_text(int row) const { return text_at(row, 1, screen_cols); }

std::string Screen::text_at(int row, int col, int length) const {
    std::string text;
    // Stops at the right edge instead of going on in the next row; a start off the screen gives an
    // empty string.
    for (int i = 0; i < length && on_screen(row, col + i); ++i)
        text += static_cast<char>(at(row, col + i).ch);
    return text;
}

std::string Screen::dump() const {
    std::string text;
    for (int r = 1; r <= screen_rows; ++r) {
        std::string line = row_text(r);
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '#';
        text += line + "\n";
    }
    return text;
}

}  // namespace platform
