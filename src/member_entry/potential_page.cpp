// The potential-member page: the present church of a potential member and notes about him.
#include "member_entry/pages.hpp"
#include "data/person_record.hpp"

namespace member_entry {

PageEnd enter_potential_page(EntryRun& run) {
    run.work.page = 3;
    for (;;) {
        run.work.potential = shared::new_potential_record(run.record_number());
        shared::FormPage page = shared::potential_member_page(run, run.work, run.record_number(), program_name);
        shared::draw_potential_frame(page, run.work, run.record_number());
        shared::show_page_hint(run, std::string(29, ' ') + "CTRL-P to save record");
        const shared::FormEnd end = shared::enter_rows(page);
        // Esc on the first field: page 2 again; on any other: this page afresh.
        if (!end.escape) return PageEnd::done;
        if (end.row == 0) return PageEnd::back;
    }
}

}  // namespace member_entry
