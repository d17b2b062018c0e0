/*
 * Asks for a church's profile settings on a text screen and stores them, either as a full-screen
 * form for a new installation or as a shorter boxed form for changes. Both run from a single table
 * of fields, built per form, which drives the drawing, the showing of current values and the
 * reading. Each row of that table points at the profile string it fills, so the passes share one
 * ChurchProfile that stays in memory until the save. Esc in a reading pass ends the form before
 * that save. After saving, the year is also copied into the session's block.
 */
#include "main/church_profile_form.hpp"

#include <string>
#include <vector>

#include "data/church_profile.hpp"
#include "main/field_entry.hpp"
#include "platform/keys.hpp"
#include "data/church_file.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;

namespace {

// Picks the field list, the screen layout and the minimum lengths. The second round of the
// first-time form mixes them: first-time fields read under the change rules.
enum class Form { first_time, change };

// One field of the form: where its label stands, the label and choice text, and how it is read.
struct ProfileField {
    int row;
    int col;
    std::string label;
    std::string choice;  // "[Y/N]: " and the like, drawn with its letters highlighted
    int length;
    int first_minimum;   // the minimum in the first-time form; the change form takes 0 everywhere
    bool digits;
    bool password;
    // Pointer to member, so that one loop can show or store any field as p.*(f.value) without a
    // case for each.
    std::string ChurchProfile::*value;
    std::string_view letters = {};  // the letters the choice offers ("YN"); empty: any
    bool month = false;

    // The input begins right after label and choice. For the left margin that is 8 + 30 + 9 =
    // column 47. A changed label therefore moves its own input, and can run into a neighbour on
    // the same row.
    int field_col() const { return col + static_cast<int>(label.size() + choice.size()); }
};

// The fields in the order they are read, on the rows of the form.
std::vector<ProfileField> profile_fields(Form form) {
    using P = ChurchProfile;
    const bool first = form == Form::first_time;
    // The shared fields take nine rows, 4 to 12 in the first-time form and 13 to 21 inside the
    // change box. The rows given further down must fit around them.
    const int top = first ? 4 : 13;
    std::vector<ProfileField> f = {
        {top, 8, "Church street address: ", "", 40, 10, false, false, &P::street},
        {top + 1, 8, "City, state, zip: ", "", 40, 10, false, false, &P::city_line},
        {top + 2, 8, "CHURCH DIRECTORY: Left margin ", "[1 - 9]: ", 1, 1, true, false, &P::left_margin},
        {top + 3, 26, "Spaces between families ", "[1 - 9]: ", 1, 1, true, false, &P::family_spacing},
        {top + 4, 26, "Phone at left or right ", "[L/R]: ", 1, 1, false, false, &P::phone_side, "LR"},
        {top + 5, 26, "Print work phone? ", "[Y/N]: ", 1, 1, false, false, &P::work_phone, "YN"},
        {top + 6, 8, "Change geographic area along with address: ", "[Y/N]: ", 1, 1, false, false, &P::area_with_address, "YN"},
        {top + 7, 8, "Label of user-defined date field: ", "", 12, 3, false, false, &P::user_date_label},
        {top + 8, 8, "Label of user-defined field: ", "", 12, 3, false, false, &P::user_field_label},
    };
    if (first) {
        const std::vector<ProfileField> contributions = {
            {13, 8, "Suppress printing of pledge comparison info? ", "[Y/N]: ", 1, 1, false, false, &P::suppress_pledge, "YN"},
            {14, 8, "Flag contribution deviations ", "[Y/N]; ", 1, 1, false, false, &P::flag_deviations, "YN"},
            {15, 8, "Display name when entering contributions: ", "[Y/N]: ", 1, 1, false, false, &P::display_name, "YN"},
            {16, 8, "CONTRIBUTION STATEMENT: Print detail ", "[Y/N]: ", 1, 1, false, false, &P::statement_detail, "YN"},
            {17, 32, "Print breakdown by period ", "[Y/N]: ", 1, 1, false, false, &P::by_period, "YN"},
            {18, 32, "Print breakdown by account ", "[Y/N]: ", 1, 1, false, false, &P::by_account, "YN"},
            {19, 8, "Month that begins fiscal year: ", "", 2, 2, false, false, &P::fiscal_month, {}, true},
            {19, 44, "Implement three-level subtotaling: ", "", 1, 1, false, false, &P::three_level},
        };
        // Added before the year and the passwords, because the order of the list is the order in
        // which the user is asked.
        f.insert(f.end(), contributions.begin(), contributions.end());
    }
    const int year_row = first ? 20 : 22;
    f.push_back({year_row, 8, "Year: ", "", 4, 4, true, false, &P::year});
    f.push_back({year_row + 1, 8, "Master password: ", "", 6, 3, false, true, &P::master_password});
    // The change form leaves these two out, so the master password is its one password field. The
    // check in read_values relies on that, as it treats any password field as the master one.
    if (first) {
        f.push_back({22, 8, "Contribution password: ", "", 6, 3, false, true, &P::contribution_password});
        f.push_back({22, 44, "Accounting password: ", "", 6, 3, false, true, &P::accounting_password});
    }
    return f;
}

int colour(shared::Session& s, int r) { return s.block.colours(scheme::forms, r); }

void draw_form(KirvRun& run, Form form, const std::vector<ProfileField>& fields) {
    auto& s = run.s;
    auto& screen = s.screen();
    const int fg = colour(s, role::normal), bg = colour(s, role::background);
    if (form == Form::first_time) {
        shared::clear_rows(s, 1, 24, fg, bg);
        shared::print_at(s, 1, 31, "CHURCH PROFILE", colour(s, role::title), bg);
        shared::print_at(s, 2, 1, std::string(80, '\xC4'), colour(s, role::lines), bg);
        shared::print_at(s, 3, 8, "Church name:", fg, bg);
        shared::print_at(s, 3, 21, shared::church_name_shown(s.folder, s.block.program_prefix), colour(s, role::data), bg);
        shared::print_at(s, 23, 1, std::string(80, '\xC4'), colour(s, role::lines), bg);
    } else {
        shared::draw_box(s, 12, 24, 5, 75);
    }
    for (const auto& f : fields) {
        // The position is given for the label alone; the choice text and the underscores follow
        // from the cursor, ending up where field_col() places the input.
        shared::print_at(s, f.row, f.col, f.label, fg, bg);
        shared::choice_text(s, f.choice, scheme::forms);
        screen.set_colour(fg, bg);
        screen.print(std::string(static_cast<std::size_t>(f.length), '_'));
    }
}

// The form affects nothing here but the minimum, which is 0 under Form::change so that Enter can
// leave a field empty.
EntryField entry_of(const ProfileField& f, Form form) {
    return EntryField{.row = f.row,
                      .col = f.field_col(),
                      .maximum = f.length,
                      .minimum = form == Form::first_time ? f.first_minimum : 0,
                      .text = !f.digits,
                      .masked = f.password,
                      .wipe = true,
                      .letters = f.letters,
                      .month = f.month};
}

// The pass that shows the current values; passwords stay underscores.
void show_values(KirvRun& run, const std::vector<ProfileField>& fields, const ChurchProfile& p) {
    for (const auto& f : fields)
        if (!f.password) show_field(run.s, entry_of(f, Form::change), p.*(f.value));
}

// Tells read_values how to go on: given stores the new password, wrong skips to the next field,
// escaped ends the whole pass.
enum class Current { given, wrong, escaped };

// "Current password: ______" beside the master password, checked against the stored one.
Current current_password_given(KirvRun& run, const ProfileField& master) {
    auto& s = run.s;
    shared::print_at(s, master.row, 33, "Current password: ______", colour(s, role::normal), colour(s, role::background));
    // Column 51 is the first underscore of the prompt: 33 plus the 18 characters of "Current
    // password: ".
    const EntryField current{.row = master.row, .col = 51, .maximum = 6, .minimum = 3, .text = true, .masked = true};
    const EntryResult typed = enter_field(s, current);
    if (typed.escape) return Current::escaped;
    // Read from the stored profile again, so the comparison does not depend on the copy being
    // edited.
    const ChurchProfile stored = load_church_profile(s.folder, s.block.data_prefix, s.block.program_prefix);
    // An empty stored password matches nothing; without that test, an empty entry would equal it
    // and be accepted.
    if (!stored.master_password.empty() && typed.text == stored.master_password) return Current::given;
    s.console.beep();
    shared::print_at(s, 15, 15, "** INVALID CURRENT PASSWORD...PASSWORD UNCHANGED **", colour(s, role::highlight),
                     colour(s, role::background));
    s.console.read_key();  // the refusal stays in view until the user has seen it
    return Current::wrong;
}

// The reading pass: false on Esc. A field left empty keeps its value. In the change form a new
// master password is taken only with the current one.
bool read_values(KirvRun& run, Form form, bool check_master, const std::vector<ProfileField>& fields, ChurchProfile& p) {
    auto& s = run.s;
    for (const auto& f : fields) {
        s.screen().set_colour(colour(s, role::data), colour(s, role::background));
        const EntryResult typed = enter_field(s, entry_of(f, form));
        // Fields read before Esc are already in p, so a caller must not save it after false.
        if (typed.escape) return false;
        if (typed.text.empty()) continue;
        if (f.password && check_master) {
            // The change form's minimum of 0 lets one or two characters through; they are dropped
            // here and the old password stays.
            if (typed.text.size() < 3) continue;
            const Current current = current_password_given(run, f);
            if (current == Current::escaped) return false;
            if (current == Current::wrong) continue;
        }
        p.*(f.value) = typed.text;
    }
    return true;
}

// "All information correct? [Y/N]: Y": true for Y or Enter.
bool all_information_correct(KirvRun& run) {
    auto& s = run.s;
    auto& screen = s.screen();
    s.console.beep();
    shared::print_at(s, 24, 2, "All information correct? ", colour(s, role::normal), colour(s, role::background));
    shared::choice_text(s, "[Y/N]: Y", scheme::forms);
    // Steps back onto the "Y" just printed, so the cursor stands on the default answer.
    screen.locate(24, screen.cursor_col() - 1);
    screen.show_cursor(true);
    for (;;) {
        const platform::Key key = s.console.read_key();
        const char c = shared::upper_case(static_cast<char>(key.ch));
        if (key.is(platform::enter) || c == 'Y' || c == 'N') {
            screen.show_cursor(false);
            shared::print_at(s, 24, 1, std::string(79, ' '), colour(s, role::normal), colour(s, role::background));
            // Enter is no 'N' and so counts as yes; other keys never get here and the loop waits
            // on.
            return c != 'N';
        }
    }
}

}  // namespace

bool first_time_profile(KirvRun& run) {
    auto& s = run.s;
    const auto fields = profile_fields(Form::first_time);
    ChurchProfile p;
    draw_form(run, Form::first_time, fields);
    if (!read_values(run, Form::first_time, false, fields, p)) return false;
    // "N" goes round again with the values just typed: Enter keeps each of them.
    while (!all_information_correct(run)) {
        draw_form(run, Form::first_time, fields);
        show_values(run, fields, p);
        // Form::change is passed for its minimum of 0, which lets Enter keep a value. The master
        // check stays off, since no profile has been saved yet to compare with.
        if (!read_values(run, Form::change, false, fields, p)) return false;
    }
    save_first_profile(s.folder, p, s.block.data_prefix, s.block.program_prefix);
    // Keeps the running session on the year just saved.
    s.block.current_year = p.year;
    shared::clear_rows(s, 1, 25, s.block.colours(scheme::menu, role::normal), s.block.colours(scheme::menu, role::background));
    return true;
}

void change_profile(KirvRun& run) {
    auto& s = run.s;
    const auto fields = profile_fields(Form::change);
    // Starting from the stored profile means that fields the box does not show, or that are left
    // empty, reach the save with their loaded values.
    ChurchProfile p = load_church_profile(s.folder, s.block.data_prefix, s.block.program_prefix);
    draw_form(run, Form::change, fields);
    show_values(run, fields, p);
    // The master check is on here. There is no final question as in the first-time form: finishing
    // the last field saves.
    if (!read_values(run, Form::change, true, fields, p)) return;
    save_church_profile(s.folder, p, s.block.data_prefix, s.block.program_prefix);
    s.block.current_year = p.year;
}

}  // namespace main_program
