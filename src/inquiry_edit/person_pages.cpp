// The person shown: loading his records, the frames of the three pages, the code prompt with its
// keys (a code, P, N, F, D, Esc), and the fields opened one after another from a code.
#include <cctype>

#include "inquiry_edit/edit_run.hpp"
#include "data/person_edit.hpp"
#include "screen/person_form.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace inquiry_edit {

namespace p1 = shared::page1;
namespace p2 = shared::page2;

namespace {

constexpr int potential_page = 3;

// Reads the status from the person in memory, so a status just edited decides about the third page
// before anything is saved.
bool is_potential_member(const EditRun& run) { return shared::get(run.person.page1, p1::status) == "P"; }

std::string number_shown(const EditRun& run) { return shared::record_number_text(run.place.person); }

// The family names table from the links: the relatives on file by their page-1 names.
void fill_family_names(EditRun& run) {
    for (int i = 1; i <= p2::link_count; ++i) {
        std::string& entry = run.person.family_names[static_cast<std::size_t>(i - 1)];
        // Each entry starts blank, so no name of the person shown before stays in a place whose
        // link is "00000" or whose number finds no record.
        entry = shared::family_entry::blank(i);
        if (shared::get(run.person.page2, p2::family_link(i)) == "00000") continue;
        const auto found = shared::find_by_number(run.search_files(), shared::family_link(run.person.page2, i));
        if (!found) continue;
        const std::string& r = found->record.page1;
        shared::set(entry, shared::family_entry::first_name, shared::get(r, p1::first_name));
        shared::set(entry, shared::family_entry::initial, shared::get(r, p1::middle_initial));
        // The place of the last name within an entry depends on i, so it is asked for per entry,
        // while first name and initial have fixed places.
        shared::set(entry, shared::family_entry::last_name(i), shared::get(r, p1::last_name));
    }
}

void edit_hint(EditRun& run) {
    std::string hint = std::string(13, ' ') + "[TAB] for cursor movement / [DELETE] to delete field";
    shared::show_hint_line(run.s, hint);
    run.input.page_hint = std::move(hint);
}

// Draws the prompt on row 24 and its keys on row 25, and leaves the cursor on the first place of
// the mask. read_prompt calls it anew for every fresh answer, which also wipes digits typed
// before.
void code_prompt(EditRun& run, int page) {
    auto& screen = run.s.screen();
    clear_row(run, 24);
    // The potential member page takes codes of one digit, the other pages of up to two;
    // read_prompt follows the same split.
    const std::string mask = page == potential_page ? "_" : "__";
    screen.write_cells(24, 1, "Enter code of data to edit: " + mask + "      ", input_colour(run));
    clear_row(run, 25);
    const bool mono = run.s.block.is_mono();
    const platform::Attribute plain = mono ? platform::Attribute{112} : platform::make_attribute(15, 0);
    const platform::Attribute capital = mono ? plain : message_highlight(run);
    int col = 11;
    // The parts of one character are the keys and get the capital colour. Each part moves col on
    // by its length: "(next " fills columns 11 to 16, so "P" stands at 17 and "age / " begins at
    // 18.
    for (const char* part : {"(next ", "P", "age / ", "N", "ext record / ", "F", "ormer record / ", "D", "elete record)"}) {
        const std::string_view text(part);
        screen.write_cells(25, col, text, text.size() == 1 ? capital : plain);
        col += static_cast<int>(text.size());
    }
    // The hint that edit_hint stored belongs to an open field, so it is dropped while the prompt
    // stands.
    run.input.page_hint.clear();
    screen.locate(24, 29);
}

// What the code prompt was answered with.
struct PromptAnswer {
    enum What { code, next_page, next_person, former_person, remove, leave } what = code;
    int code_number = 0;
};

// The outer loop draws the prompt, the inner one reads keys: a break inside starts over with an
// empty prompt, a continue passes over a key that has no meaning there. What is returned is either
// a key command or a number within the page's code limit; whether a field has that number is left
// to show_person.
PromptAnswer read_prompt(EditRun& run, int page) {
    for (;;) {
        code_prompt(run, page);
        std::string digits;
        for (;;) {
            const platform::Key key = run.s.console.read_key();
            const char c = static_cast<char>(std::toupper(key.ch));
            // Letters and Esc count only before the first digit. After it, only a digit, Backspace
            // or ENTER does anything.
            if (digits.empty()) {
                if (key.is(platform::escape)) return {PromptAnswer::leave};
                if (key.is(platform::ctrl_d) || c == 'D') return {PromptAnswer::remove};
                if (c == 'P') return {PromptAnswer::next_page};
                if (c == 'N') return {PromptAnswer::next_person};
                if (c == 'F') return {PromptAnswer::former_person};
                if (c < '0' || c > '9') continue;
                digits = c;
                run.s.screen().write_cells(24, 29, digits, input_colour(run));
                // On the potential member page the first digit is the whole code and goes straight
                // on to the check below. Elsewhere a second digit or ENTER completes it: 7 and
                // ENTER gives 7, 0 and 7 gives 7 as well, 1 and 2 gives 12 without ENTER.
                if (page != potential_page) {
                    run.s.screen().locate(24, 30);
                    continue;
                }
            } else if (key.is(platform::backspace)) {
                break;  // the prompt again
            } else if (c >= '0' && c <= '9') {
                digits += c;
                run.s.screen().write_cells(24, 30, std::string(1, c), input_colour(run));
            } else if (!key.is(platform::enter)) {
                continue;
            } else if (digits == "0") {
                break;  // "0" then ENTER is ignored: the prompt again
            }
            const int number = std::stoi(digits);
            if (number >= 1 && number <= code_limit(run, page)) return {PromptAnswer::code, number};
            break;  // a code of 0 or above the limit is ignored
        }
    }
}

// The fields from `code` on, one after another as TAB and Backspace lead; false when Esc left
// the person.
bool edit_from(EditRun& run, int page, int code) {
    // Each round opens one field. Starting at code 5, TAB tries 6 and Backspace 4, and numbers
    // without a field are stepped over in the same direction. Running past either end of the page
    // returns true, which brings the code prompt back.
    for (;;) {
        // On page 2 row 23 holds a line of the frame, so it is left alone there.
        if (page != 2) clear_row(run, 23);
        edit_hint(run);
        // Set as soon as a field is opened, whether or not its value turns out different, so
        // leaving the person afterwards goes through the save.
        run.work.changed = true;
        const FieldEnd end = edit_field(run, page, code);
        if (end == FieldEnd::leave) return false;
        if (end == FieldEnd::prompt) return true;
        const int step = end == FieldEnd::next ? 1 : -1;
        int c = code + step;
        while (c >= 1 && c <= code_limit(run, page) && !code_has_field(run, page, c)) c += step;
        if (c < 1 || c > code_limit(run, page)) return true;
        code = c;
    }
}

// The pages go round 1, 2, 1, or 1, 2, 3, 1 for a potential member.
int next_page(const EditRun& run, int page) {
    if (page == 1) return 2;
    if (page == 2 && is_potential_member(run)) return potential_page;
    return 1;
}

void show_page(EditRun& run, int page) {
    // save_changes and delete_shown_person read this page to decide whether row 23 may be cleared,
    // so it must match what is on screen.
    run.work.page = page;
    draw_page_frame(run, page);
    show_page_values(run, page);
}

}  // namespace

// Clears the form and draws the fixed texts and lines of a page, without its field values. The
// search screen uses the frame of page 1 alone; show_page and the removal of a list entry call
// show_page_values afterwards, since clearing wipes the values too.
void draw_page_frame(EditRun& run, int page) {
    auto& s = run.s;
    const auto& c = s.block.colours;
    shared::clear_form(s, c(shared::scheme::entry, shared::role::normal),
                       c(shared::scheme::entry, shared::role::background), 1, 24);
    shared::show_edit_screen_text(s, run.texts, page, normal_colour(run));
    if (page == 1) {
        put_line(run, 1, '\xCD');
        put_line(run, 17, '\xC4');
        put_line(run, 22, '\xCD');
        put_text(run, 15, 50, run.user_date_label + ":");
        put_text(run, 16, 50, run.user_field_label + ":");
    } else if (page == 2) {
        put_line(run, 2, '\xCD');
        put_line(run, 17, '\xC4');
        put_line(run, 23, '\xCD');
        shared::draw_name_row(run, run.person.page1, run.place.person);
    } else {
        put_line(run, 2, '\xCD');
        put_line(run, 20, '\xCD');
        put_text(run, 1, 2, "RECORD NUMBER:            NAME:");
        s.screen().write_cells(1, 17, number_shown(run), input_colour(run));
        s.screen().write_cells(1, 34, shared::person_name_shown(run.person.page1), input_colour(run));
    }
}

// Replaces everything held about the person with what is on file, so edits not yet saved are lost:
// callers moving on from a changed person run save_changes first.
void load_person(EditRun& run, const shared::FoundPerson& found) {
    auto& w = run.work;
    run.place = found.place;
    w.position = found.position;
    run.person.page1 = found.record.page1;
    run.person.page2 = found.record.page2;
    const long n = found.place.person;
    // A person without a potential member record gets a new one under his number, so the third
    // page has something to show and edit; a record on file replaces it.
    run.person.potential = shared::new_potential_record(n);
    if (found.place.potential_record > 0) {
        const std::string pot = run.files->persons.potfl.read(found.place.potential_record);
        run.person.potential = shared::as_text_record(pot, shared::potential_record_length);
    }
    // Read whatever the shut-in code says now: a former shut-in made one again finds his kind
    // and his visits as they were, and the save writes them back unchanged.
    w.shut_in_visits.clear();
    if (found.place.shut_in_record > 0)
        w.shut_in_visits = shared::as_text_record(run.files->visits.svis.read(found.place.shut_in_record),
                                                  shared::shut_in_visit_record_length);
    // Needs page2 of the new person already in place, because the names are found through its
    // links.
    fill_family_names(run);
    w.family_changed = {};
    // The address block and envelope number as they are on file, kept beside the edited record.
    // The save is planned with both, and a deletion is given this envelope number rather than an
    // edited one.
    w.old_address_block = shared::address_block(run.person.page1, run.area_with_address);
    w.old_envelope = static_cast<long>(shared::number_value(shared::get(run.person.page1, p1::envelope)));
    w.changed = false;
}

// The code prompt as it stood when the field was opened, for a field taken up again after the help
// viewer.
void code_prompt_with(EditRun& run, int page, int code) {
    code_prompt(run, page);
    std::string typed = std::to_string(code);
    // Fills the two places of the mask as a typed code would: 7 shows as "7_", 12 as it is.
    if (page != potential_page && typed.size() < 2) typed += '_';
    run.s.screen().write_cells(24, 29, typed, input_colour(run));
}

// Runs the pages of one person until he is left. True means that another person has been loaded
// into run and is still to be drawn; false means that this one was left or deleted, or that no
// person could be loaded after a step. A resume_code above 0 first reopens that field, and the
// prompt follows unless Esc left it.
bool show_person(EditRun& run, int page, int resume_code) {
    show_page(run, page);
    if (resume_code > 0) code_prompt_with(run, page, resume_code);
    if (resume_code > 0 && !edit_from(run, page, resume_code)) {
        save_changes(run);
        return false;
    }
    for (;;) {
        const PromptAnswer a = read_prompt(run, page);
        switch (a.what) {
            case PromptAnswer::leave:
                save_changes(run);
                return false;
            case PromptAnswer::remove:
                // No save here: a deletion has already dropped the edits. When it is declined or
                // refused, the prompt comes back with the edits still pending.
                if (delete_shown_person(run)) return false;
                break;
            case PromptAnswer::next_page:
                page = next_page(run, page);
                show_page(run, page);
                break;
            case PromptAnswer::next_person:
            case PromptAnswer::former_person: {
                // Must come before load_person, which overwrites the edited record and clears the
                // changed mark.
                save_changes(run);
                const auto mode = static_cast<shared::SearchMode>(run.work.search_mode);
                auto found = shared::step_person(run.search_files(), mode, run.work.position,
                                                 a.what == PromptAnswer::next_person);
                // With nobody further in that direction, the person at the present position is
                // read again and shown.
                if (!found) found = shared::person_at(run.search_files(), mode, run.work.position);
                if (!found) return false;
                load_person(run, *found);
                return true;
            }
            case PromptAnswer::code:
                // A number within the limit can still have no field on this page; it is ignored
                // and the prompt is drawn again.
                if (!code_has_field(run, page, a.code_number)) break;
                if (!edit_from(run, page, a.code_number)) {
                    save_changes(run);
                    return false;
                }
                break;
        }
    }
}

}  // namespace inquiry_edit
