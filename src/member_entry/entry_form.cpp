/*
 * Asks single fields for the entry pages, turns each result into a Move, and draws the texts,
 * lines and hints around them. Both forms of ask end in input_field, which shares run.input with
 * the hint and refusal helpers, so a hint stored there can be written again after a message.
 * ask_kept and ask_kept_zip add the handling of a previous value, and set their output only when
 * they return Move::next. request_help stores what is needed to resume in the common block, then
 * starts another program and does not return.
 */
#include "member_entry/entry_form.hpp"

#include "shared/code_tables.hpp"
#include "shared/colours.hpp"
#include "shared/person_record.hpp"
#include "shared/screen_routines.hpp"
#include "shared/text.hpp"

namespace member_entry {

using platform::Attribute;
using platform::make_attribute;
namespace role = shared::role;
namespace scheme = shared::scheme;

// An empty result means that the field ended with a value, possibly an empty one, which the caller
// then handles. Esc is tested first, so it wins if several flags are set.
std::optional<Move> move_of(const shared::FieldResult& r) {
    if (r.escape) return Move::escape;
    if (r.back) return Move::back;
    if (r.page) return Move::end_page;
    return std::nullopt;
}

shared::FieldResult ask(EntryRun& run, const shared::FieldDescriptor& field, std::string_view old_value,
                        bool allow_page, int table_count) {
    shared::FieldOptions options;
    options.allow_page = allow_page;
    options.table_count = table_count;
    return shared::input_field(run.s, run.input, field, old_value, options);
}

shared::FieldResult ask(EntryRun& run, std::string_view descriptor, std::string_view old_value, bool allow_page,
                        int table_count) {
    return ask(run, shared::FieldDescriptor::parse(descriptor), old_value, allow_page, table_count);
}

std::string descriptor_at(int row, int col, std::string_view rest) {
    // Row 5, column 12 with rest "X" gives "0411X".
    return shared::zero_padded(row - 1, 2) + shared::zero_padded(col - 1, 2) + std::string(rest);
}

Move ask_kept(EntryRun& run, std::string_view descriptor, std::string_view kept_minimum, const std::string& kept,
              bool allow_page, std::string& value) {
    auto d = shared::FieldDescriptor::parse(descriptor);
    // The lower minimum applies to this one call; without a kept value the descriptor's own
    // minimum stands.
    if (!kept.empty()) d = d.with_minimum(kept_minimum);
    const shared::FieldResult r = ask(run, d, kept, allow_page);
    if (auto m = move_of(r)) return *m;
    // Enter on the empty field means "keep". If nothing was kept, the empty value is passed on as
    // it is.
    if (r.value.empty() && !kept.empty()) {
        show_value(run, descriptor, kept);
        value = kept;
    } else {
        value = r.value;
    }
    return Move::next;
}

Move ask_kept_zip(EntryRun& run, std::string_view descriptor, const std::string& kept, bool allow_page,
                  std::string& value) {
    auto d = shared::FieldDescriptor::parse(descriptor);
    // A kept ZIP of blanks counts as none, unlike in ask_kept, which tests only for an empty
    // string.
    const bool has_kept = !shared::is_blank(kept);
    if (has_kept) d = d.with_minimum("05.1");
    const shared::FieldResult r = ask(run, d, kept, allow_page);
    if (auto m = move_of(r)) return *m;
    if (r.value.empty() && has_kept) {
        // Bringing the kept code to nine characters first lets the two cuts below, five and four
        // characters, always find their text.
        const std::string zip = shared::left_justified(kept, 9);
        run.s.screen().write_cells(d.row, d.col, zip.substr(0, 5) + "-" + zip.substr(5, 4), input_colour(run));
        value = zip;
        return Move::next;
    }
    // Lengths such as 7 are refused here, and so is an empty entry when nothing is kept. The mask
    // is drawn again so that the caller can repeat the field on Move::again.
    if (r.value.size() != 5 && r.value.size() != 9) {
        refuse_entry(run, d.label);
        show_mask(run, descriptor);
        return Move::again;
    }
    // 12345 becomes 123450000; a nine-digit code gets nothing added.
    value = r.value + std::string(9 - r.value.size(), '0');
    return Move::next;
}

void show_value(EntryRun& run, std::string_view descriptor, std::string_view value) {
    shared::show_field(run.s, shared::FieldDescriptor::parse(descriptor), value);
}

void show_mask(EntryRun& run, std::string_view descriptor) {
    shared::show_field_mask(run.s, shared::FieldDescriptor::parse(descriptor));
}

int code_count(const EntryRun& run, char letter) { return shared::table_count(run.s.block.code_counts, letter); }

namespace {
// The data-entry scheme names its roles its own way: role 4 is the message text, role 6 the
// lines of the forms.
constexpr int message_role = 4;
constexpr int line_role = 6;

const shared::ColourTable& colours(const EntryRun& run) { return run.s.block.colours; }
}  // namespace

Attribute normal_colour(const EntryRun& run) { return colours(run).on(scheme::entry, role::normal, role::background); }
Attribute line_colour(const EntryRun& run) { return colours(run).on(scheme::entry, line_role, role::background); }
Attribute input_colour(const EntryRun& run) { return colours(run).on(scheme::entry, role::data, role::background); }
Attribute highlight_colour(const EntryRun& run) {
    return colours(run).on(scheme::entry, role::highlight, role::background);
}

Attribute hint_colour(const EntryRun& run, int r) {
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(colours(run)(scheme::menu, r), 0);
}

Attribute message_colour(const EntryRun& run) {
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(colours(run)(scheme::entry, message_role), 0);
}

Attribute message_highlight(const EntryRun& run) {
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(colours(run)(scheme::entry, role::highlight), 0);
}

void put_text(EntryRun& run, int row, int col, std::string_view text) {
    run.s.screen().write_cells(row, col, text, normal_colour(run));
}

void put_line(EntryRun& run, int row, char line) {
    run.s.screen().write_cells(row, 1, std::string(80, line), line_colour(run));
}

void clear_row(EntryRun& run, int row) {
    // 112 is 7 * 16, background white with foreground black; 0 is black on black.
    run.s.screen().fill_rows(row, row, run.s.block.is_mono() ? Attribute{112} : Attribute{0});
}

void show_page_hint(EntryRun& run, std::string hint) {
    // Shown first, because the next line moves the string away.
    shared::show_hint_line(run.s, hint);
    run.input.page_hint = std::move(hint);
}

void refuse_entry(EntryRun& run, std::string_view label) { shared::show_invalid_entry(run.s, run.input, label); }

void wait_for_key(EntryRun& run, std::uint8_t wanted) {
    while (!run.s.console.read_key().is(wanted)) {
    }
}

void draw_name_row(EntryRun& run) {
    const std::string& p1 = run.work.page1;
    put_text(run, 1, 2, "RECORD NUMBER: ");
    // The person being entered is not counted yet: with 41 persons on file the row shows number
    // 42.
    run.s.screen().write_cells(1, 17, shared::record_number_text(run.s.block.person_count + 1), input_colour(run));
    put_text(run, 1, 30, "NAME: ");
    const std::string name = shared::trim_field(shared::get(p1, shared::page1::last_name)) + ", " +
                             shared::trim_field(shared::get(p1, shared::page1::first_name)) + " " +
                             shared::get(p1, shared::page1::middle_initial);
    run.s.screen().write_cells(1, 36, name, input_colour(run));
}

void request_help(EntryRun& run, std::string_view label, shared::ExactDecimal resume, int entry) {
    auto& b = run.s.block;
    run.work.help_resume = resume;
    // run.input belongs to this run and is lost when the next program starts, so the area code is
    // copied to work, which lies in the session's block.
    run.work.default_area_code = run.input.default_area_code;
    b.help_entry = entry;
    b.help_topic = std::string(label);
    // Stored as two colour numbers, foreground and background, not as a finished attribute.
    run.work.help_colour = {b.colours(scheme::entry, role::normal), b.colours(scheme::entry, role::background)};
    // Has to be set before start_program, which does not come back here; it names the program to
    // return to.
    b.return_program = "krvinp";
    shared::start_program(run.s, "krvhlp");
}

std::string trimmed(std::string_view record, shared::Field f) {
    // Only the end is stripped, of blanks and zero bytes alike; leading blanks stay, and a field
    // of nothing but padding gives an empty string.
    std::string text = shared::get(record, f);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

}  // namespace member_entry
