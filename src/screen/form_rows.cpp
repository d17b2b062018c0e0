// A form page as a table of rows: drawing, the display-only call, and asking the rows in order.
#include <algorithm>

#include "runner/colours.hpp"
#include "screen/form.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace shared {

namespace {

// How one row ended, as the walk over the rows needs it.
enum class Outcome { next, again, back, escape, end_page, skip_slot, end_group };

// Such a row finds its kept value in its own stored field, so emptying that field would lose what
// Enter is to offer.
bool keeps_in_itself(const FormRow& row) {
    return (row.kind == RowKind::kept || row.kind == RowKind::kept_zip) && row.kept_record < 0;
}

// A group that is not declared gets the default settings, where empty_ends_from is 0, so callers
// need no test for rows outside a group. The default is static because a reference to it is
// returned.
const FormGroup& group_of(const FormPage& page, int group) {
    static const FormGroup none{};
    for (const FormGroup& g : page.groups)
        if (g.group == group) return g;
    return none;
}

// The kept value of a kept row: a ZIP code as its nine characters, a text without padding.
std::string kept_of(const FormPage& page, const FormRow& row) {
    // A negative kept_record means the row's own stored field; otherwise the kept value has a
    // record and place of its own. This is read for rows of every kind, and has_kept decides
    // whether it counts.
    const bool own = row.kept_record < 0;
    const std::string& record = own ? page.record_of(row) : *page.records[static_cast<std::size_t>(row.kept_record)];
    const Field f = own ? row.stored : row.kept_field;
    return row.kind == RowKind::kept_zip ? get(record, f) : trimmed(record, f);
}

// A kept text was trimmed, so empty means none; a ZIP code comes untrimmed, so blanks must be
// tested instead.
bool has_kept(const FormRow& row, const std::string& kept) {
    if (row.kind == RowKind::kept) return !kept.empty();
    return row.kind == RowKind::kept_zip && !is_blank(kept);
}

FieldDescriptor descriptor_for(const FormRow& row, const std::string& kept, bool edit) {
    const FieldDescriptor& d = edit && row.edit_field ? *row.edit_field : row.field;
    // The minimum changes only when there is a value for Enter to fall back on; without one the
    // descriptor's own minimum holds.
    return has_kept(row, kept) ? d.with_minimum(row.kept_minimum) : d;
}

// The edit form offers the stored value for every kind. On entry only kept rows and code rows pass
// an old value, and the others start empty.
std::string old_value_of(const FormPage& page, const FormRow& row, const std::string& kept, bool edit) {
    if (edit) return trimmed(page.record_of(row), row.stored);
    if (row.kind == RowKind::kept || row.kind == RowKind::kept_zip) return kept;
    if (row.kind == RowKind::code) return trimmed(page.record_of(row), row.stored);
    return "";
}

int table_count_of(const FormPage& page, const FormRow& row) {
    // A table with 3 codes and a least_count of 10 counts as 10; a row without a table passes 0.
    return row.table == ' ' ? 0 : std::max(row.least_count, code_count(page.run, row.table));
}

// The list of a one-letter code on row 25.
void show_letter_list(FormRun& run, const FormRow& row) {
    // The list replaces whatever stood on row 25, such as the page's hint line.
    clear_row(run, 25);
    auto& screen = run.s.screen();
    if (run.s.block.is_mono()) {
        screen.write_cells(25, row.list_col, row.list, hint_colour(run, role::normal));
    } else {
        screen.locate(25, row.list_col);
        screen.set_colour(hint_colour(run, role::normal));
        print_highlighted(run.s, row.list, scheme::menu);
    }
}

// "?": the list of a letter code, or the help viewer for a code table.
Outcome help_asked(FormPage& page, const FormRow& row, const FieldDescriptor& d) {
    if (row.kind == RowKind::letters) {
        show_letter_list(page.run, row);
    } else if (row.help) {
        // Control leaves the program here. The result below is reached by letter codes and by rows
        // without help, which are simply asked again.
        request_help(page.run, page.program, d.label, row.help_resume, row.slot);
    }
    return Outcome::again;
}

// What the row's kind makes of the typed value; false when it is refused.
bool shape_value(FormPage& page, const FormRow& row, const FieldDescriptor& d, const std::string& kept,
                 std::string& value) {
    // Kinds that return directly either reprint the value themselves or need no reprint; those
    // that break have changed the text and are shown again at the end.
    FormRun& run = page.run;
    switch (row.kind) {
        case RowKind::plain:
        case RowKind::letters: return true;
        case RowKind::kept: take_kept_value(run, d, kept, value); return true;
        case RowKind::kept_zip: return take_zip_value(run, d, kept, value);
        // "7" becomes "07", while an empty code stays empty and is not turned into "00".
        case RowKind::code: value = value.empty() ? "" : zero_padded(number_value(value), 2); break;
        case RowKind::date: value += std::string(6 - std::min<std::size_t>(6, value.size()), '?'); return true;
        case RowKind::yes_no:
            if (value.empty()) value = row.empty_value;
            break;
        // With a field length of 4, "25" becomes "0025".
        case RowKind::number: value = zero_padded(number_value(value), static_cast<std::size_t>(d.length)); break;
    }
    show_value(run, d, value);
    return true;
}

void store(FormPage& page, const FormRow& row, const std::string& value) {
    set(page.record_of(row), row.stored, value);
    // The separate kept value follows each value stored, so the next time the row offers the
    // latest one.
    if (row.kept_record >= 0) set(*page.records[static_cast<std::size_t>(row.kept_record)], row.kept_field, value);
}

// Asks one row and carries its value through the special rule, the shaping by kind and the
// storing, in that order. Each early return before store leaves the row's stored value as it was.
// With `edit` set, Ctrl-P and the ending of groups are switched off.
Outcome take_row(FormPage& page, std::size_t i, const FieldOptions* edit) {
    const FormRow& row = page.rows[i];
    const std::string kept = kept_of(page, row);
    const FieldDescriptor d = descriptor_for(row, kept, edit != nullptr);
    // The caller's edit options are copied, then the settings that belong to the row are written
    // over them.
    FieldOptions options = edit ? *edit : FieldOptions{};
    options.allow_page = !edit && row.allow_page;
    options.table_count = table_count_of(page, row);
    options.zero_allowed = row.zero_allowed;
    const FieldResult r = input_field(page.run.s, page.run.input, d, old_value_of(page, row, kept, edit), options);
    // Saved before any return, so that callers can read how the field ended for every outcome.
    page.run.last_field = r;
    if (r.escape) return Outcome::escape;
    if (r.back) return Outcome::back;
    if (r.page && !r.page_entered) return Outcome::end_page;
    // Help must be handled before the value is looked at, or the request could pass for an empty
    // entry and end a group.
    if (r.help) return help_asked(page, row, d);
    // With empty_ends_from 2, an empty first row in slot 1 skips to the next slot, and in slot 2
    // or later it ends the group. This comes before the rule and the storing, so neither sees the
    // empty row.
    if (const int ends_from = group_of(page, row.group).empty_ends_from;
        ends_from > 0 && row.slot_start && r.value.empty() && !edit)
        return row.slot >= ends_from ? Outcome::end_group : Outcome::skip_slot;
    std::string value = r.value;
    // The rule gets the value as typed, before any padding or kept value is applied, and may
    // change it for the steps below.
    if (row.rule) {
        const RowStep step = row.rule(page, row, value);
        if (step == RowStep::again) return Outcome::again;
        if (step == RowStep::end_page) return Outcome::end_page;
    }
    if (!shape_value(page, row, d, kept, value)) return Outcome::again;
    store(page, row, value);
    // Ctrl-P with nothing typed has already returned above, so here it ends the page after its
    // value was stored.
    return r.page ? Outcome::end_page : Outcome::next;
}

// ---- Going back --------------------------------------------------------------------------------

int label_col_of(const FormRow& row) {
    // A label of 12 characters before a field at column 20 starts at column 8 and ends right
    // beside the field.
    return row.label_col ? row.label_col : row.field.col - static_cast<int>(row.label.size());
}

// What a new entry holds in the row's field.
std::string fresh_value(const FormPage& page, const FormRow& row) {
    return get(page.fresh[static_cast<std::size_t>(row.record)], row.stored);
}

// A field gone back to (or skipped) shows its empty mask and holds its fresh value, unless its
// value is what Enter offers again.
void reopen(FormPage& page, std::size_t i) {
    const FormRow& row = page.rows[i];
    // Without the exception for rows that keep their value in themselves, going back would wipe
    // what Enter offers. Their mask is drawn all the same, so the value shows again once it is
    // taken.
    if (!keeps_in_itself(row)) set(page.record_of(row), row.stored, fresh_value(page, row));
    show_mask(page.run, row.field);
}

// A slot that is not found gives 0, which is also the index of a real row, so callers must ask for
// slots the page has.
std::size_t slot_start(const FormPage& page, int group, int slot) {
    for (std::size_t i = 0; i < page.rows.size(); ++i)
        if (page.rows[i].group == group && page.rows[i].slot == slot && page.rows[i].slot_start) return i;
    return 0;
}

// Empties the slot that starts at row `start`; the row to go to.
std::size_t reopen_slot(FormPage& page, std::size_t start) {
    const FormRow& first = page.rows[start];
    // The first row is itself a slot start and is let through by its index; the next slot start,
    // another group or the end of the page stops the loop.
    for (std::size_t i = start; i < page.rows.size() && page.rows[i].group == first.group &&
                                (i == start || !page.rows[i].slot_start);
         ++i)
        reopen(page, i);
    return start;
}

std::size_t back_into_group(FormPage& page, int group) {
    int last_slot = 0;
    int ended = 0;
    for (const FormRow& row : page.rows) {
        if (row.group != group || !row.slot_start) continue;
        last_slot = row.slot;
        // The first slot whose first row holds no number above zero is where the group ended. With
        // slots 1 and 2 filled out of 5, that is slot 3.
        if (ended == 0 && number_value(page.value_of(row)) == 0) ended = row.slot;
    }
    if (group_of(page, group).back == GroupBack::first_slot) {
        for (int s = last_slot; s >= 1; --s) reopen_slot(page, slot_start(page, group, s));
        return slot_start(page, group, 1);
    }
    // When every slot is filled, there is no ended slot and the last one is reopened.
    return reopen_slot(page, slot_start(page, group, ended == 0 ? last_slot : ended));
}

// Finds the row Backspace leads to and empties what is gone back over. Inside a slot that is the
// row before, at the start of a later slot the whole previous slot, and otherwise the nearest
// earlier row that is asked.
std::size_t back_from(FormPage& page, std::size_t i) {
    const FormRow& row = page.rows[i];
    if (row.back_stays) return i;
    if (row.group != 0 && !row.slot_start) {
        reopen(page, i - 1);
        return i - 1;
    }
    if (row.group != 0 && row.slot > 1) return reopen_slot(page, slot_start(page, row.group, row.slot - 1));
    std::size_t j = i;
    do {
        // With no asked row before this one, the walk stays where it began and nothing is emptied.
        if (j == 0) return i;
        --j;
    } while (!is_asked(page, j));
    // The row found is the group's last asked one, but the group's own setting decides which slot
    // is reopened.
    if (page.rows[j].group != 0) return back_into_group(page, page.rows[j].group);
    reopen(page, j);
    return j;
}

std::size_t after_slot(const FormPage& page, std::size_t i) {
    const int group = page.rows[i].group;
    // The row being left is normally a slot start itself, so it must be stepped over before the
    // loop looks for the next one.
    ++i;
    while (i < page.rows.size() && page.rows[i].group == group && !page.rows[i].slot_start) ++i;
    return i;
}

std::size_t after_group(const FormPage& page, std::size_t i) {
    const int group = page.rows[i].group;
    while (i < page.rows.size() && page.rows[i].group == group) ++i;
    // The result may be the number of rows, which enter_rows takes as the end of the page.
    return i;
}

}  // namespace

// ---- The page --------------------------------------------------------------------------------

bool is_asked(const FormPage& page, std::size_t i) {
    const FormRow& row = page.rows[i];
    // A row without a hook is asked. The hook is called anew each time, so its answer can change
    // with the values stored so far.
    return !row.asked || row.asked(page, row);
}

const std::string& edit_label_of(const FormRow& row) { return row.edit_label.empty() ? row.label : row.edit_label; }

int edit_label_col_of(const FormRow& row) {
    return row.edit_label_col ? row.edit_label_col : row.field.col - static_cast<int>(edit_label_of(row).size());
}

FormRow& add_row(std::vector<FormRow>& rows, std::string_view descriptor, std::string label, int record, Field stored,
                 RowKind kind, int edit_code, std::string edit_label) {
    FormRow row;
    row.field = FieldDescriptor::parse(descriptor);
    row.label = std::move(label);
    row.edit_label = std::move(edit_label);
    row.record = record;
    row.stored = stored;
    row.kind = kind;
    row.edit_code = edit_code;
    rows.push_back(std::move(row));
    // The reference points into the vector and is good only until the next row is added, as growth
    // may move the rows. Set the particulars before calling this again.
    return rows.back();
}

void draw_rows(FormPage& page) {
    for (const FormText& text : page.texts) put_text(page.run, text.row, text.col, text.text);
    for (const FormRow& row : page.rows) {
        if (!row.label.empty()) put_text(page.run, row.field.row, label_col_of(row), row.label);
        // Rows that are not asked get their mask too, so the drawn page does not depend on the
        // answers.
        show_mask(page.run, row.field);
    }
}

void show_rows(FormPage& page) {
    for (const FormRow& row : page.rows) show_value(page.run, row.field, page.value_of(row));
}

void clear_rows(FormPage& page) {
    // Unlike going back, this also clears rows that keep a value in themselves, and it leaves the
    // screen alone.
    for (const FormRow& row : page.rows) set(page.record_of(row), row.stored, fresh_value(page, row));
}

// Walks the rows by index, with take_row handling one row and the outcome choosing the next index.
// Since is_asked is tested on every pass, an earlier answer that is changed by going back opens or
// closes later rows on the way forward.
FormEnd enter_rows(FormPage& page, std::size_t from) {
    std::size_t i = from;
    while (i < page.rows.size()) {
        if (!is_asked(page, i)) {
            // A skipped row is reset, so that an answer given before it was closed does not stay
            // in the record.
            reopen(page, i++);
            continue;
        }
        switch (take_row(page, i, nullptr)) {
            case Outcome::next: ++i; break;
            case Outcome::again: break;
            case Outcome::back: i = back_from(page, i); break;
            case Outcome::skip_slot: i = after_slot(page, i); break;
            case Outcome::end_group: i = after_group(page, i); break;
            case Outcome::end_page: return {false, i};
            case Outcome::escape: return {true, i};
        }
    }
    // Past the last row the index equals the number of rows, so it must be checked before it is
    // used to look up a row.
    return {false, i};
}

Move ask_row(FormPage& page, std::size_t i, const FieldOptions* edit_options) {
    switch (take_row(page, i, edit_options)) {
        case Outcome::again: return Move::again;
        case Outcome::back: return Move::back;
        case Outcome::escape: return Move::escape;
        case Outcome::end_page: return Move::end_page;
        // Skipping a slot and ending a group also come out as next, because a caller asking single
        // rows chooses the following row itself.
        default: return Move::next;
    }
}

std::optional<std::size_t> row_of_code(const FormPage& page, int code, int slot) {
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const FormRow& row = page.rows[i];
        if (row.edit_code != code) continue;
        // In a group only the first row of a slot counts. A slot of 1 or less accepts the first
        // slot start that carries the code, so a code given just to slot 3 is found with the
        // default too.
        if (row.group == 0 || (row.slot_start && (row.slot == slot || slot <= 1))) return i;
    }
    return std::nullopt;
}

bool begins_list_entry(const FormPage& page, const FormRow& row) {
    const int ends_from = group_of(page, row.group).empty_ends_from;
    // With empty_ends_from 2, slot 1 is not a list entry but slots 2 and up are. A group with 0
    // has no list entries.
    return row.group != 0 && row.slot_start && ends_from > 0 && row.slot >= ends_from;
}

void remove_list_entry(FormPage& page, int group, int slot) {
    int last = slot;
    for (const FormRow& row : page.rows)
        if (row.group == group) last = std::max(last, row.slot);
    const auto in_slot = [&](std::size_t i, int s) {
        return i < page.rows.size() && page.rows[i].group == group && page.rows[i].slot == s;
    };
    // The rows of every slot of a group are alike: the k-th row of a slot takes the k-th of the next.
    for (int s = slot; s <= last; ++s) {
        // Going upwards reads each later slot before it is overwritten. Taking slot 2 out of 4
        // copies 3 to 2 and 4 to 3, then gives slot 4 its fresh values. Only the records change,
        // so the caller has to show the rows again.
        const std::size_t to = slot_start(page, group, s);
        const std::size_t from = s < last ? slot_start(page, group, s + 1) : to;
        for (std::size_t k = 0; in_slot(to + k, s); ++k) {
            const FormRow& row = page.rows[to + k];
            set(page.record_of(row), row.stored, s < last ? page.value_of(page.rows[from + k]) : fresh_value(page, row));
        }
    }
}

std::pair<std::size_t, std::size_t> rows_of_code(const FormPage& page, int code) {
    const auto first = row_of_code(page, code);
    // An unknown code gives an empty range at the end, so a loop over it does nothing.
    if (!first) return {page.rows.size(), page.rows.size()};
    // The range stops at the first row with another code, so rows that share a code must stand
    // next to each other. Slots that carry the same code and follow directly fall into one range.
    std::size_t last = *first;
    while (last < page.rows.size() && page.rows[last].edit_code == code) ++last;
    return {*first, last};
}

}  // namespace shared
