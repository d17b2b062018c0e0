// The fields of the three pages as krvedi shows and edits them: the person pages of the form
// layer, opened by their edit codes in the edit form of field input, with the rules that editing
// adds (the publish and membership codes that follow their fields, the default state, and the
// entries of a list removed when emptied).
#include "inquiry_edit/edit_run.hpp"
#include "screen/person_form.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"

namespace inquiry_edit {

namespace p1 = shared::page1;
namespace p2 = shared::page2;

namespace {

constexpr const char* program_name = "krvedi";

shared::FormPage page_of(EditRun& run, int page) {
    if (page == 1) return shared::person_page_one(run, run.person, {run.user_date_label, run.user_field_label}, program_name);
    if (page == 2) return shared::person_page_two(run, run.person, program_name);
    return shared::potential_member_page(run, run.person, run.place.person, program_name);
}

bool stores(const shared::FormRow& row, int record, shared::Field f) {
    return row.record == record && row.stored.offset == f.offset;
}

// The entry of the family names table that a row of page 2 stores in (1 spouse to 13 child 10);
// 0 for a row of another field.
int family_entry_of(const shared::FormRow& row) {
    const int i = row.record - shared::first_family_name + 1;
    return i >= 1 && i <= p2::link_count ? i : 0;
}

// A child taken out of the family: beside his name (the row's entry, moved up by the form layer)
// the later links and their changed marks move up one place, and the last link is empty.
void remove_child_link(EditRun& run, int child) {
    auto& changed = run.work.family_changed;
    for (int i = child; i < shared::relation::last_child; ++i)
        changed[static_cast<std::size_t>(i - 1)] = changed[static_cast<std::size_t>(i)];
    changed[shared::relation::last_child - 1] = false;
    std::string& page2 = run.person.page2;
    for (int i = child; i < shared::relation::last_child; ++i)
        shared::set(page2, p2::family_link(i), shared::get(page2, p2::family_link(i + 1)));
    shared::set(page2, p2::family_link(shared::relation::last_child), "00000");
}

// The row a code opens at: its first, or for a list of several entries the first empty entry (the
// last when all are used).
std::size_t first_row_to_edit(const shared::FormPage& page, std::size_t first, std::size_t last) {
    std::size_t start = first;
    for (std::size_t i = first; i < last; ++i) {
        const shared::FormRow& row = page.rows[i];
        if (!row.slot_start) continue;
        start = i;
        if (shared::number_value(page.value_of(row)) == 0) break;
    }
    return start;
}

// Whether row i ends a field as ENTER and TAB see it: the last row of the code, or of an entry
// of a list (whose entries are fields one after another).
bool ends_field(const shared::FormPage& page, std::size_t i, std::size_t last) {
    return i + 1 >= last || page.rows[i + 1].slot_start;
}

// The rules of editing that follow a row; true when the code ends there.
bool after_row(EditRun& run, shared::FormPage& page, std::size_t i) {
    const shared::FormRow& row = page.rows[i];
    std::string& page1 = run.person.page1;
    std::string& page2 = run.person.page2;
    if (stores(row, shared::page1_record, p1::state) && shared::is_blank(shared::get(page1, p1::state)) &&
        !run.default_state.empty()) {
        shared::set(page1, p1::state, run.default_state);
        shared::show_value(run, row.field, run.default_state);
    }
    // A phone emptied by Delete holds zeros: empty all the same. The publish code follows it.
    if (stores(row, shared::page1_record, p1::home_phone) && shared::number_value(shared::get(page1, p1::home_phone)) == 0) {
        shared::set(page2, p2::publish, "N");
        shared::show_value(run, page.rows[i + 1].field, "N");
        return true;
    }
    // The membership code follows the membership date.
    if (stores(row, shared::page1_record, p1::membership_date)) {
        const std::string date = shared::get(page1, p1::membership_date);
        if (date == "??????" || date == "000000") {
            shared::set(page2, p2::membership, "0");
            shared::show_mask(run, page.rows[i + 1].field);
            return true;
        }
    }
    return false;
}

}  // namespace

int code_limit(EditRun& run, int page) { return page_of(run, page).code_limit; }

bool code_has_field(EditRun& run, int page, int code) {
    return shared::row_of_code(page_of(run, page), code).has_value();
}

void show_page_values(EditRun& run, int page) {
    shared::FormPage p = page_of(run, page);
    shared::show_rows(p);
    if (page == 1)
        run.s.screen().write_cells(2, 19, shared::record_number_text(run.place.person), shared::highlight_colour(run));
}

FieldEnd edit_field(EditRun& run, int pageno, int code) {
    shared::FormPage page = page_of(run, pageno);
    const auto [first, last] = shared::rows_of_code(page, code);
    const int family = first < last ? family_entry_of(page.rows[first]) : 0;
    const std::string name_before = family ? run.person.family_names[static_cast<std::size_t>(family - 1)] : "";
    shared::FieldOptions options;
    options.edit_form = true;
    // Where the help viewer hands back to, should "?" ask for a code list.
    run.work.help_resume = pageno <= 2 ? pageno : 0;
    run.work.resume_code = code;
    run.s.block.help_field = code;
    FieldEnd end = FieldEnd::prompt;
    std::size_t i = first_row_to_edit(page, first, last);
    while (i < last) {
        if (!shared::is_asked(page, i)) {
            ++i;
            continue;
        }
        const shared::Move m = shared::ask_row(page, i, &options);
        const shared::FieldResult& r = run.last_field;
        if (m == shared::Move::escape) {
            end = FieldEnd::leave;
            break;
        }
        if (m == shared::Move::again) continue;
        if (m == shared::Move::back) {
            if (i == first) {
                end = FieldEnd::previous;
                break;
            }
            do --i;
            while (i > first && !shared::is_asked(page, i));
            continue;
        }
        // Emptying the first field of an entry of a list takes the entry out.
        const shared::FormRow& row = page.rows[i];
        if (r.emptied && shared::begins_list_entry(page, row)) {
            shared::remove_list_entry(page, row.group, row.slot);
            if (family) remove_child_link(run, family);
            draw_page_frame(run, pageno);
            show_page_values(run, pageno);
            end = FieldEnd::next;
            break;
        }
        // A rule that ends the page (an alternate mailing without a month) ends the code.
        const bool code_ends = after_row(run, page, i) || m == shared::Move::end_page;
        if (code_ends || i + 1 >= last || (!r.tab && ends_field(page, i, last))) {
            end = r.tab ? FieldEnd::next : FieldEnd::prompt;
            break;
        }
        ++i;
    }
    run.work.help_resume = 0;
    if (family && run.person.family_names[static_cast<std::size_t>(family - 1)] != name_before)
        run.work.family_changed[static_cast<std::size_t>(family - 1)] = true;
    return end;
}

}  // namespace inquiry_edit
