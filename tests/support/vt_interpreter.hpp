// A small terminal for tests: it understands exactly the escape output of our encoder (cursor
// moves, SGR colours and renditions, clear, cursor and autowrap modes, the alternate screen, the
// VT100 line-drawing set by SO/SI or ESC ( 0 and the PC font of ESC [ 11 m, the cursor-style and
// window sequences of the terminfo entries we use, CAN, BEL and UTF-8 text mapped back through
// the CP437 table) and notes anything else as an error, so that a test can check that what the
// encoder sent draws the Screen it was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.hpp"

namespace testing_support {

class VtInterpreter {
public:
    struct Options {
        int rows = platform::screen_rows;
        int cols = platform::screen_cols;
        // Advance two cells after the glyphs of bytes 1-31 and 127, as a font that draws them
        // wide makes some terminals do.
        bool wide_low_glyphs = false;
    };

    // How a cell looks beyond its character and colours.
    struct Rendition {
        bool bold = false;
        bool blink = false;
        bool reverse = false;
        bool line_drawing = false;  // drawn from the VT100 line-drawing set (or the PC font)
        friend bool operator==(Rendition, Rendition) = default;
    };

    VtInterpreter() : VtInterpreter(Options{}) {}
    explicit VtInterpreter(Options options);

    // Interprets bytes as the terminal receives them (sequences may be split between calls).
    void feed(std::string_view bytes);

    // The CP437 byte of the glyph shown (a line-drawing character as its look-alike, ┌ for l) and
    // the DOS attribute of its colours (bold on a colour counts as the bright foreground).
    platform::Cell at(int row, int col) const;
    Rendition rendition(int row, int col) const;
    // The glyph shown, in UTF-8.
    std::string glyph(int row, int col) const;
    // The text of a row as shown, in UTF-8.
    std::string row_glyphs(int row) const;
    // How often the terminal was asked to grow (ESC [ 8 ; rows ; cols t), and the last size asked.
    int resize_requests() const { return resize_requests_; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    bool cursor_shown() const { return cursor_shown_; }
    bool autowrap() const { return autowrap_; }
    bool alternate_screen() const { return alternate_screen_; }
    int bells() const { return bells_; }
    // Everything that our encoder should never send, in words.
    const std::vector<std::string>& errors() const { return errors_; }

    // Empty when the top-left 80 x 25 cells and the cursor show exactly this screen (a cell byte
    // 0 shows as a blank); else where they first differ.
    std::string difference_from(const platform::Screen& screen) const;

private:
    enum class Mode { text, escape, designation, control_sequence };

    void put_text(char32_t code_point);
    void put_byte(unsigned char byte);
    void designate(char set, char final);
    void run_control_sequence(char final);
    void select_graphic_rendition(const std::vector<int>& params);
    void clear_all();
    void error(std::string what) { errors_.push_back(std::move(what)); }

    struct Shown {
        char32_t glyph = ' ';
        int fg = 7;  // ANSI 0-7, or 8-15 for 90-97
        int bg = 0;
        Rendition rendition;
    };

    Options options_;
    std::vector<Shown> cells_;
    int row_ = 1;
    int col_ = 1;
    Shown pen_;
    bool g0_line_drawing_ = false;
    bool g1_line_drawing_ = false;
    bool shifted_out_ = false;  // SO: G1 in use
    int resize_requests_ = 0;
    bool cursor_shown_ = true;
    bool autowrap_ = true;
    bool alternate_screen_ = false;
    int bells_ = 0;
    Mode mode_ = Mode::text;
    std::string sequence_;
    char designated_set_ = 0;
    std::string utf8_;
    std::vector<std::string> errors_;
};

}  // namespace testing_support
