// The run of member entry, its pages and the save, in the order a person is entered.
#pragma once

#include <optional>
#include <string>

#include "screen/form.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "screen/person_form.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"

namespace member_entry {

inline constexpr const char* program_name = "krvinp";

// The files a save writes, opened on the first save and kept open until the program leaves.
struct SaveFiles {
    shared::PersonFiles persons;
    shared::VisitFiles visits;
    shared::IndexFiles index;
    shared::SystemFile system;
};

// One run of krvinp: the form run, the person being entered (in the common block), the labels
// of the user-defined fields and the files of the saves.
struct EntryRun : shared::FormRun {
    shared::MemberEntryWork& work;
    shared::UserLabels labels;
    std::optional<SaveFiles> files;
    // The rows of pages 1 and 2, made once for the run.
    std::optional<shared::FormPage> page_one;
    std::optional<shared::FormPage> page_two;

    explicit EntryRun(shared::Session& session) : FormRun(session), work(session.block.member_entry) {}
    long record_number() const { return s.block.person_count + 1; }
};

// How a page ended.
enum class PageEnd {
    done,     // the page is complete (or ended early)
    discard,  // Esc: the person is given up, an empty form follows
    leave,    // Esc on the first field of the form: back to the master menu
    back,     // Esc on the first field of the potential-member page: page 2 again
};

// Page 1: the person.
// Gives the working fields their values for a new person; last name, address, city, state and
// ZIP code stay as the previous person left them.
void start_new_person(EntryRun& run);
void draw_page_one(EntryRun& run);
// Enters page 1 from its first field, or after the help viewer from the field whose list was
// shown.
PageEnd enter_page_one(EntryRun& run, bool after_help = false);

// Page 2: from the top it is drawn afresh; after the help viewer it resumes at the pastoral entry
// handed back.
PageEnd enter_page_two(EntryRun& run, bool after_help = false);

// The potential-member page (status "P"), drawn afresh.
PageEnd enter_potential_page(EntryRun& run);

// Saves the person of the working fields. False when the save was refused (a format limit, or
// counters out of step with the files): the user was told and the program should leave.
bool save_person(EntryRun& run);
// Shows why no further person can be entered and waits for the space bar.
void show_refusal(EntryRun& run, const std::string& message);

}  // namespace member_entry
