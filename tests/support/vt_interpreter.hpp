// A small terminal for tests: it understands exactly the escape output of our encoder (cursor
// moves, SGR colours, clear, cursor and autowrap modes, the alternate screen, CAN, BEL and UTF-8
// text mapped back through the CP437 table) and notes anything else as an error, so that a test
// can check that what the encoder sent draws the Screen it was given.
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

    VtInterpreter() : VtInterpreter(Options{}) {}
    explicit VtInterpreter(Options options);

    // Interprets bytes as the terminal receives them (sequences may be split between calls).
    void feed(std::string_view bytes);

    platform::Cell at(int row, int col) const;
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
    enum class Mode { text, escape, control_sequence };

    void put_text(char32_t code_point);
    void run_control_sequence(char final);
    void select_graphic_rendition(const std::vector<int>& params);
    void clear_all();
    void error(std::string what) { errors_.push_back(std::move(what)); }

    Options options_;
    std::vector<platform::Cell> cells_;
    int row_ = 1;
    int col_ = 1;
    platform::Attribute attr_ = 7;
    bool cursor_shown_ = true;
    bool autowrap_ = true;
    bool alternate_screen_ = false;
    int bells_ = 0;
    Mode mode_ = Mode::text;
    std::string sequence_;
    std::string utf8_;
    std::vector<std::string> errors_;
};

}  // namespace testing_support
