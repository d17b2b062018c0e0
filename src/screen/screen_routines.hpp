// Cell output and the small screen routines every program shares. Colours are named as
// (scheme, role) of the colour table in the common block.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/screen.hpp"
#include "runner/runner.hpp"

namespace shared {

using platform::Attribute;

// Light grey on black, used for shadows; 0 on a monochrome display.
Attribute shadow_attribute(const Session& s);

// Characters of text into consecutive cells from (row, col), wrapping at column 80; the cursor
// does not move.
void write_cells(Session& s, int row, int col, std::string_view text, Attribute attr);
// One piece of a line of text with key names: its text, in the key colour when `key`.
struct TextPart {
    std::string_view text;
    bool key = false;
};
// Writes the parts one after another from (row, col), without moving the cursor.
void write_parts(Session& s, int row, int col, std::initializer_list<TextPart> parts, Attribute normal, Attribute key);
// count cells from (row, col) get attr; their characters stay.
void set_attribute(Session& s, int row, int col, Attribute attr, int count);
// Writes text at the cursor: letters and digits in role 3 of the scheme, the rest in role 1;
// the current colour is role 1 afterwards.
void choice_text(Session& s, std::string_view text, int scheme);
// Blanks the screen in colour 8 on 8, then rows first to last in fg on bg; the whole screen is
// the print area, fg on bg the colour, the cursor at the start of the band.
void clear_rows(Session& s, int first, int last, int fg, int bg);
// A double-line frame with blanks inside and a shadow right of it and below it.
void draw_box(Session& s, int top, int bottom, int left, int right);

// Like clear_rows, and row 25 blank in colour 8 on 8 too.
void clear_form(Session& s, int fg, int bg, int top, int bottom);
// Writes text at the cursor: capitals and digits in the highlight colour (role 3), the rest in
// role 1 (role 5 with scheme 5); the foreground is role 1 afterwards.
void print_highlighted(Session& s, std::string_view text, int scheme);
// Writes text into the cells from (row, col) in attr without moving the cursor.
void fast_print(Session& s, std::string_view text, int row, int col, Attribute attr);
// Writes text at the cursor through fast_print with the colouring of print_highlighted on the
// data-entry background, then puts the cursor after it. On row 25 of a monochrome display the
// whole text is black on white.
void print_prompt(Session& s, std::string_view text, int scheme);

// Prints text at (row, col) in fg on bg and leaves that colour current.
void print_at(Session& s, int row, int col, std::string_view text, int fg, int bg);

// A line the user must see before anything goes on (an action cut short, a failure): beeps,
// shows it on row 24 and "[ENTER] to continue" on row 25 in the menu's colours, waits for Enter
// and clears both rows.
void tell_until_enter(Session& s, std::string_view line);

}  // namespace shared
