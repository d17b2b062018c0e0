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

}  // namespace

std::string FrameEncoder::enter_sequence() { return "\x1b[?1049h\x1b[?7l"; }

std::string FrameEncoder::restore_sequence() { return "\x18\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l"; }

std::string FrameEncoder::attribute_sequence(Attribute attr) {
    const int fg = foreground_of(attr);
    std::string out = "\x1b[0;";
    append_number(out, fg >= 8 ? 90 + ansi_colour[fg - 8] : 30 + ansi_colour[fg]);
    out += ';';
    append_number(out, 40 + ansi_colour[background_of(attr)]);
    out += blinks(attr) ? ";5m" : "m";
    return out;
}

void FrameEncoder::move_to(std::string& out, int row, int col) {
    if (term_.row == row && term_.col == col) return;
    out += "\x1b[";
    if (term_.row != row) {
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

void FrameEncoder::write_cell(std::string& out, int row, int col, Cell cell) {
    move_to(out, row, col);
    if (term_.attr != cell.attr) {
        out += attribute_sequence(cell.attr);
        term_.attr = cell.attr;
    }
    out += cp437_glyph(cell.ch);
    // Autowrap is off: after the last column the cursor stays put, which the count cannot follow.
    term_.col = (col == screen_cols || may_show_wide(cell.ch)) ? 0 : col + 1;
}

void FrameEncoder::write_run(std::string& out, const Screen& next, int row, int first, int last) {
    for (int col = first; col <= last; ++col) write_cell(out, row, col, next.at(row, col));
}

void FrameEncoder::redraw_all(std::string& out, const Screen& next) {
    // The state of a terminal that shows an unknown picture: assume the worst of everything.
    term_ = TerminalState{};
    out += "\x1b[?25l";
    term_.cursor_shown = false;
    out += attribute_sequence(make_attribute(7, 0));
    out += "\x1b[2J";
    term_.attr = make_attribute(7, 0);
    for (int row = 1; row <= screen_rows; ++row) write_run(out, next, row, 1, screen_cols);
}

void FrameEncoder::send_changed_runs(std::string& out, const Screen& next) {
    for (int row = 1; row <= screen_rows; ++row) {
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
            if (term_.cursor_shown) {
                out += "\x1b[?25l";  // no cursor flitting across the screen while it is drawn
                term_.cursor_shown = false;
            }
            write_run(out, next, row, col, last);
            col = last + 1;
        }
    }
}

std::string FrameEncoder::encode(const Screen& next) {
    std::string out;
    const bool cells_unchanged = valid_ && &next == last_screen_ && next.changes() == last_changes_;
    if (!valid_) redraw_all(out, next);
    else if (!cells_unchanged) send_changed_runs(out, next);
    if (next.cursor_shown()) {
        move_to(out, next.cursor_row(), next.cursor_col());
        if (!term_.cursor_shown) out += "\x1b[?25h";
    } else if (term_.cursor_shown) {
        out += "\x1b[?25l";
    }
    term_.cursor_shown = next.cursor_shown();
    if (!cells_unchanged) shown_ = next;
    last_screen_ = &next;
    last_changes_ = next.changes();
    valid_ = true;
    return out;
}

}  // namespace platform
