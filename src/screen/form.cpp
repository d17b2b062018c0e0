/*
 * Wraps the field input and screen routines for one form run, whose FormRun carries the session
 * and the input state through every call. A field is asked with ask, its result goes through
 * move_of, and only when that gives no move is the value taken, completed from a kept value or
 * refused. The colour functions look up the block's colour table at each call, and the functions
 * for the bottom rows build on them.
 */
#include "screen/form.hpp"

#include <algorithm>

#include "data/code_tables.hpp"
#include "runner/colours.hpp"
#include "screen/help_handover.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace shared {

using platform::Attribute;
using platform::make_attribute;

// ---- One field ---------------------------------------------------------------------------------

std::optional<Move> move_of(const FieldResult& r) {
    // A typed value ended by Ctrl-P gives no move here, so the caller still takes the value and
    // then finds r.page set to end the page.
    if (r.escape) return Move::escape;
    if (r.back) return Move::back;
    if (r.page && !r.page_entered) return Move::end_page;
    return std::nullopt;
}

FieldResult ask(FormRun& run, const FieldDescriptor& field, std::string_view old_value, bool allow_page,
                int table_count) {
    FieldOptions options;
    options.allow_page = allow_page;
    options.table_count = table_count;
    return input_field(run.s, run.input, field, old_value, options);
}

FieldResult ask(FormRun& run, std::string_view descriptor, std::string_view old_value, bool allow_page,
                int table_count) {
    return ask(run, FieldDescriptor::parse(descriptor), old_value, allow_page, table_count);
}

std::string descriptor_at(int row, int col, std::string_view rest) {
    // Row 5, column 20 gives "0419" in front of the rest.
    return zero_padded(row - 1, 2) + zero_padded(col - 1, 2) + std::string(rest);
}

void take_kept_value(FormRun& run, const FieldDescriptor& field, const std::string& kept, std::string& value) {
    // A typed value wins over the kept one; with neither, the value stays empty and nothing is
    // drawn.
    if (!value.empty() || kept.empty()) return;
    show_value(run, field, kept);
    value = kept;
}

bool take_zip_value(FormRun& run, const FieldDescriptor& field, const std::string& kept, std::string& value) {
    // Enter with nothing typed takes the kept code without the length check below. With nothing
    // kept either, the empty value has length 0 and is refused there.
    if (value.empty() && !is_blank(kept)) {
        run.s.screen().write_cells(field.row, field.col, whole_zip_shown(kept), input_colour(run));
        value = left_justified(kept, 9);
        return true;
    }
    if (value.size() != 5 && value.size() != 9) {
        refuse_entry(run, field.label);
        show_mask(run, field);
        return false;
    }
    // "12345" becomes "123450000"; a nine-digit code gets no zeros added.
    value += std::string(9 - value.size(), '0');
    return true;
}

Move ask_kept(FormRun& run, const FieldDescriptor& field, std::string_view kept_minimum, const std::string& kept,
              bool allow_page, std::string& value) {
    // The changed minimum serves the asking only; reprinting further down uses the field as it was
    // passed in.
    const FieldDescriptor d = kept.empty() ? field : field.with_minimum(kept_minimum);
    const FieldResult r = ask(run, d, kept, allow_page);
    // Esc, Backspace and an empty Ctrl-P leave before `value` is written, so the caller's value is
    // unchanged.
    if (auto m = move_of(r)) return *m;
    value = r.value;
    take_kept_value(run, field, kept, value);
    return r.page ? Move::end_page : Move::next;
}

Move ask_kept_zip(FormRun& run, const FieldDescriptor& field, const std::string& kept, bool allow_page,
                  std::string& value) {
    // A kept ZIP code may be all blanks rather than empty, and then counts as nothing kept.
    const FieldDescriptor d = is_blank(kept) ? field : field.with_minimum("05.1");
    const FieldResult r = ask(run, d, kept, allow_page);
    if (auto m = move_of(r)) return *m;
    value = r.value;
    // On Move::again `value` holds the refused text, so callers may use it only after Move::next
    // or Move::end_page.
    if (!take_zip_value(run, field, kept, value)) return Move::again;
    return r.page ? Move::end_page : Move::next;
}

void show_value(FormRun& run, const FieldDescriptor& field, std::string_view value) {
    show_field(run.s, field, value);
}

void show_mask(FormRun& run, const FieldDescriptor& field) { show_field_mask(run.s, field); }

void refuse_entry(FormRun& run, std::string_view label) { show_invalid_entry(run.s, run.input, label); }

int code_count(const FormRun& run, char letter) { return table_count(run.s.block.code_counts, letter); }

// ---- Colours and the rows around the form -------------------------------------------------------

namespace {
// The data-entry scheme names its roles its own way: role 4 is the message text, role 6 the
// lines of the forms.
constexpr int message_role = 4;
// These two numbers apply to scheme::entry only; the shared role names are used for its other
// roles.
constexpr int line_role = 6;

const ColourTable& colours(const FormRun& run) { return run.s.block.colours; }
}  // namespace

Attribute normal_colour(const FormRun& run) { return colours(run).on(scheme::entry, role::normal, role::background); }
Attribute line_colour(const FormRun& run) { return colours(run).on(scheme::entry, line_role, role::background); }
Attribute input_colour(const FormRun& run) { return colours(run).on(scheme::entry, role::data, role::background); }
Attribute highlight_colour(const FormRun& run) {
    return colours(run).on(scheme::entry, role::highlight, role::background);
}

Attribute hint_colour(const FormRun& run, int r) {
    // Monochrome displays skip the colour table and get one fixed pair, so here every role looks
    // the same.
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(colours(run)(scheme::menu, r), 0);
}

Attribute message_colour(const FormRun& run) {
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(colours(run)(scheme::entry, message_role), 0);
}

Attribute message_highlight(const FormRun& run) {
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(colours(run)(scheme::entry, role::highlight), 0);
}

void put_text(FormRun& run, int row, int col, std::string_view text) {
    run.s.screen().write_cells(row, col, text, normal_colour(run));
}

void put_line(FormRun& run, int row, char line) {
    run.s.screen().write_cells(row, 1, std::string(80, line), line_colour(run));
}

void clear_row(FormRun& run, int row) {
    // The fill matches the background of the message colours, so text written afterwards shows no
    // seam.
    run.s.screen().fill_rows(row, row, run.s.block.is_mono() ? Attribute{112} : Attribute{0});
}

void show_message(FormRun& run, int row, int col, std::initializer_list<TextPart> parts) {
    // Clearing comes first, so that a shorter message leaves no remains of a longer one.
    clear_row(run, row);
    write_parts(run.s, row, col, parts, message_colour(run), message_highlight(run));
}

void show_error_report(FormRun& run, int row, std::string_view text) {
    // The text starts at column 20 or as far left as it needs: 50 characters start at 20, 70 start
    // at 11 and end at column 80. Beyond 80 the column is held at 1 and the text is cut.
    const int col = std::max(1, std::min(20, 81 - static_cast<int>(text.size())));
    show_message(run, row, col, {{text.substr(0, 80)}});
}

void show_page_hint(FormRun& run, std::string hint, bool every_field) {
    // The line is shown before the string is moved into the input state, since it is empty or
    // unspecified afterwards.
    show_hint_line(run.s, hint);
    run.input.page_hint = std::move(hint);
    run.input.hint_on_every_field = every_field;
}

void wait_for_key(FormRun& run, std::uint8_t wanted) {
    // Blocks until the wanted key arrives; the other keys are read and lost, not left for the next
    // field.
    while (!run.s.console.read_key().is(wanted)) {
    }
}

std::string trimmed(std::string_view record, Field f) {
    // Blanks inside the text stay, and a field of nothing but blanks or zero bytes gives an empty
    // string, which callers test as "no value".
    std::string text = get(record, f);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// ---- The help viewer ---------------------------------------------------------------------------

void request_help(FormRun& run, std::string_view return_program, std::string_view topic, ExactDecimal resume,
                  int entry) {
    // This call does not come back, so anything the caller must save has to be stored before it.
    request_help(run.s, {return_program, topic, resume, entry, run.input.default_area_code});
}

}  // namespace shared
