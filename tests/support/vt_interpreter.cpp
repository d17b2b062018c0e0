/*
 * Plays the part of a terminal: bytes fed in move a cursor and fill a grid of cells, which the
 * tests then compare with the screen the program meant to show. feed() sorts the bytes by mode,
 * sending text to put_byte() and put_text() and finished control sequences to
 * run_control_sequence(). The pen holds the current colours and rendition and is copied into each
 * cell written. Cells keep Unicode glyphs and ANSI colours; at() turns them into code page 437
 * bytes and DOS attributes. What the interpreter does not know it reports through error() and then
 * carries on.
 */
#include "support/vt_interpreter.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/cp437.hpp"

namespace testing_support {

namespace {

// DOS colour of an ANSI colour index: red and blue swap back.
constexpr int dos_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string printable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b == 27) out += "ESC";
        else if (b < 32 || b > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        } else out += c;
    }
    return out;
}

// An empty part is kept as -1, so that each caller can put in its own default: "1;;5" gives 1, -1,
// 5, and an empty text gives a single -1.
std::vector<int> parameters_of(std::string_view text) {
    std::vector<int> params;
    while (true) {
        std::size_t end = text.find(';');
        std::string_view part = text.substr(0, end);
        int value = -1;  // absent
        if (!part.empty()) std::from_chars(part.data(), part.data() + part.size(), value);
        params.push_back(value);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return params;
}

// The VT100 line-drawing set, as the glyphs of code page 437 that look like it (the Linux
// console's arrows and block included); 0 where a character is not in it.
char32_t line_drawing_glyph(unsigned char c) {
    switch (c) {
        case 'j': return U'┘';
        case 'k': return U'┐';
        case 'l': return U'┌';
        case 'm': return U'└';
        case 'n': return U'┼';
        case 'q': return U'─';
        case 't': return U'├';
        case 'u': return U'┤';
        case 'v': return U'┴';
        case 'w': return U'┬';
        case 'x': return U'│';
        case 'a': return U'▒';
        case '0': return U'█';
        case 'f': return U'°';
        case 'g': return U'±';
        case 'y': return U'≤';
        case 'z': return U'≥';
        case '{': return U'π';
        case '}': return U'£';
        case '~': return U'·';
        case '`': return U'♦';
        case '+': return U'→';
        case ',': return U'←';
        case '-': return U'↑';
        case '.': return U'↓';
        default: return 0;
    }
}

// Goes by way of the code page byte, so a character that has none comes out as "?".
std::string utf8_of(char32_t cp) {
    const auto byte = platform::cp437_from_unicode(cp);
    return byte ? std::string(platform::cp437_glyph(*byte)) : "?";
}

}  // namespace

VtInterpreter::VtInterpreter(Options options)
    : options_(options), cells_(static_cast<std::size_t>(options.rows * options.cols)) {}

platform::Cell VtInterpreter::at(int row, int col) const {
    // Rows and columns count from 1 and the cells lie row after row: with 80 columns, row 2 column
    // 3 is cell 82.
    const Shown& s = cells_[static_cast<std::size_t>((row - 1) * options_.cols + (col - 1))];
    const auto byte = platform::cp437_from_unicode(s.glyph);
    // Indexes 8 to 15 are the bright colours and keep that 8 while the lower part is swapped: ANSI
    // red, 1, becomes 4, and bright red, 9, becomes 12.
    int fg = s.fg < 8 ? dos_colour[s.fg] : 8 + dos_colour[s.fg - 8];
    // Bold brightens a dark colour, 4 to 12, and leaves one that is already bright as it is.
    if (s.rendition.bold && fg < 8) fg += 8;
    const int blink = s.rendition.blink ? 16 : 0;
    return platform::Cell{byte.value_or('?'), platform::make_attribute(fg | blink, dos_colour[s.bg])};
}

VtInterpreter::Rendition VtInterpreter::rendition(int row, int col) const {
    return cells_[static_cast<std::size_t>((row - 1) * options_.cols + (col - 1))].rendition;
}

std::string VtInterpreter::glyph(int row, int col) const {
    return utf8_of(cells_[static_cast<std::size_t>((row - 1) * options_.cols + (col - 1))].glyph);
}

std::string VtInterpreter::row_glyphs(int row) const {
    std::string out;
    for (int col = 1; col <= options_.cols; ++col) out += glyph(row, col);
    return out;
}

// Mode, begun sequence and unfinished character live in members, so the output may be fed in
// pieces cut at any byte.
void VtInterpreter::feed(std::string_view bytes) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x18) {  // CAN: whatever sequence was begun is abandoned
            mode_ = Mode::text;
            sequence_.clear();
            utf8_.clear();
            continue;
        }
        switch (mode_) {
            case Mode::escape:
                if (c == '[') {
                    mode_ = Mode::control_sequence;
                } else if (c == '(' || c == ')') {
                    designated_set_ = c;
                    mode_ = Mode::designation;
                } else {
                    error("ESC followed by " + printable(std::string_view(&c, 1)));
                    mode_ = Mode::text;
                }
                continue;
            case Mode::designation:
                designate(designated_set_, c);
                mode_ = Mode::text;
                continue;
            case Mode::control_sequence:
                // Digits, semicolons and the "?" of private sequences fall in this range and are
                // gathered; the first byte from 0x40 to 0x7E ends the sequence. In ESC[2J the "2"
                // is gathered and "J" runs it.
                if (b >= 0x30 && b <= 0x3F) {
                    sequence_ += c;
                } else if (b >= 0x40 && b <= 0x7E) {
                    run_control_sequence(c);
                    sequence_.clear();
                    mode_ = Mode::text;
                } else {
                    error("broken sequence ESC[" + printable(sequence_ + c));
                    sequence_.clear();
                    mode_ = Mode::text;
                }
                continue;
            case Mode::text:
                break;
        }
        put_byte(b);
    }
}

// The order of the tests matters: control bytes are taken out first, and bytes from 128 up are
// glyphs while the PC font is on, so they must be caught before the UTF-8 branch.
void VtInterpreter::put_byte(unsigned char b) {
    if (b == 27) {
        if (!utf8_.empty()) error("ESC inside a UTF-8 character");
        utf8_.clear();
        mode_ = Mode::escape;
    } else if (b == 7) {
        ++bells_;
    } else if (b == 0x0e || b == 0x0f) {
        // Byte 0x0e switches to the G1 set and 0x0f back to G0; which of them draws lines was
        // settled by designate().
        shifted_out_ = b == 0x0e;
    } else if (b < 32 || b == 127) {
        error("control character " + printable(std::string_view(reinterpret_cast<const char*>(&b), 1)));
    } else if (pen_.rendition.line_drawing && b >= 128) {
        // The PC's own font (ESC [ 11 m of the ansi entry): the bytes are its glyphs.
        put_text(platform::cp437_code_point(b));
    } else if (b < 128) {
        const bool drawing = shifted_out_ ? g1_line_drawing_ : g0_line_drawing_;
        const char32_t drawn = drawing ? line_drawing_glyph(b) : 0;
        // A blank is allowed in the drawing set and is written as a blank.
        if (drawing && !drawn && b != ' ') error(std::string("no line-drawing glyph for ") + static_cast<char>(b));
        const bool pc_font = pen_.rendition.line_drawing;
        // The mark is set for this one character, because put_text() copies the pen into the cell
        // and looks at the mark for the width; the pen then gets its former value back. So "q" in
        // a drawing set stores a marked line glyph while a blank stays unmarked.
        pen_.rendition.line_drawing = pc_font || drawn != 0;
        put_text(drawn ? drawn : b);
        pen_.rendition.line_drawing = pc_font;
    } else {
        // Bytes collect until they convert to a code page character. An empty result is taken as
        // unfinished up to four bytes, the longest a UTF-8 character can be, and after that it is
        // an error.
        utf8_ += static_cast<char>(b);
        const std::string cp437 = platform::utf8_to_cp437(utf8_);
        if (!cp437.empty()) {
            put_text(platform::cp437_code_point(static_cast<std::uint8_t>(cp437[0])));
            utf8_.clear();
        } else if (utf8_.size() >= 4) {
            error("text without a CP437 byte: " + printable(utf8_));
            utf8_.clear();
        }
    }
}

// Only "0", the drawing set, and "B", plain ASCII, are accepted; with another final byte both sets
// stay as they were.
void VtInterpreter::designate(char set, char final) {
    if (final != '0' && final != 'B') {
        error(std::string("ESC ") + set + " " + final);
        return;
    }
    (set == '(' ? g0_line_drawing_ : g1_line_drawing_) = final == '0';
}

void VtInterpreter::put_text(char32_t code_point) {
    auto byte = platform::cp437_from_unicode(code_point);
    if (!byte) {
        error("no CP437 byte for a character");
        return;
    }
    // The wrap waits for the next character: on 80 columns, text in column 80 leaves the cursor at
    // 81, and only the character after it moves to column 1 of the next row. On the last row that
    // is reported, and the text goes on over the same row.
    if (col_ > options_.cols) {
        // Only autowrap leaves the cursor past the last column.
        col_ = 1;
        if (row_ == options_.rows) error("text at the last cell scrolled the screen");
        else ++row_;
    }
    Shown& cell = cells_[static_cast<std::size_t>((row_ - 1) * options_.cols + (col_ - 1))];
    cell = pen_;
    cell.glyph = code_point;
    const bool low_glyph = (*byte >= 1 && *byte < 32) || *byte == 127;
    // Some terminals give the glyphs of bytes 1 to 31 and 127 two columns; written at column 10,
    // such a glyph leaves the cursor at 12. Glyphs from the PC font or a drawing set stay one
    // column wide.
    const bool wide = options_.wide_low_glyphs && low_glyph && !pen_.rendition.line_drawing;
    const int advance = wide ? 2 : 1;
    if (col_ + advance <= options_.cols) col_ += advance;
    else col_ = autowrap_ ? options_.cols + 1 : options_.cols;
}

void VtInterpreter::run_control_sequence(char final) {
    const bool is_private = !sequence_.empty() && sequence_[0] == '?';
    const std::vector<int> params = parameters_of(is_private ? std::string_view(sequence_).substr(1) : sequence_);
    // Both a parameter left empty and one not sent take the default: ESC[;5H gives -1 and 5, and
    // so goes to row 1, column 5. An explicit 0 is passed on, and the clamps below raise it to 1.
    auto param = [&](std::size_t i, int absent) { return i < params.size() && params[i] >= 0 ? params[i] : absent; };
    const std::string shown = "ESC[" + sequence_ + final;
    if (is_private && (final == 'h' || final == 'l')) {
        const bool on = final == 'h';
        switch (param(0, 0)) {
            case 25: cursor_shown_ = on; break;
            case 7: autowrap_ = on; break;
            case 12: break;  // cursor blinking (xterm's cnorm)
            case 1049:
                // There is one grid for both screens, so entering the alternate one wipes it, and
                // leaving it brings nothing back.
                if (on) clear_all();
                alternate_screen_ = on;
                break;
            default: error("unknown mode " + shown);
        }
        return;
    }
    if (is_private && final == 'c' && (param(0, 0) == 0 || param(0, 0) == 1)) return;  // the Linux console's cursor size
    if (is_private) {
        error("unknown private sequence " + shown);
        return;
    }
    switch (final) {
        case 'H':
            row_ = std::clamp(param(0, 1), 1, options_.rows);
            col_ = std::clamp(param(1, 1), 1, options_.cols);
            break;
        case 'G': col_ = std::clamp(param(0, 1), 1, options_.cols); break;
        case 'J':
            if (param(0, 0) == 2) {
                clear_all();
            } else if (param(0, 0) == 0) {  // from the cursor to the end
                // After text in the last column the cursor may stand one past it; without the
                // limit the clearing would start at the next row and miss that last cell.
                const int from_col = std::min(col_, options_.cols);
                const auto from = static_cast<std::size_t>((row_ - 1) * options_.cols + from_col - 1);
                for (std::size_t i = from; i < cells_.size(); ++i) cells_[i] = Shown{' ', pen_.fg, pen_.bg, {}};
            } else {
                error("partial clear " + shown);
            }
            break;
        case 'h':
            if (param(0, 0) != 34) error("unknown mode " + shown);  // screen's cursor visibility
            break;
        case 't':
            if (param(0, 0) == 8) ++resize_requests_;
            else if (param(0, 0) != 22 && param(0, 0) != 23) error("window operation " + shown);  // titles kept by xterm
            break;
        case 'm': select_graphic_rendition(params); break;
        default: error("unknown sequence " + shown);
    }
}

// Parameters take effect from left to right: "0;1;31" resets the pen, sets bold, then makes the
// foreground ANSI colour 1. The absent parameter of a bare ESC[m is -1 and so resets too, and a
// reset also turns the PC font off.
void VtInterpreter::select_graphic_rendition(const std::vector<int>& params) {
    for (int p : params) {
        if (p <= 0) pen_ = Shown{};
        else if (p == 1) pen_.rendition.bold = true;
        else if (p == 5) pen_.rendition.blink = true;
        else if (p == 7) pen_.rendition.reverse = true;
        else if (p == 10) pen_.rendition.line_drawing = false;
        else if (p == 11 || p == 12) pen_.rendition.line_drawing = true;  // the PC font
        else if (p >= 30 && p <= 37) pen_.fg = p - 30;
        else if (p >= 90 && p <= 97) pen_.fg = 8 + p - 90;
        else if (p >= 40 && p <= 47) pen_.bg = p - 40;
        else error("SGR " + std::to_string(p) + (p == 39 || p == 49 ? " (the terminal's default colour)" : ""));
    }
}

// Blanks take the colours of the pen but none of its bold, blink or other rendition; the cursor
// stays where it is.
void VtInterpreter::clear_all() { std::fill(cells_.begin(), cells_.end(), Shown{' ', pen_.fg, pen_.bg, {}}); }

// Gives the first difference found, cells before cursor, or an empty string when there is none.
// All columns of the screen are compared, so the terminal has to be at least as wide; rows it does
// not have are passed over.
std::string VtInterpreter::difference_from(const platform::Screen& screen) const {
    char text[160];
    for (int r = 1; r <= std::min(platform::screen_rows, options_.rows); ++r) {
        for (int c = 1; c <= platform::screen_cols; ++c) {
            platform::Cell want = screen.at(r, c);
            // A cell of the screen that holds byte 0 looks blank, and the terminal can only show
            // that as a space.
            if (want.ch == 0) want.ch = ' ';
            const platform::Cell got = at(r, c);
            if (got == want) continue;
            std::snprintf(text, sizeof text, "row %d col %d shows byte %d attribute 0x%02x; the screen has %d 0x%02x", r,
                          c, got.ch, got.attr, want.ch, want.attr);
            return text;
        }
    }
    if (screen.cursor_shown() != cursor_shown_) return cursor_shown_ ? "the cursor shows" : "the cursor is hidden";
    // The position matters only while the cursor is shown; a hidden one may stand elsewhere.
    if (screen.cursor_shown() && (screen.cursor_row() != row_ || screen.cursor_col() != col_)) {
        std::snprintf(text, sizeof text, "the cursor stands at %d,%d instead of %d,%d", row_, col_, screen.cursor_row(),
                      screen.cursor_col());
        return text;
    }
    return {};
}

}  // namespace testing_support
