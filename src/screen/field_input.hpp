// Field input of the data-entry forms: a field descriptor says where a field stands, how long it
// is, what it accepts, how it is laid out (date, ZIP code, phone), how much must be typed, which
// code list checks it and what it is called; input_field reads one field by it, or shows a stored
// value in the field's layout.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runner/runner.hpp"

namespace shared {

enum class FieldLayout { plain = 0, date = 1, zip = 2, phone = 3 };

// A descriptor such as "101300020909.6ZIP CODE", parsed once.
struct FieldDescriptor {
    int row = 1;        // screen row (the descriptor holds row - 1)
    int col = 1;        // screen column of the first character (the descriptor holds col - 1)
    int char_class = 0;  // 0 digits, 1 and 2 text
    int list = 0;        // check list 1 to 7, 0 none
    FieldLayout layout = FieldLayout::plain;
    int length = 1;      // characters to be typed
    int minimum = 0;     // least characters that Enter accepts
    int also_at = 0;     // one more position at which Enter is accepted (0 none): "09.6" -> 9 or 5
    std::string label;   // "ZIP CODE"

    // Parses a descriptor string of at least 14 characters; throws std::invalid_argument otherwise.
    static FieldDescriptor parse(std::string_view text);
    // The descriptor with another minimum part ("02.1"), as the fields that keep a value use it.
    FieldDescriptor with_minimum(std::string_view minimum_part) const;
    // True when the minimum allows an empty field (a ".1" position).
    bool may_be_empty() const { return also_at == 1 || minimum == 0; }
};

// How input ended; all flags are cleared at the start of every input.
struct FieldResult {
    std::string value;   // 0 to length characters, no padding, no separators
    bool escape = false;
    bool back = false;   // Backspace in the first position
    bool page = false;   // Ctrl-P, where allowed
    // Ctrl-P ended a typed value that Enter accepts (page is set with it): the caller takes the
    // value as after Enter, then ends the page. With nothing typed, page alone is set.
    bool page_entered = false;
    bool help = false;   // "?" asked for a code list
    bool tab = false;    // edit form: TAB ended the field
    // Edit form: Delete (or Ctrl-D) emptied a field that may be empty; tab is set with it, as the
    // next field follows as after TAB.
    bool emptied = false;
};

struct FieldOptions {
    bool allow_page = false;  // Ctrl-P ends the page
    int table_count = 0;      // the count of the code table for list 7
    // A numeric field whose whole value may be 0: the two-digit year of a group date, where "00"
    // is the year 2000, or the digits of a record number after the first, typed before the field
    // (other numeric fields refuse a value of 0).
    bool zero_allowed = false;
    // The edit form of inquiry/edit: ENTER or TAB with nothing typed keeps the value, Delete or
    // Ctrl-D empties a field that may be empty, a full field waits for ENTER, TAB or ESC, and Esc
    // restores the value from before the edit.
    bool edit_form = false;
    // The character typed before the field that belongs to its text (the first letter of a last
    // name that starts the search of inquiry/edit): the field's first letter follows it as the
    // letters of one name follow each other.
    char typed_before = '\0';
    // Called once, when the first character is taken into the field (a field that clears
    // other values on the screen as soon as something new is typed).
    std::function<void()> on_first_character;
};

// What field input keeps for the whole run of a program.
struct FieldInputState {
    std::string default_area_code;   // the area code of the last phone typed, offered in the next
    bool message_shown = false;      // an invalid-entry message stands on row 25
    // The hint line of the page, redrawn on row 25 after a message where Ctrl-P is allowed (and in
    // the edit form). Its text stands from column 1 (leading blanks give the column); key names
    // in brackets ("[ESC]") and words beginning "CTRL-" show in the highlight colour.
    std::string page_hint;
    // The page's hint stands on every field, Ctrl-P or not (page 1 of member entry), so it is
    // redrawn after every message.
    bool hint_on_every_field = false;
};

// Reads one field at its place; old_value is restored on a help request (and in the edit form).
FieldResult input_field(Session& s, FieldInputState& state, const FieldDescriptor& field,
                        std::string_view old_value, const FieldOptions& options = {});

// The display-only call: shows value at the field's place in the field's layout (nothing for an
// empty value, all blanks, all "0" or all "?").
void show_field(Session& s, const FieldDescriptor& field, std::string_view value);

// The field's empty mask ("_", "__/__/__", "_____-____", "___) ___-____"), and the same at its
// place.
std::string field_mask(const FieldDescriptor& field);
void show_field_mask(Session& s, const FieldDescriptor& field);

// Row 25 cleared and the hint written on it (see FieldInputState::page_hint) in the hint colours.
void show_hint_line(Session& s, std::string_view hint);
// The invalid-entry message of a field: the bell and "INVALID " + label + "- PLEASE RE-ENTER"
// centred on row 25 between blinking stars; it stays until the next key input_field reads.
void show_invalid_entry(Session& s, FieldInputState& state, std::string_view label);

}  // namespace shared
