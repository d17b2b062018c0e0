// Leaving a changed person: "Saving...", the envelope refusal, the question whether the family
// takes the head's new address, the save itself; and the deletion of a person after its
// question. Each save and each deletion is one journaled action of the data layer: cut short,
// it is undone whole.
#include "inquiry_edit/edit_run.hpp"
#include "records/format_limits.hpp"
#include "data/person_edit.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace inquiry_edit {

namespace {

// A message on row 24 followed by " [ENTER] " (highlighted) and "to continue"; waits for ENTER.
void message_until_enter(EditRun& run, int col, const std::string& text) {
    shared::show_message(run, 24, col, {{text}, {" [ENTER] ", true}, {"to continue"}});
    run.s.console.present();
    shared::wait_for_key(run, platform::enter);
    clear_row(run, 24);
}

void envelope_refused(EditRun& run, shared::EnvelopeRefusal refusal) {
    run.s.console.beep();
    message_until_enter(run, 1, "Envelope number: " + shared::refusal_text(refusal) + " ...");
}

// A [Y/N] question on row 24 with the prompt at `prompt_col`; Esc counts as N when allowed.
bool ask_yes_no(EditRun& run, const std::string& question, platform::Attribute colour, int prompt_col, bool esc_is_no) {
    auto& screen = run.s.screen();
    run.s.console.beep();
    clear_row(run, 24);
    screen.write_cells(24, 1, question, colour);
    screen.locate(24, prompt_col);
    shared::print_prompt(run.s, "[Y/N]: _", shared::scheme::entry);
    screen.locate(24, prompt_col + 7);
    return wait_for_one_of(run, esc_is_no ? "YN\x1b" : "YN") == 'Y';
}

bool family_takes_address(EditRun& run) {
    const bool yes = ask_yes_no(run, "Change address/phone number of spouse and children ", message_colour(run), 53, true);
    clear_row(run, 24);
    if (yes) run.s.screen().write_cells(24, 1, std::string(32, ' ') + "Changing addresses...", message_colour(run));
    run.s.console.present();
    return yes;
}

shared::EditedPerson edited_person(const EditRun& run) {
    shared::EditedPerson p;
    p.place = run.place;
    p.record = {run.person.page1, run.person.page2};
    p.potential = run.person.potential;
    p.shut_in_visits = run.work.shut_in_visits;
    p.family_names = run.person.family_names;
    p.family_changed = run.work.family_changed;
    p.old_address_block = run.work.old_address_block;
    p.old_envelope = run.work.old_envelope;
    return p;
}

// A save refused before anything was written: the user is told, the person stays as on file.
void save_refused(EditRun& run, const std::string& why) {
    run.s.console.beep();
    clear_row(run, 25);
    message_until_enter(run, 1, why.substr(0, 59));
}

}  // namespace

void save_changes(EditRun& run) {
    if (!run.work.changed) return;
    run.work.changed = false;
    auto& s = run.s;
    if (run.work.page != 2) clear_row(run, 23);
    clear_row(run, 25);
    s.screen().write_cells(25, 36, "Saving...", message_highlight(run));
    s.console.present();

    EditFiles& f = *run.files;
    shared::EditedPerson person = edited_person(run);
    const shared::EditPlan plan = shared::plan_edit_save(f.persons, f.index, s.block, person, run.area_with_address);
    if (plan.envelope_refusal != shared::EnvelopeRefusal::none) envelope_refused(run, plan.envelope_refusal);
    const bool carry = plan.may_carry_address && family_takes_address(run);
    try {
        auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
        shared::save_edited_person(f.persons, f.visits, f.index, sys, s.block, person, plan, carry,
                                   run.area_with_address);
    } catch (const shared::SaveRefused& refused) {
        save_refused(run, refused.what());
        return;
    }
    run.person.page1 = person.record.page1;
    run.person.page2 = person.record.page2;
    run.person.potential = person.potential;
    run.place = person.place;
    run.work.shut_in_visits = person.shut_in_visits;
    run.work.family_changed = {};
    run.work.old_address_block = person.old_address_block;
    run.work.old_envelope = person.old_envelope;
    clear_row(run, 24);
    clear_row(run, 25);
}

bool delete_shown_person(EditRun& run) {
    auto& s = run.s;
    const std::string number = shared::record_number_text(run.place.person);
    if (run.work.page == 1) clear_row(run, 23);
    if (!ask_yes_no(run, "Delete record #" + number + "?  ", input_colour(run), 23, false)) return false;
    const shared::EnvelopeRefusal refusal =
        shared::delete_person(run.files->index, s.block, run.place.person, run.work.old_envelope);
    if (refusal != shared::EnvelopeRefusal::none) {
        envelope_refused(run, refusal);
        return false;
    }
    run.work.changed = false;  // the edits of a deleted person are not saved
    message_until_enter(run, 13, "Record #" + number + " has been deleted...");
    return true;
}

}  // namespace inquiry_edit
