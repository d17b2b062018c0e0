/*
 * Puts text, boxes, cleared bands and messages on the session's screen, with colours given by the
 * caller or looked up by scheme and role. Some routines write cells at a given position and leave
 * the cursor alone; others print at the cursor in the current colour, so they depend on an earlier
 * locate and leave cursor and colour changed for the next print. print_prompt does both, and
 * tell_until_enter is the one that waits for a key.
 */
#include "screen/screen_routines.hpp"

namespace shared {

using platform::make_attribute;

namespace {
// Only plain ASCII counts; accented capitals are treated like lower-case letters.
bool capital_or_digit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

Attribute shadow_attribute(const Session& s) { return s.block.is_mono() ? 0 : 7; }

void write_cells(Session& s, int row, int col, std::string_view text, Attribute attr) {
    s.screen().write_cells(row, col, text, attr);
}

void set_attribute(Session& s, int row, int col, Attribute attr, int count) {
    s.screen().set_attributes(row, col, attr, count);
}

// Lower-case letters stay in the normal colour, so of "Add" just the A stands out. The background
// is whatever was current before the call.
void choice_text(Session& s, std::string_view text, int scheme) {
    auto& screen = s.screen();
    const auto& c = s.block.colours;
    for (char ch : text) {
        screen.set_foreground(capital_or_digit(ch) ? c(scheme, role::highlight) : c(scheme, role::normal));
        screen.print(std::string_view(&ch, 1));
    }
    screen.set_foreground(c(scheme, role::normal));
}

void clear_rows(Session& s, int first, int last, int fg, int bg) {
    auto& screen = s.screen();
    screen.reset_print_area();
    // The whole screen is filled before the band; the other way round the band would be wiped.
    screen.fill_rows(1, platform::screen_rows, make_attribute(8, 8));
    screen.fill_rows(first, last, make_attribute(fg, bg));
    screen.set_colour(fg, bg);
    screen.locate(first, 1);
}

void draw_box(Session& s, int top, int bottom, int left, int right) {
    auto& screen = s.screen();
    const Attribute frame = s.block.colours.on(scheme::forms, role::lines, role::background);
    // right must be greater than left, as a negative width would become an enormous string length.
    const int width = right - left - 1;
    screen.write_cells(top, left, "\xC9" + std::string(width, '\xCD') + "\xBB", frame);
    for (int r = top + 1; r < bottom; ++r)
        screen.write_cells(r, left, "\xBA" + std::string(width, ' ') + "\xBA", frame);
    screen.write_cells(bottom, left, "\xC8" + std::string(width, '\xCD') + "\xBC", frame);
    const Attribute shadow = shadow_attribute(s);
    // Nothing limits these two columns to column 80, so the box should end by column 78.
    for (int r = top + 1; r <= bottom; ++r) screen.set_attributes(r, right + 1, shadow, 2);
    // The strip runs from left + 1 to right + 2, ending level with the side shadow: a box from 10
    // to 30 gets 22 cells, 11 to 32. The limit of 24 keeps it off row 25.
    if (bottom < 24) screen.write_cells(bottom + 1, left + 1, std::string(right + 2 - left, '\xB0'), shadow);
}

void clear_form(Session& s, int fg, int bg, int top, int bottom) {
    clear_rows(s, top, bottom, fg, bg);
    // This follows clear_rows so that row 25 is blanked even when the band includes it.
    s.screen().fill_rows(25, 25, make_attribute(8, 8));
    s.screen().locate(top, 1);
}

void print_highlighted(Session& s, std::string_view text, int scheme) {
    auto& screen = s.screen();
    const auto& c = s.block.colours;
    // In the entry scheme this differs from the colour left current at the end, so text printed
    // next does not continue in the colour of this one.
    const int other = c(scheme, scheme == scheme::entry ? role::data : role::normal);
    for (char ch : text) {
        screen.set_foreground(capital_or_digit(ch) ? c(scheme, role::highlight) : other);
        screen.print(std::string_view(&ch, 1));
    }
    screen.set_foreground(c(scheme, role::normal));
}

void fast_print(Session& s, std::string_view text, int row, int col, Attribute attr) {
    s.screen().write_cells(row, col, text, attr);
}

void print_prompt(Session& s, std::string_view text, int scheme) {
    auto& screen = s.screen();
    const auto& c = s.block.colours;
    // The position is read once and counted on here, because fast_print does not move the cursor.
    // Six characters from column 10 leave it at column 16.
    const int row = screen.cursor_row();
    int col = screen.cursor_col();
    const bool mono_bottom = row == 25 && s.block.is_mono();
    const int other = c(scheme, scheme == scheme::entry ? role::data : role::normal);
    // The background comes from the entry scheme even when the letters use another one.
    const int background = c(scheme::entry, role::background);
    for (char ch : text) {
        Attribute attr = mono_bottom ? Attribute{112}
                                     : make_attribute(capital_or_digit(ch) ? c(scheme, role::highlight) : other, background);
        fast_print(s, std::string_view(&ch, 1), row, col++, attr);
    }
    screen.locate(row, col);
}

void print_at(Session& s, int row, int col, std::string_view text, int fg, int bg) {
    auto& screen = s.screen();
    screen.locate(row, col);
    screen.set_colour(fg, bg);
    screen.print(text);
}

void tell_until_enter(Session& s, std::string_view line) {
    auto& screen = s.screen();
    const auto& c = s.block.colours;
    s.console.beep();
    screen.write_cells(24, 1, std::string(80, ' '), c(scheme::menu, role::normal));
    // 78 characters from column 2 end in column 79; anything longer is cut.
    screen.write_cells(24, 2, line.substr(0, 78), c(scheme::menu, role::normal));
    screen.write_cells(25, 2, "[ENTER] ", c(scheme::menu, role::highlight));
    screen.write_cells(25, 10, "to continue", c(scheme::menu, role::normal));
    s.console.present();
    // Other keys are read and dropped.
    while (!s.console.read_key().is(platform::enter)) {
    }
    // The rows are blanked, not restored, so a caller that had something there must draw it again.
    screen.write_cells(24, 1, std::string(80, ' '), c(scheme::menu, role::normal));
    screen.write_cells(25, 1, std::string(80, ' '), c(scheme::menu, role::normal));
}

// Each part starts where the one before ended: parts of 7 and 12 characters from column 2 start in
// columns 2 and 9. Blanks between them must be part of the texts.
void write_parts(Session& s, int row, int col, std::initializer_list<TextPart> parts, Attribute normal, Attribute key) {
    for (const TextPart& part : parts) {
        s.screen().write_cells(row, col, part.text, part.key ? key : normal);
        col += static_cast<int>(part.text.size());
    }
}

}  // namespace shared
