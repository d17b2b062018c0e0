// What the screens of krvedi share: the run of the program with its open files, the colours and
// rows of its screens, and the steps from one screen to the next.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.hpp"
#include "screen/edit_screen_texts.hpp"
#include "screen/field_input.hpp"
#include "screen/form.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/person_search.hpp"
#include "runner/runner.hpp"
#include "data/visit_files.hpp"

namespace inquiry_edit {

// The files krvedi keeps open from its start until it leaves.
struct EditFiles {
    shared::PersonFiles persons;
    shared::VisitFiles visits;
    shared::IndexFiles index;
};

// One run of krvedi: a run of the form layer (the session and the field input's state) with the
// person shown and the files.
struct EditRun : shared::FormRun {
    shared::MemberEntryWork& person;  // the working fields of the person shown
    shared::InquiryEditWork& work;
    std::string user_date_label;
    std::string user_field_label;
    bool area_with_address = false;  // SYSFL.DAT record 26: the geographical area belongs to the address
    std::string default_state;       // put in for a state left empty; empty: the field keeps its value
    shared::EditScreenTexts texts;
    std::optional<EditFiles> files;
    shared::PersonPlace place;       // where the person shown lies
    bool message_shown = false;      // a message stands on row 24 until the next key

    explicit EditRun(shared::Session& session)
        : FormRun(session), person(session.block.member_entry), work(session.block.inquiry_edit) {}

    shared::SearchFiles search_files() const {
        return {files->index, files->persons.masfl, s.block.person_count};
    }
};

// ---- rows ----

// Waits for one of the keys (upper-cased letters); returns it.
std::uint8_t wait_for_one_of(EditRun& run, std::string_view keys);

// ---- the screens, in the order they follow one another ----

// The search screen until a person is found (true, the person loaded) or the user leaves.
bool find_person(EditRun& run);
// Reads the found person into the working fields and remembers what the save compares with.
void load_person(EditRun& run, const shared::FoundPerson& found);
// Shows the person and takes keys at the code prompt until he is left; false when the user
// leaves him for the search screen, true when the next person (N/F) was loaded.
bool show_person(EditRun& run, int page, int resume_code = 0);

// Writes the person back when a field was opened (rows 23 to 25 show what happens).
void save_changes(EditRun& run);
// The delete question and the deletion; true when the person was deleted.
bool delete_shown_person(EditRun& run);

// The frame and texts of a page (1, 2, or 3 for the potential-member page) without values: the
// empty page 1 is the search screen's.
void draw_page_frame(EditRun& run, int page);

// ---- the fields of the pages ----

// The highest code of a page's prompt and whether it has a field.
int code_limit(EditRun& run, int page);
bool code_has_field(EditRun& run, int page, int code);
// Shows the stored values of every field of the page in their places.
void show_page_values(EditRun& run, int page);

// How editing a field ended.
enum class FieldEnd {
    prompt,    // ENTER: back to the code prompt
    next,      // TAB (or Delete): on to the next field of the page
    previous,  // Backspace in the first position: the previous field
    leave,     // Esc: leave the person
};
// Opens the field of `code` on `page` in the edit form; the working fields take what was typed.
FieldEnd edit_field(EditRun& run, int page, int code);

}  // namespace inquiry_edit
