#include "platform/frame_encoder.hpp"

#include "platform/cp437.hpp"

namespace platform {

namespace {

// Unchanged cells between two changed runs that are cheaper to send again than to jump over.
constexpr int merge_gap = 3;

// ANSI colour index of a DOS colour 0-7: red and blue swap places.
constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Glyphs that some fonts draw two cells wide (arrows, card suits and the like): the cursor is
// placed explicitly after them, so the rest of the row never shifts.
bool may_show_wide(std::uint8_t ch) { return (ch >= 1 && ch < 32) || ch == 127; }

void append_number(std::string& out, int n) { out += std::to_string(n); }

// How bright a DOS colour looks (the VGA palette, weighted as the eye sees red, green, blue):
// on a terminal without colours the brighter of foreground and background is the ink.
int brightness(int colour) {
    const int bright = colour >= 8 ? 1 : 0;
    auto level = [&](int bit) { return ((colour & bit) ? 2 : 0) + bright; };
    return 30 * level(4) + 59 * level(2) + 11 * level(1);
}

// Text in its own background colour cannot be read on a colour screen either (a password typed,
// a shadow): without colours it stays unseen.
bool hidden_without_colours(Attribute attr) {
    return foreground_of(attr) < 8 && foreground_of(attr) == background_of(attr);
}

}  // namespace

FrameEncoder::FrameEncoder(TerminalProfile profile) : profile_(std::move(profile)) {}

void FrameEncoder::set_terminal_rows(int rows) {
    rows_ = rows >= screen_rows ? screen_rows : folded_rows;
    valid_ = false;
}

std::string FrameEncoder::enter_sequence() const {
    std::string out = profile_.enter_screen + profile_.autowrap_off;
    if (profile_.glyphs == GlyphSet::line_drawing) out += profile_.enable_line_drawing;
    return out;
}

std::string FrameEncoder::restore_sequence() const {
    std::string out = "\x18\x1b[0m";
    if (profile_.glyphs == GlyphSet::line_drawing) out += profile_.end_line_drawing;
    out += profile_.show_cursor + profile_.autowrap_on;
    // Without an alternate screen the last frame would stay under the shell's prompt.
    out += profile_.enter_screen.empty() ? profile_.clear_screen : profile_.leave_screen;
    return out;
}

std::string FrameEncoder::attribute_sequence(Attribute attr) const {
    const int fg = foreground_of(attr);
    const int bg = background_of(attr);
    std::string out = "\x1b[0";
    if (profile_.colours == 0) {
        const bool reverse = brightness(bg) > brightness(fg);
        if (fg >= 8 && !reverse) out += ";1";
        if (blinks(attr)) out += ";5";
        if (reverse) out += ";7";
        return out + "m";
    }
    out += ';';
    if (fg >= 8 && profile_.colours < 16) out += "1;";
    append_number(out, fg < 8 ? 30 + ansi_colour[fg] : (profile_.colours < 16 ? 30 : 90) + ansi_colour[fg - 8]);
    out += ';';
    append_number(out, 40 + ansi_colour[bg]);
    out += blinks(attr) ? ";5m" : "m";
    return out;
}

void FrameEncoder::move_to(std::string& out, int row, int col) {
    if (term_.row == row && term_.col == col) return;
    out += "\x1b[";
    if (term_.row != row || !profile_.column_moves) {
        append_number(out, row);
        out += ';';
        append_number(out, col);
        out += 'H';
    } else {
        append_number(out, col);
        out += 'G';
    }
    term_.row = row;
    term_.col = col;
}

void FrameEncoder::set_line_drawing(std::string& out, bool on) {
    if (term_.line_drawing == on) return;
    out += on ? profile_.start_line_drawing : profile_.end_line_drawing;
    term_.line_drawing = on;
}

void FrameEncoder::write_cell(std::string& out, int row, int col, Cell cell) {
    move_to(out, row, col);
    if (term_.attr != cell.attr) {
        out += attribute_sequence(cell.attr);
        term_.attr = cell.attr;
        if (profile_.attributes_end_line_drawing) term_.line_drawing = false;
    }
    const std::uint8_t byte = profile_.colours == 0 && hidden_without_colours(cell.attr) ? ' ' : cell.ch;
    switch (profile_.glyphs) {
        case GlyphSet::unicode: out += cp437_glyph(byte); break;
        case GlyphSet::line_drawing:
            // A blank is a blank in either set: it needs no switch.
            if (is_blank_cell(byte)) {
                out += ' ';
            } else if (const char drawn = profile_.line_drawing_byte(cp437_line_drawing(byte))) {
                set_line_drawing(out, true);
                out += drawn;
            } else {
                set_line_drawing(out, false);
                out += cp437_ascii(byte);
            }
            break;
        case GlyphSet::ascii: out += cp437_ascii(byte); break;
    }
    // Autowrap is off: after the last column the cursor stays put, which the count cannot follow.
    const bool wide = profile_.glyphs == GlyphSet::unicode && may_show_wide(byte);
    term_.col = (col == screen_cols || wide) ? 0 : col + 1;
}

void FrameEncoder::write_run(std::string& out, const Screen& next, int row, int first, int last) {
    for (int col = first; col <= last; ++col) write_cell(out, row, col, next.at(row, col));
}

void FrameEncoder::redraw_all(std::string& out, const Screen& next) {
    // The state of a terminal that shows an unknown picture: assume the worst of everything.
    term_ = TerminalState{};
    if (!profile_.hide_cursor.empty()) {
        out += profile_.hide_cursor;
        term_.cursor_shown = false;
    }
    if (profile_.glyphs == GlyphSet::line_drawing) out += profile_.end_line_drawing;
    out += attribute_sequence(make_attribute(7, 0));
    out += "\x1b[2J";
    term_.attr = make_attribute(7, 0);
    for (int row = 1; row <= rows_; ++row) write_run(out, next, row, 1, screen_cols);
}

void FrameEncoder::send_changed_runs(std::string& out, const Screen& next) {
    for (int row = 1; row <= rows_; ++row) {
        int col = 1;
        while (col <= screen_cols) {
            if (next.at(row, col) == shown_.at(row, col)) {
                ++col;
                continue;
            }
            // A run of changes, taking in short stretches of unchanged cells between them.
            int last = col;
            for (int probe = col + 1; probe <= screen_cols && probe <= last + merge_gap + 1; ++probe)
                if (next.at(row, probe) != shown_.at(row, probe)) last = probe;
            if (term_.cursor_shown && !profile_.hide_cursor.empty()) {
                out += profile_.hide_cursor;  // no cursor flitting across the screen while it is drawn
                term_.cursor_shown = false;
            }
            write_run(out, next, row, col, last);
            col = last + 1;
        }
    }
}

void FrameEncoder::show_cursor_as(std::string& out, const Screen& next) {
    if (next.cursor_shown()) {
        move_to(out, next.cursor_row(), next.cursor_col());
        if (!term_.cursor_shown) out += profile_.show_cursor;
        term_.cursor_shown = true;
    } else if (profile_.hide_cursor.empty()) {
        // A cursor that cannot be hidden waits in the last corner, not after the last cell drawn.
        move_to(out, rows_, screen_cols);
    } else if (term_.cursor_shown) {
        out += profile_.hide_cursor;
        term_.cursor_shown = false;
    }
}

std::string FrameEncoder::encode(const Screen& next) {
    std::string out;
    const bool cells_unchanged = valid_ && &next == last_screen_ && next.changes() == last_changes_;
    if (!cells_unchanged) {
        auto draw = [&](const Screen& picture) {
            if (!valid_) redraw_all(out, picture);
            else send_changed_runs(out, picture);
            shown_ = picture;
        };
        // On 24 rows the terminal shows the folded picture, and the frames go by that.
        if (rows_ < screen_rows) draw(folded(next, fold_of(next)));
        else draw(next);
    }
    show_cursor_as(out, shown_);
    last_screen_ = &next;
    last_changes_ = next.changes();
    valid_ = true;
    return out;
}

}  // namespace platform
