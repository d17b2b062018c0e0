/*
 * Plays the receiving end of a terminal line: feed takes the bytes one at a time and a three-state
 * mode decides whether a byte is text, follows an ESC or belongs to a control sequence. Finished
 * sequences change the cursor, the attribute or the modes, and text lands in a grid of cells as
 * CP437 bytes. The mode and the half-read sequence or character live in members, so input may be
 * cut anywhere between calls. Unexpected input adds a line to the error list and interpretation
 * goes on. A test feeds first, then checks the errors and difference_from.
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

// Makes bytes readable in an error message: byte 27 is tested before the general control range so
// that it shows as ESC, and byte 7 would show as \x07.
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

// Splits at semicolons and keeps empty places as -1, so "1;;3" gives 1, -1, 3 and an empty text
// gives a single -1. from_chars leaves the value untouched when no digit is found, so such a part
// counts as absent too.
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

}  // namespace

VtInterpreter::VtInterpreter(Options options)
    : options_(options), cells_(static_cast<std::size_t>(options.rows * options.cols), platform::Cell{' ', 7}) {}

// Rows and columns count from 1 and are not checked against the grid.
platform::Cell VtInterpreter::at(int row, int col) const {
    return cells_[static_cast<std::size_t>((row - 1) * options_.cols + (col - 1))];
}

void VtInterpreter::feed(std::string_view bytes) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x18) {  // CAN: whatever sequence was begun is abandoned
            mode_ = Mode::text;
            sequence_.clear();
            utf8_.clear();
            continue;
        }
        // Both sequence states end in continue, so only plain text reaches the code below the
        // switch. An ESC that arrives within a sequence is therefore reported as a broken sequence
        // and does not begin a new one.
        switch (mode_) {
            case Mode::escape:
                if (c == '[') {
                    mode_ = Mode::control_sequence;
                } else {
                    error("ESC followed by " + printable(std::string_view(&c, 1)));
                    mode_ = Mode::text;
                }
                continue;
            case Mode::control_sequence:
                // Parameter bytes (digits, semicolon, question mark) are collected until a byte
                // from 0x40 to 0x7E ends the sequence and names its action.
                if (b >= 0x30 && b <= 0x3F) {
                    sequence_ += c;
                } else if (b >= 0x40 && b <= 0x7E) {
                    // Must run before the clear, since it reads the collected parameters from
                    // sequence_.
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
        if (b == 27) {
            if (!utf8_.empty()) error("ESC inside a UTF-8 character");
            utf8_.clear();
            mode_ = Mode::escape;
        } else if (b == 7) {
            ++bells_;
        } else if (b < 32 || b == 127) {
            error("control character " + printable(std::string_view(&c, 1)));
        } else if (b < 128) {
            put_text(b);
        } else {
            utf8_ += c;
            // Tried again after each added byte: an empty result means waiting for more, up to
            // four bytes, the longest UTF-8 character.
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
}

void VtInterpreter::put_text(char32_t code_point) {
    auto byte = platform::cp437_from_unicode(code_point);
    if (!byte) {
        error("no CP437 byte for a character");
        return;
    }
    // The wrap is delayed: with 80 columns, a character in column 80 leaves col_ at 81, and only
    // the next character moves to column 1 of the next row. A full last line thus causes no scroll
    // by itself.
    if (col_ > options_.cols) {
        // Only autowrap leaves the cursor past the last column.
        col_ = 1;
        if (row_ == options_.rows) error("text at the last cell scrolled the screen");
        else ++row_;
    }
    cells_[static_cast<std::size_t>((row_ - 1) * options_.cols + (col_ - 1))] = platform::Cell{*byte, attr_};
    const bool wide = options_.wide_low_glyphs && ((*byte >= 1 && *byte < 32) || *byte == 127);
    const int advance = wide ? 2 : 1;
    // A wide glyph in column 79 would end at 81, so it takes the same branch as a normal one in
    // column 80. Without autowrap the cursor stays in the last column.
    if (col_ + advance <= options_.cols) col_ += advance;
    else col_ = autowrap_ ? options_.cols + 1 : options_.cols;
}

void VtInterpreter::run_control_sequence(char final) {
    const bool is_private = !sequence_.empty() && sequence_[0] == '?';
    const std::vector<int> params = parameters_of(is_private ? std::string_view(sequence_).substr(1) : sequence_);
    // Missing and empty parameters both give the caller's default, while an explicit 0 is passed
    // on as 0.
    auto param = [&](std::size_t i, int absent) { return i < params.size() && params[i] >= 0 ? params[i] : absent; };
    const std::string shown = "ESC[" + sequence_ + final;
    if (is_private && (final == 'h' || final == 'l')) {
        const bool on = final == 'h';
        switch (param(0, 0)) {
            case 25: cursor_shown_ = on; break;
            case 7: autowrap_ = on; break;
            case 1049:
                // Entering the alternate screen blanks the one grid there is; leaving it changes
                // only the flag and brings no earlier cells back.
                if (on) clear_all();
                alternate_screen_ = on;
                break;
            default: error("unknown mode " + shown);
        }
        return;
    }
    if (is_private) {
        error("unknown private sequence " + shown);
        return;
    }
    switch (final) {
        case 'H':
            // The clamp turns an explicit 0 into 1 and also ends a pending wrap, because col_ can
            // no longer be past the last column.
            row_ = std::clamp(param(0, 1), 1, options_.rows);
            col_ = std::clamp(param(1, 1), 1, options_.cols);
            break;
        case 'G': col_ = std::clamp(param(0, 1), 1, options_.cols); break;
        case 'J':
            if (param(0, 0) == 2) clear_all();
            else error("partial clear " + shown);
            break;
        case 'm': select_graphic_rendition(params); break;
        default: error("unknown sequence " + shown);
    }
}

void VtInterpreter::select_graphic_rendition(const std::vector<int>& params) {
    for (int p : params) {
        // Read anew for each parameter, so that they build on each other: "0;91;44" resets, then
        // sets foreground 8 + 4 = 12, then background 1.
        const int fg = platform::foreground_of(attr_);
        const int bg = platform::background_of(attr_);
        const bool blink = platform::blinks(attr_);
        // Blink travels as bit 16 of the foreground number given to make_attribute.
        auto set = [&](int f, int b, bool bl) { attr_ = platform::make_attribute(f | (bl ? 16 : 0), b); };
        // An absent parameter is -1, so a bare ESC[m resets just as ESC[0m does.
        if (p <= 0) set(7, 0, false);
        else if (p >= 30 && p <= 37) set(dos_colour[p - 30], bg, blink);
        else if (p >= 90 && p <= 97) set(8 + dos_colour[p - 90], bg, blink);
        else if (p >= 40 && p <= 47) set(fg, dos_colour[p - 40], blink);
        else if (p == 5) set(fg, bg, true);
        else error("SGR " + std::to_string(p) + (p == 39 || p == 49 ? " (the terminal's default colour)" : ""));
    }
}

// Blanks take the current attribute, so a colour set before the clear fills the screen; the cursor
// does not move.
void VtInterpreter::clear_all() { std::fill(cells_.begin(), cells_.end(), platform::Cell{' ', attr_}); }

std::string VtInterpreter::difference_from(const platform::Screen& screen) const {
    char text[160];
    // Goes by the size of the platform screen and not by options_, so the interpreter must have at
    // least that many rows and columns.
    for (int r = 1; r <= platform::screen_rows; ++r) {
        for (int c = 1; c <= platform::screen_cols; ++c) {
            platform::Cell want = screen.at(r, c);
            if (want.ch == 0) want.ch = ' ';
            const platform::Cell got = at(r, c);
            if (got == want) continue;
            std::snprintf(text, sizeof text, "row %d col %d shows byte %d attribute 0x%02x; the screen has %d 0x%02x", r,
                          c, got.ch, got.attr, want.ch, want.attr);
            return text;
        }
    }
    if (screen.cursor_shown() != cursor_shown_) return cursor_shown_ ? "the cursor shows" : "the cursor is hidden";
    // A hidden cursor may stand anywhere, so its place is compared only while it shows.
    if (screen.cursor_shown() && (screen.cursor_row() != row_ || screen.cursor_col() != col_)) {
        std::snprintf(text, sizeof text, "the cursor stands at %d,%d instead of %d,%d", row_, col_, screen.cursor_row(),
                      screen.cursor_col());
        return text;
    }
    return {};
}

}  // namespace testing_support
