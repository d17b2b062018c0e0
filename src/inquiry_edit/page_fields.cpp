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

namespace code1 {
constexpr int state = 9;
constexpr int home_phone = 17;
constexpr int membership = 28;
constexpr int groups = 31;
constexpr int talents = 32;
constexpr int interests = 33;
}  // namespace code1

namespace code2 {
constexpr int first_child = 4;
constexpr int last_child = 13;
constexpr int first_pastoral = 18;
constexpr int last_pastoral = 21;
}  // namespace code2

shared::FormPage page_of(EditRun& run, int page) {
    if (page == 1) return shared::person_page_one(run, run.person, {run.user_date_label, run.user_field_label}, program_name);
    if (page == 2) return shared::person_page_two(run, run.person, program_name);
    return shared::potential_member_page(run, run.person, run.place.person, program_name);
}

bool is_list_code(int page, int code) {
    return page == 1 && code >= code1::groups && code <= code1::interests;
}

// A list of entries of one width in a record: the entries after `slot` move up one place and
// the last place gets `empty`.
void remove_entry(std::string& record, std::size_t first_offset, std::size_t width, int count, int slot,
                  const std::string& empty) {
    const std::size_t from = first_offset + width * static_cast<std::size_t>(slot - 1);
    const std::size_t end = first_offset + width * static_cast<std::size_t>(count);
    record.replace(from, end - from, record.substr(from + width, end - from - width) + empty);
}

void remove_child(EditRun& run, int child) {
    auto& names = run.person.family_names;
    auto& changed = run.work.family_changed;
    for (int i = code2::first_child + child - 1; i < code2::last_child; ++i) {
        names[static_cast<std::size_t>(i - 1)] = names[static_cast<std::size_t>(i)];
        changed[static_cast<std::size_t>(i - 1)] = changed[static_cast<std::size_t>(i)];
    }
    names[code2::last_child - 1] = shared::family_entry::blank(code2::last_child);
    changed[code2::last_child - 1] = false;
    const std::size_t first_link = p2::family_link(code2::first_child).offset;
    remove_entry(run.person.page2, first_link, 5, 10, child, "00000");
}

// Emptying the first field of an entry of a list removes the entry; true when it did.
bool remove_emptied_entry(EditRun& run, int page, int code, int slot) {
    if (page == 1 && code == code1::groups) {
        remove_entry(run.person.page2, p2::group_code(1).offset, 6, p2::group_count, slot, "000000");
    } else if (page == 1 && code == code1::talents) {
        remove_entry(run.person.page1, p1::talent(1).offset, 2, p1::talent_count, slot, "00");
    } else if (page == 1 && code == code1::interests) {
        remove_entry(run.person.page2, p2::interest(1).offset, 2, p2::interest_count, slot, "00");
    } else if (page == 2 && code >= code2::first_pastoral && code <= code2::last_pastoral) {
        remove_entry(run.person.page2, p2::pastoral_code(1).offset, 8, p2::pastoral_count,
                     code - code2::first_pastoral + 1, std::string(8, '0'));
    } else if (page == 2 && code >= code2::first_child && code <= code2::last_child) {
        remove_child(run, code - code2::first_child + 1);
    } else {
        return false;
    }
    return true;
}

// The row a code opens at: its first, or for a list the slot of the first empty entry (the last
// slot when all are used).
std::size_t first_row_to_edit(const shared::FormPage& page, int pageno, int code, std::size_t first,
                              std::size_t last) {
    if (!is_list_code(pageno, code)) return first;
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
bool ends_field(const shared::FormPage& page, int pageno, int code, std::size_t i, std::size_t last) {
    return i + 1 >= last || (is_list_code(pageno, code) && page.rows[i + 1].slot_start);
}

// The rules of editing that follow a row of a code; true when the code ends there.
bool after_row(EditRun& run, shared::FormPage& page, int pageno, int code, std::size_t i) {
    const shared::FormRow& row = page.rows[i];
    std::string& page1 = run.person.page1;
    std::string& page2 = run.person.page2;
    if (pageno != 1) return false;
    if (code == code1::state && shared::is_blank(shared::get(page1, p1::state)) && !run.default_state.empty()) {
        shared::set(page1, p1::state, run.default_state);
        shared::show_value(run, row.field, run.default_state);
    }
    // A phone emptied by Delete holds zeros: empty all the same.
    if (code == code1::home_phone && row.stored.offset == p1::home_phone.offset &&
        shared::number_value(shared::get(page1, p1::home_phone)) == 0) {
        shared::set(page2, p2::publish, "N");
        shared::show_value(run, page.rows[i + 1].field, "N");
        return true;
    }
    if (code == code1::membership && row.stored.offset == p1::membership_date.offset) {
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

int code_limit(int page) { return page == 1 ? 41 : page == 2 ? 24 : 6; }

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
    const bool family = pageno == 2 && code >= 1 && code <= code2::last_child;
    const std::string name_before = family ? run.person.family_names[static_cast<std::size_t>(code - 1)] : "";
    shared::FieldOptions options;
    options.edit_form = true;
    // Where the help viewer hands back to, should "?" ask for a code list.
    run.work.help_resume = pageno <= 2 ? pageno : 0;
    run.work.resume_code = code;
    run.s.block.help_field = code;
    FieldEnd end = FieldEnd::prompt;
    std::size_t i = first_row_to_edit(page, pageno, code, first, last);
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
        if (r.emptied && page.rows[i].slot_start && remove_emptied_entry(run, pageno, code, page.rows[i].slot)) {
            draw_page_frame(run, pageno);
            show_page_values(run, pageno);
            end = FieldEnd::next;
            break;
        }
        // A rule that ends the page (an alternate mailing without a month) ends the code.
        const bool code_ends = after_row(run, page, pageno, code, i) || m == shared::Move::end_page;
        if (code_ends || i + 1 >= last || (!r.tab && ends_field(page, pageno, code, i, last))) {
            end = r.tab ? FieldEnd::next : FieldEnd::prompt;
            break;
        }
        ++i;
    }
    run.work.help_resume = 0;
    if (family && run.person.family_names[static_cast<std::size_t>(code - 1)] != name_before)
        run.work.family_changed[static_cast<std::size_t>(code - 1)] = true;
    return end;
}

}  // namespace inquiry_edit
