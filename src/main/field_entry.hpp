// The main program's field entry: one fixed-length field typed character by character over its
// underscores.
#pragma once

#include <string>
#include <string_view>

#include "runner/runner.hpp"

namespace main_program {

struct EntryField {
    int row = 1;
    int col = 1;
    int maximum = 1;       // input ends by itself after this many characters
    int minimum = 0;       // characters needed before Enter ends a non-empty input
    bool text = true;      // false: digits only
    bool masked = false;   // typed characters show as blanks (passwords)
    bool wipe = false;     // the first typed character redraws the rest as underscores
    bool name_characters = false;  // letters and digits only (a text that becomes part of file names)
    // An answer of one of these letters ("YN" for a [Y/N] question), typed in either case and
    // taken as the capital; empty: any character.
    std::string_view letters = {};
    bool month = false;            // two digits, a month 01 to 12
};

struct EntryResult {
    std::string text;
    bool escape = false;   // the user pressed Esc
    bool deleted = false;  // the user pressed Delete in a 15-character field
};

// Reads one field at (row, col) in the current colour.
EntryResult enter_field(shared::Session& s, const EntryField& field);

// Shows value (cut with trim_field) at the field position in the data colour of the main forms.
void show_field(shared::Session& s, const EntryField& field, std::string_view value);

}  // namespace main_program
