// The form layer of the data-entry programs (krvinp, krvedi, krvved, krvmnt, krvatt): the run of
// a form, the colours of the forms and of their bottom rows, one field asked and how it ended,
// the hand-over to the help viewer, and a form page as a table of rows. The rows of a page say
// once where each field stands, what it is called, where its value is stored and how it is
// taken; the same rows draw the labels and masks, ask the fields in order with next and back,
// show the page display-only and find a field by its edit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/field_input.hpp"
#include "records/record_layout.hpp"
#include "runner/runner.hpp"
#include "screen/screen_routines.hpp"

namespace shared {

// One run of a form program: the session and what field input keeps for the run.
struct FormRun {
    Session& s;
    FieldInputState input;
    FieldResult last_field;  // how the last field asked through a page's rows ended (TAB, Delete)

    explicit FormRun(Session& session) : s(session) {}
};

// How a field (or a group of fields) ended, for the page that asks them.
enum class Move {
    next,      // go on with the next field
    back,      // Backspace in the first position: the previous field
    again,     // ask the same field again
    end_page,  // Ctrl-P, or an early end of the page
    escape,    // Esc
};

// ---- One field ---------------------------------------------------------------------------------

// The move a field result asks for, when it asks for one: Esc, Backspace at the start, or Ctrl-P
// with nothing typed (a typed value ended by Ctrl-P is taken first, as Enter takes it).
std::optional<Move> move_of(const FieldResult& r);

// Asks one field by its descriptor (text or parsed); old_value comes back on a help request.
FieldResult ask(FormRun& run, const FieldDescriptor& field, std::string_view old_value = "", bool allow_page = false,
                int table_count = 0);
FieldResult ask(FormRun& run, std::string_view descriptor, std::string_view old_value = "", bool allow_page = false,
                int table_count = 0);
// The descriptor text of a field at (row, col): the two-digit row and column (each less one) in
// front of the rest of the descriptor ("0.700201.1TALENT CODE").
std::string descriptor_at(int row, int col, std::string_view rest);

// A field that keeps a previous value: with `kept` not empty the descriptor's minimum becomes
// `kept_minimum`, and Enter on the empty field reprints `kept` and takes it. The value taken is
// put in `value` when the move is Move::next, or Move::end_page after a typed value (Ctrl-P).
Move ask_kept(FormRun& run, const FieldDescriptor& field, std::string_view kept_minimum, const std::string& kept,
              bool allow_page, std::string& value);
// The same for a nine-digit ZIP code (the last four "0000" for a five-digit one): a kept one is
// reprinted whole; a typed one has five digits or nine, else it is refused (Move::again).
Move ask_kept_zip(FormRun& run, const FieldDescriptor& field, const std::string& kept, bool allow_page,
                  std::string& value);

// Enter on a field that keeps a value: an empty `value` takes `kept` (when there is one), reprinted.
void take_kept_value(FormRun& run, const FieldDescriptor& field, const std::string& kept, std::string& value);
// Enter on a ZIP field: an empty `value` takes `kept` (reprinted whole), a typed one of five or nine
// digits is padded to nine; false (the invalid-entry message, the mask again) for any other.
bool take_zip_value(FormRun& run, const FieldDescriptor& field, const std::string& kept, std::string& value);

// The display-only call: value shown in the field's layout (nothing for an empty value).
void show_value(FormRun& run, const FieldDescriptor& field, std::string_view value);
// The field's empty mask at its place.
void show_mask(FormRun& run, const FieldDescriptor& field);
// The invalid-entry message of a field whose value the page refuses after input.
void refuse_entry(FormRun& run, std::string_view label);

// The count of code table `letter` (A to K) in the block's code counts.
int code_count(const FormRun& run, char letter);

// ---- Colours and the rows around the form -------------------------------------------------------

// Colours of the data-entry forms (scheme 5) as attributes: labels, lines, values, highlight.
platform::Attribute normal_colour(const FormRun& run);
platform::Attribute line_colour(const FormRun& run);
platform::Attribute input_colour(const FormRun& run);
platform::Attribute highlight_colour(const FormRun& run);
// Role `r` of scheme 1 on black (black on white on a monochrome display): the hint row's colours.
platform::Attribute hint_colour(const FormRun& run, int r);
// The message colour of rows 24 and 25 (scheme 5 role 4 on black) and its highlight (role 3 on
// black); black on white on a monochrome display.
platform::Attribute message_colour(const FormRun& run);
platform::Attribute message_highlight(const FormRun& run);

// Writes text at (row, col) in the normal colour of the forms.
void put_text(FormRun& run, int row, int col, std::string_view text);
// A row of 80 line characters in the line colour.
void put_line(FormRun& run, int row, char line);
// Blanks row 24 or 25: black, or white on a monochrome display.
void clear_row(FormRun& run, int row);

// Clears `row` (24 or 25) and writes the parts one after another from `col`, in the message
// colour, key names ({"[ENTER] ", true}) in its highlight.
void show_message(FormRun& run, int row, int col, std::initializer_list<TextPart> parts);
// The same, centred in the row ahead of column 20 as the error report of a program places it.
void show_error_report(FormRun& run, int row, std::string_view text);

// Writes the hint line of a page on row 25 (from column 1, key names in the highlight colour)
// and keeps it for field input, which writes it again after a message: where Ctrl-P is allowed,
// or on every field when `every_field`.
void show_page_hint(FormRun& run, std::string hint, bool every_field = false);
// Waits until the key `wanted` is pressed; other keys are ignored.
void wait_for_key(FormRun& run, std::uint8_t wanted);

// The text of a record field without its trailing blanks and zero bytes.
std::string trimmed(std::string_view record, Field f);

// ---- The help viewer ---------------------------------------------------------------------------

// Hands the field over to the help viewer, which shows the code list of `topic` (the field's
// label) and starts `return_program` again; `resume` and `entry` (the slot of a repeated field)
// say where that program resumes (screen/help_handover.hpp). The default area code goes with it.
[[noreturn]] void request_help(FormRun& run, std::string_view return_program, std::string_view topic,
                               ExactDecimal resume, int entry);

// ---- A page as a table of rows -----------------------------------------------------------------

// How a row takes its typed value before it is stored.
enum class RowKind {
    plain,     // stored as typed
    kept,      // Enter on the empty field takes the kept value, reprinted
    kept_zip,  // a ZIP code that keeps a value: five digits or nine, padded with "0000"
    code,      // a code of a code table: empty stays empty, else two digits, reprinted
    date,      // "?" for the digits not typed
    yes_no,    // empty becomes `empty_value`, reprinted
    number,    // zero-padded to the field's length, reprinted
    letters,   // a one-letter code whose list ("?") shows on row 25
};

struct FormPage;
struct FormRow;

// What a row's special rule makes of the value it was given.
enum class RowStep {
    next,       // store the value and go on
    again,      // ask the row again (the rule told the user why, or showed the mask)
    end_page,   // store the value and end the page
};

// The hooks of a row's special rules: whether it is asked now (a row not asked holds its fresh
// value), and a rule that may change the value, refuse it or end the page.
using RowAsked = bool (*)(const FormPage& page, const FormRow& row);
using RowRule = RowStep (*)(FormPage& page, const FormRow& row, std::string& value);

struct FormRow {
    FieldDescriptor field;             // where the field stands, what it takes, its label
    std::optional<FieldDescriptor> edit_field;  // another descriptor where the edit form asks it
    std::string label;                 // the text in front of the field
    int label_col = 0;                 // where the label starts; 0: just before the field
    // The text in front of the field on inquiry/edit's screen, with the edit code that opens it
    // (" 1 status code: "; empty: the label), and where it starts (0: just before the field).
    std::string edit_label;
    int edit_label_col = 0;
    int record = 0;                    // the record of FormPage::records the value is stored in
    Field stored{};                    // and its place there
    RowKind kind = RowKind::plain;
    int edit_code = 0;                 // the code that opens the field for editing (0 none)
    bool allow_page = true;            // Ctrl-P ends the page here
    bool zero_allowed = false;         // a numeric value of 0 is a value ("00" the year 2000)
    bool back_stays = false;           // Backspace at the start goes nowhere
    // kept, kept_zip: the minimum once a value is kept, and where it is kept (record -1: in the
    // stored field itself; otherwise the kept value is updated with every value taken).
    std::string kept_minimum;
    int kept_record = -1;
    Field kept_field{};
    // The code table that checks the value (' ' none) and the least count it counts as;
    // help_resume goes to the help viewer with the row's slot when "?" asks for its list.
    char table = ' ';
    int least_count = 0;
    ExactDecimal help_resume{};
    bool help = false;                 // "?" hands the field to the help viewer
    std::string empty_value;           // yes_no
    std::string list;                  // letters: the list shown on row 25
    int list_col = 0;
    // A slot of a repeated group (group 0: none): the group's number, the slot (from 1), and
    // whether the row is the slot's first.
    int group = 0;
    int slot = 0;
    bool slot_start = false;
    RowAsked asked = nullptr;
    RowRule rule = nullptr;
};

// How Backspace comes into a repeated group from the row after it.
enum class GroupBack {
    ended_slot,  // to the slot where the group ended (the first empty one), emptied
    first_slot,  // every slot emptied, to the first
};

// A repeated group of a page: Enter on the empty first row of a slot from `empty_ends_from` on
// ends the group, in a slot before it skips to the next slot (0: an empty row is a value).
struct FormGroup {
    int group = 0;
    GroupBack back = GroupBack::ended_slot;
    int empty_ends_from = 0;
};

// A text of a page beside its fields (a heading), and the same text on inquiry/edit's screen,
// where a heading carries the edit code of the fields under it.
struct FormText {
    int row = 1;
    int col = 1;
    std::string text;
    std::string edit_text = {};  // empty: the text
    int edit_col = 0;            // 0: at col
};

// A page as it is declared, apart from the run that asks it and the records it stores in: its
// rows, their repeated groups, the texts beside them and the highest code of the edit prompt.
struct FormLayout {
    std::vector<FormRow> rows;
    std::vector<FormGroup> groups;
    std::vector<FormText> texts;
    int code_limit = 0;
};

// One page of a form: its rows, the records they store in, and the same records as a new entry
// has them (what a field emptied by going back to it, or a field not asked, holds).
struct FormPage {
    FormRun& run;
    std::string_view program;          // the program the help viewer starts again
    std::vector<std::string*> records;
    std::vector<std::string> fresh;
    std::vector<FormRow> rows;
    std::vector<FormGroup> groups;
    std::vector<FormText> texts = {};
    // The edit prompt takes codes 1 to this (a code without a row does nothing).
    int code_limit = 0;

    std::string& record_of(const FormRow& row) const { return *records[static_cast<std::size_t>(row.record)]; }
    // The value of a row as stored.
    std::string value_of(const FormRow& row) const { return get(record_of(row), row.stored); }
};

// How asking the rows of a page ended.
struct FormEnd {
    bool escape = false;   // Esc (else the page is done: its end, Ctrl-P, or a rule ended it)
    std::size_t row = 0;   // the row where it ended
};

// Adds a row to a page's rows and hands it back for its particulars: its field by the
// descriptor, the label in front of it, where its value is stored, its kind and edit code, and
// its label on inquiry/edit's screen (empty: the label).
FormRow& add_row(std::vector<FormRow>& rows, std::string_view descriptor, std::string label, int record, Field stored,
                 RowKind kind, int edit_code, std::string edit_label = {});

// Draws the page's texts and every row's label and empty mask.
void draw_rows(FormPage& page);
// Shows every row's stored value in its place (the display-only call).
void show_rows(FormPage& page);
// Gives every row its fresh value.
void clear_rows(FormPage& page);
// Asks the rows from `from` in order until the page ends: Enter goes on, Backspace at the start
// goes back (emptying the field gone back to, so the screen shows what is saved), the rows not
// asked are skipped, and repeated groups end on an empty first row of a slot.
FormEnd enter_rows(FormPage& page, std::size_t from = 0);
// Asks row `i` once and stores what it takes; the move says how it ended, FormRun::last_field how
// the field did (TAB, Delete). With `edit_options` (the edit form) the row's edit descriptor is
// used and the stored value is the old one, which Enter or TAB with nothing typed keeps. Help
// requests leave for the help viewer.
Move ask_row(FormPage& page, std::size_t i, const FieldOptions* edit_options = nullptr);
// The first row opened by edit code `code` (of a group: at `slot`); nothing when no row has it.
std::optional<std::size_t> row_of_code(const FormPage& page, int code, int slot = 1);
// The rows that edit code `code` opens: [first, last).
std::pair<std::size_t, std::size_t> rows_of_code(const FormPage& page, int code);
// Whether row i is asked now.
bool is_asked(const FormPage& page, std::size_t i);

// Whether `row` begins an entry of a list: a slot of a repeated group from the slot on which an
// empty first row ends the group, so that the entries stand one after another without a gap.
bool begins_list_entry(const FormPage& page, const FormRow& row);
// Takes the entry of `slot` out of its list: the later entries move up one place, and the last
// holds what a new entry has.
void remove_list_entry(FormPage& page, int group, int slot);

// The row's label on inquiry/edit's screen, and where it starts.
const std::string& edit_label_of(const FormRow& row);
int edit_label_col_of(const FormRow& row);

}  // namespace shared
