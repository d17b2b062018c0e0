// Page 1 of member entry: the person's names, address, phones, codes and dates, and the lists
// of groups, talents and interests.
#include "member_entry/pages.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"

namespace member_entry {

namespace p1 = shared::page1;

void start_new_person(EntryRun& run) {
    auto& w = run.work;
    const std::string previous = w.page1.empty() ? std::string(shared::person_record_length, ' ') : w.page1;
    shared::PersonRecord fresh = shared::new_person_record();
    for (const shared::Field kept : {p1::last_name, p1::address_one, p1::city, p1::state, p1::zip})
        shared::set(fresh.page1, kept, shared::get(previous, kept));
    // The first person of a run is offered the installation's state.
    if (shared::is_blank(shared::get(fresh.page1, p1::state)))
        shared::set(fresh.page1, p1::state, run.s.settings.default_state);
    w.page1 = std::move(fresh.page1);
    w.page2 = std::move(fresh.page2);
    w.potential.clear();
    for (std::string& name : w.family_names) name.clear();
    w.page = 1;
}

namespace {
// Page 1 has no Ctrl-P hint but this one, which stands on every field.
const std::string page_one_hint = std::string(13, ' ') + "^ enter personal data or [ESC] to return to master menu ^";

shared::FormPage& page_one_of(EntryRun& run) {
    if (!run.page_one) run.page_one.emplace(shared::person_page_one(run, run.work, run.labels, program_name));
    return *run.page_one;
}
}  // namespace

void draw_page_one(EntryRun& run) {
    shared::draw_page_one_frame(page_one_of(run), run.record_number());
    shared::show_page_hint(run, page_one_hint, true);
}

PageEnd enter_page_one(EntryRun& run, bool after_help) {
    run.work.page = 1;
    // The help viewer put the screen back as it was, hint and all.
    if (after_help) run.input.page_hint = page_one_hint, run.input.hint_on_every_field = true;
    shared::FormPage& page = page_one_of(run);
    const std::size_t from = after_help ? shared::page_one_help_row(page, run.s.block) : 0;
    const shared::FormEnd end = shared::enter_rows(page, from);
    if (!end.escape) return PageEnd::done;
    return end.row == 0 ? PageEnd::leave : PageEnd::discard;
}

}  // namespace member_entry
