// The pages of member entry and the save, in the order a person is entered.
#pragma once

#include "member_entry/entry_form.hpp"

namespace member_entry {

// Page 1: the person.
struct PageOnePosition {
    int field = 1;  // 1 (status code) to 35 (interests)
    int slot = 1;   // the slot of the group, talent or interest lists
};
// Gives the working fields their values for a new person; last name, address, city, state and
// ZIP code stay as the previous person left them.
void start_new_person(EntryRun& run);
void draw_page_one(EntryRun& run);
// Enters page 1 from the given field to its end.
PageEnd enter_page_one(EntryRun& run, PageOnePosition from = {});
// Where page 1 resumes after the help viewer: the field whose list was shown, at the slot
// handed back.
PageOnePosition page_one_resume(const shared::CommonBlock& block);

// Page 2: family, family dates, include code, pastoral dates, emergency contact, comment and
// alternate mailing. From the top it is drawn afresh; a pastoral entry (1 to 4) resumes there
// after the help viewer.
PageEnd enter_page_two(EntryRun& run, int pastoral_entry = 0);
// The pastoral entry page 2 resumes at after the help viewer.
int page_two_resume(const shared::CommonBlock& block);

// The potential-member page (status "P"), drawn afresh.
PageEnd enter_potential_page(EntryRun& run);

// Saves the person of the working fields. False when the save was refused (a format limit, or
// counters out of step with the files): the user was told and the program should leave.
bool save_person(EntryRun& run);
// Shows why no further person can be entered and waits for the space bar.
void show_refusal(EntryRun& run, const std::string& message);

}  // namespace member_entry
