// What the pages of member entry share: the run of the program, how a field is asked and how
// it ended, the colours of the forms and the hint row, and the help request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/field_input.hpp"
#include "shared/index_files.hpp"
#include "shared/person_files.hpp"
#include "shared/record_layout.hpp"
#include "shared/runner.hpp"
#include "shared/system_file.hpp"
#include "shared/visit_files.hpp"

namespace member_entry {

// The files a save writes, opened on the first save and kept open until the program leaves.
struct SaveFiles {
    shared::PersonFiles persons;
    shared::VisitFiles visits;
    shared::IndexFiles index;
    shared::SystemFile system;
};

// One run of krvinp: the session, the person being entered (in the common block) and what
// the field input keeps for the run.
struct EntryRun {
    shared::Session& s;
    shared::MemberEntryWork& work;
    shared::FieldInputState input;
    std::string user_date_label;
    std::string user_field_label;
    std::optional<SaveFiles> files;

    explicit EntryRun(shared::Session& session) : s(session), work(session.block.member_entry) {}
};

// How a field (or a group of fields) ended, for the page that asks them.
enum class Move {
    next,      // go on with the next field
    back,      // Backspace in the first position: the previous field
    again,     // ask the same field again
    end_page,  // Ctrl-P, or an early end of the page
    escape,    // Esc
};

// How a page ended.
enum class PageEnd {
    done,     // the page is complete (or ended early)
    discard,  // Esc: the person is given up, an empty form follows
    leave,    // Esc on the first field of the form: back to the master menu
    back,     // Esc on the first field of the potential-member page: page 2 again
};

// The move a field result asks for, when it asks for one (Esc, Backspace at the start, Ctrl-P).
std::optional<Move> move_of(const shared::FieldResult& r);

// Asks the field of descriptor text `descriptor` (or of a descriptor already parsed).
shared::FieldResult ask(EntryRun& run, std::string_view descriptor, std::string_view old_value = "",
                        bool allow_page = false, int table_count = 0);
shared::FieldResult ask(EntryRun& run, const shared::FieldDescriptor& field, std::string_view old_value = "",
                        bool allow_page = false, int table_count = 0);
// The descriptor of a field at (row, col) of the screen: the two-digit row and column (each less
// one) in front of the rest of the descriptor.
std::string descriptor_at(int row, int col, std::string_view rest);

// A field that keeps a previous value: with `kept` not empty the minimum of the descriptor
// becomes `kept_minimum`, and Enter on the empty field reprints `kept` and takes it. The value
// taken is put in `value` when the move is Move::next.
Move ask_kept(EntryRun& run, std::string_view descriptor, std::string_view kept_minimum, const std::string& kept,
              bool allow_page, std::string& value);
// The same for a ZIP code (nine digits, the last four "0000" for a five-digit code): a kept one
// is reprinted with all nine digits; a typed one has five digits or nine, also when a value is
// kept.
Move ask_kept_zip(EntryRun& run, std::string_view descriptor, const std::string& kept, bool allow_page,
                  std::string& value);

// Shows a value in the field's layout (the display-only call) and its empty mask.
void show_value(EntryRun& run, std::string_view descriptor, std::string_view value);
void show_mask(EntryRun& run, std::string_view descriptor);

// The count of code table `letter` in the block's code counts.
int code_count(const EntryRun& run, char letter);

// Colours of the data-entry forms (scheme 5) as attributes.
platform::Attribute normal_colour(const EntryRun& run);
platform::Attribute line_colour(const EntryRun& run);
platform::Attribute input_colour(const EntryRun& run);
platform::Attribute highlight_colour(const EntryRun& run);
// The hint row (25) and the message rows: role `r` of scheme 1 on black on a colour display,
// black on white on a monochrome one.
platform::Attribute hint_colour(const EntryRun& run, int r);
// Messages on rows 24 and 25: the message colour (scheme 5, role 4) and the highlight colour
// (role 3) on black; black on white on a monochrome display.
platform::Attribute message_colour(const EntryRun& run);
platform::Attribute message_highlight(const EntryRun& run);

// Writes text at (row, col) in the normal colour of the forms.
void put_text(EntryRun& run, int row, int col, std::string_view text);
// A row of 80 line characters in the line colour.
void put_line(EntryRun& run, int row, char line);
// Blanks row 24 or 25: black, or white on a monochrome display.
void clear_row(EntryRun& run, int row);
// Writes the hint line of a page on row 25 (its text from column 1, key names in the highlight
// colour) and keeps it for the field input, which writes it again after a message.
void show_page_hint(EntryRun& run, std::string hint);
// Shows the invalid-entry message of a field whose value the page refuses after input.
void refuse_entry(EntryRun& run, std::string_view label);
// Waits until the key `wanted` is pressed; other keys are ignored.
void wait_for_key(EntryRun& run, std::uint8_t wanted);

// Row 1 of page 2 and the potential-member page: the record number and the person's name.
void draw_name_row(EntryRun& run);

// Hands the field over to the help viewer, which shows the code list of `label` and starts
// krvinp again, to resume where `resume` says (entry: the slot within a repeated field).
[[noreturn]] void request_help(EntryRun& run, std::string_view label, shared::ExactDecimal resume, int entry);

// The text of a working field without its padding.
std::string trimmed(std::string_view record, shared::Field f);

}  // namespace member_entry
