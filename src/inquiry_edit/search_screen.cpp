// The search screen: a record number or a name, the persons offered one by one for a name, and
// the messages for a person not on file.
#include "inquiry_edit/edit_run.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace inquiry_edit {

namespace {

constexpr const char* record_number_field = "011900000401.1RECORD NUMBER";
constexpr const char* last_name_field = "031500102901.1LAST NAME";
constexpr const char* first_name_field = "041500101201.1FIRST NAME";
constexpr const char* middle_initial_field = "043800100101.1MIDDLE INITIAL";

enum class Search { found, again, leave };

// For the fields typed from their first character. The record number and the last name call
// input_field themselves, because their first character was already read by find_person and they
// need options.
shared::FieldResult ask(EditRun& run, const char* descriptor) {
    return shared::input_field(run.s, run.input, shared::FieldDescriptor::parse(descriptor), "");
}

void put_input(EditRun& run, int row, int col, std::string_view text) {
    run.s.screen().write_cells(row, col, text, input_colour(run));
}

// A message on row 24 that stays until the next key.
void show_message(EditRun& run, int col, std::string_view text) {
    run.s.console.beep();
    run.s.screen().write_cells(24, col, text, message_highlight(run));
    // While this is set, start_search_screen leaves row 24 alone; find_person clears the row and
    // the mark at the next key.
    run.message_shown = true;
}

// Puts empty masks over a name that was searched for. start_search_screen redraws only the record
// number and the last name, so without this the first name and initial would stay on screen.
void name_masks(EditRun& run) {
    put_input(run, 4, 15, std::string(30, '_'));
    put_input(run, 5, 16, std::string(12, '_'));
    put_input(run, 5, 39, "_");
}

// Rows 23 and 25 (and 24 unless a message stands there), the masks, the hint.
void start_search_screen(EditRun& run, bool cursor_on_name) {
    clear_row(run, 23);
    if (!run.message_shown) clear_row(run, 24);
    put_input(run, 2, 19, "_____");
    put_input(run, 4, 15, std::string(30, '_'));
    shared::show_hint_line(run.s, std::string(14, ' ') + "^ ENTER record number or name of desired person ^");
    run.input.page_hint.clear();
    if (cursor_on_name) run.s.screen().locate(4, 15);
    else run.s.screen().locate(2, 19);
}

void searching(EditRun& run) {
    clear_row(run, 23);
    // Shown before the search begins, and present() brings it to the screen at once instead of
    // after the work is done.
    run.s.screen().write_cells(23, 35, "Searching...", message_highlight(run));
    run.s.console.present();
}

Search by_number(EditRun& run, char first_digit) {
    // The digit that opened the search is put back in front of the rest: 3 shows as "3____", and
    // 00 typed after it makes 300.
    put_input(run, 2, 19, std::string(1, first_digit) + "____");
    // The digits after the first may all be zeros (10, 300, 10000): the number is the first
    // digit and these together.
    shared::FieldOptions options;
    options.zero_allowed = true;
    const shared::FieldResult r =
        shared::input_field(run.s, run.input, shared::FieldDescriptor::parse(record_number_field), "", options);
    if (r.escape || r.back) return Search::again;
    const std::string digits = std::string(1, first_digit) + r.value;
    const long n = static_cast<long>(shared::number_value(digits));
    const auto found = shared::find_by_number(run.search_files(), n);
    if (!found) {
        show_message(run, 45, "RECORD NUMBER " + digits + "NOT ON FILE");
        return Search::again;
    }
    // The mode is kept for show_person, whose next and former keys step from this person in the
    // order he was found by.
    run.work.search_mode = static_cast<int>(shared::SearchMode::by_number);
    load_person(run, *found);
    return Search::found;
}

// Called back by search_by_name with a person it has found. Y takes him, N goes on with the
// search, and Esc gives the whole search up.
shared::OfferAnswer offer(EditRun& run, const shared::FoundPerson& found) {
    auto& screen = run.s.screen();
    const std::string& p1 = found.record.page1;
    clear_row(run, 23);
    screen.write_cells(23, 1, "Desired person? ", message_colour(run));
    screen.locate(23, 18);
    shared::print_prompt(run.s, "[Y/N]:", shared::scheme::entry);
    // The offer cuts the middle initial too: a person without one is "SMALL, JOE ".
    const std::string who = "'" + shared::record_number_text(found.place.person) + "  " +
                            shared::name_shown(shared::get(p1, shared::page1::last_name),
                                               shared::get(p1, shared::page1::first_name),
                                               shared::trim_field(shared::get(p1, shared::page1::middle_initial))) +
                            "'";
    screen.write_cells(23, 25, who, message_colour(run));
    screen.locate(23, 25 + static_cast<int>(who.size()));
    switch (wait_for_one_of(run, "YN\x1b")) {
        case 'Y': return shared::OfferAnswer::take;
        // The offer has taken over row 23, so the searching message is put back before the search
        // goes on.
        case 'N': searching(run); return shared::OfferAnswer::skip;
        default: return shared::OfferAnswer::give_up;
    }
}

Search by_name(EditRun& run, char first_letter) {
    first_letter = shared::upper_case(first_letter);
    put_input(run, 4, 15, std::string(1, first_letter) + std::string(29, '_'));
    shared::NameSearch search;
    shared::FieldOptions rest_of_name;
    // Tells the field that one letter already stands before it; the field itself returns only the
    // rest, and the two are joined below.
    rest_of_name.typed_before = first_letter;
    const shared::FieldResult last = shared::input_field(run.s, run.input, shared::FieldDescriptor::parse(last_name_field),
                                                         "", rest_of_name);
    if (last.escape || last.back) return Search::again;
    search.last_name = std::string(1, first_letter) + last.value;
    // The masks for first name and initial are drawn afresh just before each is asked, because
    // text from a search given up earlier may still stand there.
    put_input(run, 5, 16, std::string(12, '_'));
    const shared::FieldResult first = ask(run, first_name_field);
    if (first.escape || first.back) return Search::again;
    search.first_name = first.value;
    put_input(run, 5, 39, "_");
    const shared::FieldResult middle = ask(run, middle_initial_field);
    if (middle.escape || middle.back) return Search::again;
    search.middle_initial = middle.value;

    searching(run);
    const auto result = shared::search_by_name(run.search_files(), search,
                                               [&](const shared::FoundPerson& f) { return offer(run, f); });
    // The search ends in one of three ways: a person taken, given up with Esc, or neither, which
    // is reported as not on file.
    if (result.taken) {
        run.work.search_mode = static_cast<int>(shared::SearchMode::by_name);
        load_person(run, *result.taken);
        return Search::found;
    }
    if (result.gave_up) return Search::again;
    name_masks(run);
    clear_row(run, 23);
    show_message(run, 2, "DESIRED PERSON NOT ON FILE     ");
    return Search::again;
}

}  // namespace

// Returns true with the chosen person loaded into run, false when Esc leaves the search. The first
// key decides the kind of search: a digit starts one by number and a letter one by name, wherever
// the cursor stands, and that key becomes the first character of the field.
bool find_person(EditRun& run) {
    draw_page_frame(run, 1);
    bool cursor_on_name = false;
    for (;;) {
        start_search_screen(run, cursor_on_name);
        Search outcome = Search::again;
        while (outcome == Search::again) {
            const platform::Key key = run.s.console.read_key();
            // Whatever key comes clears the message and is then still acted on, so a new search
            // can be typed straight over it.
            if (run.message_shown) {
                clear_row(run, 24);
                run.message_shown = false;
            }
            const char c = shared::upper_case(static_cast<char>(key.ch));
            if (key.is(platform::escape)) return false;
            if (key.is(platform::enter)) {
                // Remembered outside the loop, so after a search without result the cursor returns
                // to the last name and not to the record number.
                cursor_on_name = true;
                run.s.screen().locate(4, 15);
            } else if (c >= '0' && c <= '9') {
                outcome = by_number(run, c);
                // Leaves the key loop even when the outcome is again, so that the outer loop
                // redraws the masks before the next key is read.
                break;
            } else if (!key.extended() && shared::is_letter(c)) {
                outcome = by_name(run, c);
                break;
            }
        }
        if (outcome == Search::found) return true;
    }
}

}  // namespace inquiry_edit
