// krvedi: program start, the way back from the help viewer, the search screen and the persons
// shown from it, leaving for the master menu, and the error report.
#include "inquiry_edit/inquiry_edit.hpp"

#include <cctype>

#include "inquiry_edit/edit_run.hpp"
#include "platform/run_error.hpp"
#include "data/church_file.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace inquiry_edit {

namespace {

// The state put in for a state left empty: the installation's setting, else the two letters
// before the ZIP code of the church's city line.
std::string default_state(const EditRun& run) {
    return shared::state_for_empty_state(run.s.settings.default_state, run.s.folder, run.s.block.data_prefix);
}

void start_program_values(EditRun& run, bool resumed) {
    auto& s = run.s;
    auto& b = s.block;
    const auto sys = shared::open_system_file(s.folder, b.data_prefix);
    const std::string area = sys.read_record(shared::sysrec::area_with_address);
    run.area_with_address = !area.empty() && std::toupper(static_cast<unsigned char>(area[0])) == 'Y';
    run.user_field_label = sys.read_label(shared::sysrec::user_field_label);
    run.user_date_label = sys.read_label(shared::sysrec::user_date_label);
    if (!resumed) shared::read_counters(sys, b);
    run.texts = shared::read_edit_screen_texts(s.folder);
    run.default_state = default_state(run);
    run.files = EditFiles{shared::open_person_files(s.folder, b.program_prefix),
                          shared::open_visit_files(s.folder, b.program_prefix),
                          shared::open_index_files(s.folder, b.data_prefix)};
    b.return_program = "krvedi";
    b.month_days = shared::full_month_days;
    s.screen().set_colour(b.colours(shared::scheme::entry, shared::role::normal),
                          b.colours(shared::scheme::entry, shared::role::background));
}

bool started_by_help_viewer(const shared::CommonBlock& b) {
    const int page = b.inquiry_edit.help_resume;
    return b.help_returned == 1 && (page == 1 || page == 2);
}

// Persons shown one after another (N and F) until the user goes back to the search screen.
void show_persons(EditRun& run, int page, int resume_code) {
    if (!show_person(run, page, resume_code)) return;
    while (show_person(run, 1)) {
    }
}

// Back from the help viewer: the person in the working fields, on the page and at the code
// where the list was asked for.
void resume_after_help(EditRun& run) {
    auto& w = run.work;
    const int page = w.help_resume;
    w.help_resume = 0;
    run.s.block.help_returned = 0;
    run.input.default_area_code = run.person.default_area_code;
    const auto colour = run.person.help_colour;
    run.s.screen().set_colour(colour.whole, colour.hundredths);
    const long n = static_cast<long>(shared::number_value(shared::get(run.person.page1, shared::page1::record_number)));
    const auto place = shared::locate_person(run.files->index.mas, run.s.block.person_count, n);
    if (!place) return;
    run.place = *place;
    show_persons(run, page, w.resume_code);
}

void report_error(EditRun& run, const platform::RunError& e) {
    auto& s = run.s;
    const auto& c = s.block.colours;
    shared::clear_form(s, c(shared::scheme::entry, shared::role::normal),
                       c(shared::scheme::entry, shared::role::background), 1, 24);
    s.console.beep();
    // The place of the failure stands where a line number stood.
    put_text(run, 1, 1, "*NOTE: ERROR " + std::to_string(e.number()) + " IN LINE " + e.location() + "...");
    put_text(run, 2, 1, "       PRESS [SPACE BAR] TO CONTINUE");
    s.console.present();
    shared::wait_for_key(run, ' ');
}

// Leaving: the counters a save may have changed, then the sorting step when an index entry was
// changed, else the master menu.
[[noreturn]] void leave(EditRun& run) {
    auto& s = run.s;
    auto& b = s.block;
    run.files.reset();
    for (int row = 23; row <= 25; ++row) clear_row(run, row);
    s.screen().write_cells(25, 26, "-- RETURNING TO MASTER MENU --", message_colour(run));
    s.console.present();
    try {
        auto sys = shared::open_system_file(s.folder, b.data_prefix);
        sys.write_right(shared::sysrec::envelope_count, shared::number_text(b.envelope_count));
        sys.write_right(shared::sysrec::next_potential, shared::number_text(b.counter_6));
        sys.write_right(shared::sysrec::next_shut_in_visit, shared::number_text(b.counter_7));
    } catch (const platform::RunError&) {
        // Each save wrote its counters already; nothing is lost when this copy fails.
    }
    b.return_program = "KIRV";
    if (b.zip_index_changed || b.name_index_changed || b.envelope_index_changed) shared::start_program(s, "SORT");
    shared::start_program(s, "KIRV");
}

}  // namespace

void run_inquiry_edit(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    EditRun run(s);
    try {
        const bool resumed = started_by_help_viewer(s.block);
        start_program_values(run, resumed);
        if (resumed) resume_after_help(run);
        run.work.help_resume = 0;
        while (find_person(run)) show_persons(run, 1, 0);
    } catch (const platform::RunError& e) {
        report_error(run, e);
    }
    leave(run);
}

}  // namespace inquiry_edit
