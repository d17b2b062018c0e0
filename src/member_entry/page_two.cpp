// Page 2 of member entry: the family by name, the family dates, the include code, the pastoral
// dates, the emergency contact, the comment and the alternate mailing address.
#include "member_entry/pages.hpp"
#include "data/person_record.hpp"

namespace member_entry {

namespace {

std::string page_two_hint(const EntryRun& run) {
    const bool potential = shared::get(run.work.page1, shared::page1::status) == "P";
    return std::string(29, ' ') + "CTRL-P " + (potential ? "for next page " : "to save record");
}

// The pastoral entry the help viewer hands back (1 to 4).
int pastoral_entry_of(const shared::CommonBlock& block) {
    const int entry = block.attendance_type_count;
    return entry >= 1 && entry <= shared::page2::pastoral_count ? entry : 1;
}

// Esc on the first field gives up the person; on any other the page is asked again, afresh.
PageEnd end_of(const shared::FormEnd& end) {
    if (!end.escape) return PageEnd::done;
    return end.row == 0 ? PageEnd::discard : PageEnd::back;
}

}  // namespace

PageEnd enter_page_two(EntryRun& run, bool after_help) {
    run.work.page = 2;
    if (!run.page_two) run.page_two.emplace(shared::person_page_two(run, run.work, program_name));
    shared::FormPage& page = *run.page_two;
    if (after_help) {
        run.input.page_hint = page_two_hint(run);
        const PageEnd end = end_of(shared::enter_rows(page, shared::pastoral_row(page, pastoral_entry_of(run.s.block))));
        if (end != PageEnd::back) return end;
    }
    for (;;) {
        shared::clear_rows(page);
        shared::draw_page_two_frame(page, run.work, run.record_number());
        shared::show_page_hint(run, page_two_hint(run));
        const PageEnd end = end_of(shared::enter_rows(page));
        if (end != PageEnd::back) return end;
    }
}

}  // namespace member_entry
