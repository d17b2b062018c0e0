// krvinp: program start, the loop over the persons entered, the way back from the help viewer,
// leaving for the master menu, and the error report.
#include "member_entry/member_entry.hpp"

#include "member_entry/pages.hpp"
#include "platform/run_error.hpp"
#include "records/format_limits.hpp"
#include "data/person_record.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace member_entry {

namespace {

enum class PersonEnd { next_person, leave };

bool has_status(const EntryRun& run, const char* status) {
    return shared::get(run.work.page1, shared::page1::status) == status;
}

void start_program_values(EntryRun& run) {
    auto& b = run.s.block;
    b.return_program = program_name;
    b.month_days = shared::full_month_days;
    run.s.screen().set_colour(b.colours(shared::scheme::entry, shared::role::normal),
                              b.colours(shared::scheme::entry, shared::role::background));
}

void read_labels_and_counters(EntryRun& run, bool resumed) {
    const auto sys = shared::open_system_file(run.s.folder, run.s.block.data_prefix);
    run.labels.field = sys.read_label(shared::sysrec::user_field_label);
    run.labels.date = sys.read_label(shared::sysrec::user_date_label);
    if (!resumed) shared::read_counters(sys, run.s.block);
}

// The help viewer started krvinp again: help_resume says which page was being entered.
bool started_by_help_viewer(const shared::CommonBlock& b) {
    const int page = b.member_entry.help_resume.whole;
    return b.help_returned == 1 && (page == 1 || page == 2);
}

// A new person needs a person number and a slot within the formats.
bool room_for_another_person(EntryRun& run) {
    try {
        shared::check_room_for_person(run.s.block.person_count + 1,
                                      run.s.block.counter_5 > 0 ? run.s.block.counter_5 : 1);
        return true;
    } catch (const shared::FormatLimitReached& full) {
        show_refusal(run, full.what());
        return false;
    }
}

PersonEnd saved_or_leave(EntryRun& run) { return save_person(run) ? PersonEnd::next_person : PersonEnd::leave; }

// Page 2 (from the top, or after the help viewer), the potential-member page, the save.
PersonEnd finish_person(EntryRun& run, bool after_help) {
    PageEnd end = enter_page_two(run, after_help);
    for (;;) {
        if (end == PageEnd::discard) return PersonEnd::next_person;
        if (!has_status(run, "P")) break;
        if (enter_potential_page(run) != PageEnd::back) break;
        end = enter_page_two(run);
    }
    return saved_or_leave(run);
}

// Page 1 (from the top, or after the help viewer), then what follows it.
PersonEnd enter_person(EntryRun& run, bool after_help) {
    switch (enter_page_one(run, after_help)) {
        case PageEnd::leave: return PersonEnd::leave;
        case PageEnd::discard: return PersonEnd::next_person;
        default: break;
    }
    if (has_status(run, "M")) {
        shared::PersonRecord person{run.work.page1, run.work.page2};
        shared::give_mailing_defaults(person);
        run.work.page1 = std::move(person.page1);
        run.work.page2 = std::move(person.page2);
        return saved_or_leave(run);
    }
    return finish_person(run, false);
}

void enter_persons(EntryRun& run) {
    while (room_for_another_person(run)) {
        start_new_person(run);
        draw_page_one(run);
        if (enter_person(run, false) == PersonEnd::leave) return;
    }
}

// Back from the help viewer, which restored the screen: the field whose list was shown is
// asked again, and the person is finished as usual.
void resume_after_help(EntryRun& run) {
    auto& b = run.s.block;
    auto& w = run.work;
    const int page = w.help_resume.whole;
    w.help_resume = {};
    b.help_returned = 0;
    run.input.default_area_code = w.default_area_code;
    run.s.screen().set_colour(w.help_colour.whole, w.help_colour.hundredths);
    const PersonEnd end = page == 2 ? finish_person(run, true) : enter_person(run, true);
    if (end == PersonEnd::next_person) enter_persons(run);
}

// The run-time error report on row 24; the space bar leads to leaving.
void report_error(EntryRun& run, const platform::RunError& e) {
    const std::string text = e.number() == platform::error_number::disk_full
                                 ? "Disk full!...[SPACE] to return to Master Menu"
                                 : "ERROR " + std::to_string(e.number()) + " IN " + e.location() + "...[SPACE] to continue";
    shared::show_error_report(run, 24, text);
    shared::wait_for_key(run, ' ');
}

// Leaving: the sorting step first when ZIP entries were added to more than one.
[[noreturn]] void leave(EntryRun& run) {
    auto& s = run.s;
    run.files.reset();
    shared::show_message(run, 25, 26, {{"-- RETURNING TO MASTER MENU --"}});
    s.console.present();
    if (s.block.zip_index_changed && s.block.person_count != 1) {
        s.block.return_program = "KIRV";
        shared::start_program(s, "SORT");
    }
    shared::start_program(s, "KIRV");
}

}  // namespace

void run_member_entry(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    EntryRun run(s);
    try {
        start_program_values(run);
        const bool resumed = started_by_help_viewer(s.block);
        read_labels_and_counters(run, resumed);
        if (resumed) {
            resume_after_help(run);
        } else {
            run.work.help_resume = {};
            enter_persons(run);
        }
    } catch (const platform::RunError& e) {
        report_error(run, e);
    }
    leave(run);
}

}  // namespace member_entry
