// The church member directory: one entry per household, in the order of the request, with the
// page heading, the names of head and spouse, address and phones, the alternate address and the
// children living at home.
#include <algorithm>

#include "lists2/lists2_run.hpp"
#include "lists2/typeset_directory.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace lists2 {

using shared::field_of;
using shared::first_of;
using shared::value_of;
using shared::without_trailing_blanks;
using shared::ScannedPerson;
using shared::PersonView;
namespace page1 = shared::page1;
namespace page2 = shared::page2;

namespace {

// The box-drawing lines of code page 437, used on the screen; other outputs get "-" and "="
// instead.
constexpr char single_line = '\xC4';
constexpr char double_line = '\xCD';


// The code decides how a person appears: "2" adds a "*" to the name, and "3" keeps a child out of
// the family's list.
char include_of(const PersonView& p) { return first_of(field_of(p.page2, page2::include)); }
// Any code other than "0" counts as terminated, a blank one too.
bool terminated(const PersonView& p) { return first_of(field_of(p.page2, page2::termination)) != '0'; }

// The birth year is given: its two characters are neither blanks nor end in "?".
bool birth_year_given(const PersonView& p) {
    // The year is the fifth and sixth character of the stored date.
    const std::string_view year = field_of(p.page1, page1::birth_date).substr(4, 2);
    return year != "  " && !year.empty() && year.back() != '?';
}

// A phone is present when its area code is given (not 000, not blank).
bool phone_present(std::string_view phone) { return value_of(phone.substr(0, 3)) > 0; }

// The spouse the family line names: on file and not terminated.
std::optional<ScannedPerson> living_spouse(const ListsRun& run, const PersonView& p) {
    // The marital status is tested first, so a spouse link left in the record of someone no longer
    // married is ignored.
    if (first_of(field_of(p.page1, page1::marital_status)) != 'M') return std::nullopt;
    auto spouse = run.persons.look_up_text(field_of(p.page2, page2::family_link(shared::relation::spouse)));
    if (!spouse || terminated(spouse->record)) return std::nullopt;
    return spouse;
}

std::string stored_name(const PersonView& p) {
    // The fields keep their padding, so comparing two such strings compares last name, then first
    // name, then initial.
    return std::string(field_of(p.page1, page1::last_name)) + std::string(field_of(p.page1, page1::first_name)) +
           std::string(field_of(p.page1, page1::middle_initial));
}

bool is_screen(const ListsRun& run) { return run.r.output_kind == shared::output_screen; }

void colour(ListsRun& run, platform::Attribute a) {
    if (is_screen(run)) run.s.screen().set_colour(a);
}

void highlighted(ListsRun& run, std::string_view text) {
    colour(run, run.bright);
    run.out.text(text);
    // Returns to the normal colour, so callers can go on with plain text directly.
    colour(run, run.normal);
}

void page_heading(ListsRun& run) {
    auto& sc = run.s.screen();
    // Page 0 means that nothing has been written yet; write_directory_entry and end_directory rely
    // on this to start page 1.
    const bool first_page = run.page == 0;
    if (run.r.output_kind == shared::output_printer) run.out.new_page();
    if (is_screen(run) && first_page) {
        sc.reset_print_area();
        colour(run, run.normal);
        run.out.form_feed();
    }
    // The full heading takes four lines: date and title, church, rule and a blank line. The later
    // screen headings also start at 4, although they write just a rule, so the pages keep the same
    // length.
    run.line_counter = 4;
    if (is_screen(run) && !first_page) {
        run.out.tab(1);
        run.out.text(std::string(80, single_line));
        ++run.page;
        // The new page number goes into the heading at the top of the screen, so the cursor's
        // place is noted and restored for the entry that follows.
        const int row = sc.cursor_row(), col = sc.cursor_col();
        sc.write_cells(1, 77, shared::number_text(run.page) + " ", run.normal);
        sc.locate(row, col);
        return;
    }
    ++run.page;
    const int m = run.directory.margin;
    run.out.tab(m);
    run.out.text(shared::date_shown(run.today));
    run.out.tab(29);
    run.out.text("CHURCH MEMBER DIRECTORY");
    run.out.tab(73);
    run.out.text("Page");
    run.out.number(run.page);
    run.out.end_line();
    const int width = static_cast<int>(run.church_name.size() + run.church_city_line.size());
    // Centres the line on 80 columns by the length of the two texts: 50 characters start at column
    // 15. The lower bound of 1 covers texts too long to centre.
    run.out.tab(std::max(1, (80 - width) / 2));
    run.out.line(run.church_name + " - " + run.church_city_line);
    run.out.line(std::string(80, is_screen(run) ? single_line : '-'));
    run.out.end_line();
    // Set after the heading is written, so that it stands above the area in which the entries
    // appear.
    if (is_screen(run)) sc.set_print_area(4, 24);
    // Done once, with the first heading; the typeset output, which has no such heading, does it in
    // write_directory_entry.
    if (first_page) run.out.arm_abort(true);
}

// The city line of the family, or nothing when it is the church's own town.
std::optional<std::string> family_city_line(const ListsRun& run, const PersonView& p) {
    // Built in the same form as church_city_line, city, state and ZIP with single blanks between.
    // With "Ames IA 50010" as the church's line, a family with that city, state and first five
    // digits gets no city line, whatever follows in its ZIP.
    const std::string line =
        without_trailing_blanks(field_of(p.page1, page1::city)) + " " + std::string(field_of(p.page1, page1::state)) + " ";
    const std::string zip = shared::zip_shown(field_of(p.page1, page1::zip));
    // The church's own town is told by the first 5 digits alone.
    if (line + zip.substr(0, 5) == run.church_city_line) return std::nullopt;
    return line + zip;
}

// A child at home: on file, not terminated, single, in the directory, and 17 or under when his
// birth year is given.
bool child_at_home(const ListsRun& run, const PersonView& c) {
    if (terminated(c) || first_of(field_of(c.page1, page1::marital_status)) != 'S' || include_of(c) == '3') return false;
    // A child without a birth year counts as at home, since his age cannot be told; with one, 17
    // is still in and 18 is out.
    return !birth_year_given(c) || shared::age_shown(field_of(c.page1, page1::birth_date), run.today) <= 17;
}

// The children at home of the person, then the spouse's own that the person's links do not name:
// the first name, the last name when it is not the family's, "*" for include code 2.
std::vector<std::string> children_at_home(const ListsRun& run, const PersonView& p, const std::string& family_name,
                                          const PersonView* spouse) {
    std::vector<std::string> names;
    // The link numbers of the person himself, by which the spouse's links to the same children are
    // recognised.
    std::vector<long> own;
    const auto take = [&](std::string_view link) {
        // A link of zero names nobody.
        if (value_of(link) == 0) return;
        const auto child = run.persons.look_up_text(link);
        if (!child || !child_at_home(run, child->record)) return;
        const PersonView& c = child->record;
        std::string text = without_trailing_blanks(field_of(c.page1, page1::first_name));
        const std::string last = without_trailing_blanks(field_of(c.page1, page1::last_name));
        // Only the child's name is put in upper case for the test, so family_name must already be
        // in upper case, as directory_entry passes it. The name is printed as stored.
        if (shared::upper_case(last) != family_name) text += " " + last;
        if (include_of(c) == '2') text += "*";
        names.push_back(std::move(text));
    };
    for (int i = shared::relation::first_child; i <= shared::relation::last_child; ++i) {
        // Noted before the child is checked, so one who is turned down here is not tried again
        // through the spouse.
        own.push_back(value_of(field_of(p.page2, page2::family_link(i))));
        take(field_of(p.page2, page2::family_link(i)));
    }
    if (!spouse) return names;
    for (int i = shared::relation::first_child; i <= shared::relation::last_child; ++i) {
        const std::string_view link = field_of(spouse->page2, page2::family_link(i));
        // With 41 and 42 linked from the person and 42 and 57 from the spouse, this loop takes
        // just 57.
        if (std::find(own.begin(), own.end(), value_of(link)) == own.end()) take(link);
    }
    return names;
}

}  // namespace

// Collects everything an entry shows and writes nothing, so the typeset document and both line
// layouts work from the same content. Parts that are not to be printed stay unset in the entry.
DirectoryEntry directory_entry(const ListsRun& run, const PersonView& p) {
    DirectoryEntry e;
    // Upper case here serves three uses: the name line, the comparison with the spouse's last name
    // and the family name for the children.
    const std::string last = shared::upper_case(without_trailing_blanks(field_of(p.page1, page1::last_name)));
    e.name_line = last + ", " + without_trailing_blanks(field_of(p.page1, page1::first_name));
    const char mi = first_of(field_of(p.page1, page1::middle_initial));
    if (mi != ' ') e.name_line += " " + std::string(1, mi);
    if (include_of(p) == '2') e.name_line += "*";
    const auto spouse = living_spouse(run, p);
    if (spouse) {
        const PersonView& sp = spouse->record;
        const char inc = include_of(sp);
        // With other codes the spouse is not named, but still counts below for the work phone and
        // the children.
        if (inc == '1' || inc == '2') {
            const std::string sp_last = shared::upper_case(without_trailing_blanks(field_of(sp.page1, page1::last_name)));
            std::string sp_name = without_trailing_blanks(field_of(sp.page1, page1::first_name));
            const char sp_mi = first_of(field_of(sp.page1, page1::middle_initial));
            if (sp_mi != ' ') sp_name += " " + std::string(1, sp_mi);
            // The spouse's last name is given only when it differs: "SMITH, John A/Mary" or
            // "SMITH, John A/JONES, Mary".
            e.name_line += "/" + (sp_last != last ? sp_last + ", " + sp_name : sp_name);
            if (inc == '2') e.name_line += "*";
        }
    }
    e.address_one = std::string(field_of(p.page1, page1::address_one));
    e.address_two = std::string(field_of(p.page1, page1::address_two));
    e.city_line = family_city_line(run, p);
    const std::string_view home = field_of(p.page1, page1::home_phone);
    // The home phone needs the person's consent, "Y" in the publish field, besides an area code.
    if (phone_present(home) && first_of(field_of(p.page2, page2::publish)) == 'Y') e.home_phone = shared::phone_shown(home);
    if (run.directory.work_phones) {
        const std::string_view work = field_of(p.page2, page2::work_phone);
        if (phone_present(work)) e.work_phone = shared::phone_shown(work);
        if (spouse && phone_present(field_of(spouse->record.page2, page2::work_phone)))
            e.spouse_work_phone = shared::phone_shown(field_of(spouse->record.page2, page2::work_phone));
    }
    // The end date alone tells whether there is an alternate address; the start date is not
    // tested.
    if (value_of(field_of(p.page2, page2::alternate_thru)) > 0) {
        const std::string from(field_of(p.page1, page1::alternate_from));
        const std::string thru(field_of(p.page2, page2::alternate_thru));
        e.alternate = DirectoryEntry::Alternate{
            shared::month_day_shown(from), shared::month_day_shown(thru),
            std::string(field_of(p.page1, page1::alternate_address)),
            without_trailing_blanks(field_of(p.page1, page1::alternate_city)) + " " +
                without_trailing_blanks(field_of(p.page2, page2::alternate_state)) + " " +
                std::string(field_of(p.page2, page2::alternate_zip)).substr(0, 5)};
    }
    // The pointer leads into the local spouse, which lives until the return; the children are
    // copied out as texts.
    e.children = children_at_home(run, p, last, spouse ? &spouse->record : nullptr);
    return e;
}

namespace {

// "From MM/DD thru MM/DD: address" at from_col, the alternate city line at city_col.
void alternate_address(ListsRun& run, const DirectoryEntry& e, int from_col, int city_col) {
    // Both layouts call this last for each entry, with columns of their own, and leave the test to
    // this place.
    if (!e.alternate) return;
    run.out.tab(from_col);
    highlighted(run, "From ");
    run.out.text(e.alternate->from);
    highlighted(run, " thru ");
    run.out.line(e.alternate->thru + ": " + e.alternate->address);
    run.out.tab(city_col);
    run.out.line(e.alternate->city_line);
    run.line_counter += 2;
}

// Writes the name at the margin, the address at column 37 and the phones at column 67. Address
// lines are not ended here: the next one starts with a tab back to column 37, and line_counter is
// raised by hand beside it. A line added here must be counted too, or the page breaks move.
void entry_phones_right(ListsRun& run, const DirectoryEntry& e) {
    const int m = run.directory.margin;
    const bool address_two = !shared::is_blank(e.address_two);
    // Tells whether a phone was the last thing written on the current address line. Each new
    // address line clears it, and if it is still set at the end one more line is counted.
    bool phone_flag = false;
    run.out.tab(m);
    run.out.text(e.name_line + " ");
    // Leaves a blank before the address: with margin 1, a name of 35 characters ends in column 35
    // and the address can follow at 37. A longer name pushes the address to the next line.
    const bool long_name = static_cast<int>(e.name_line.size()) > 36 - m;
    if (!long_name) run.out.tab(37), run.out.text(e.address_one);
    if (e.home_phone) {
        run.out.tab(67);
        run.out.text(*e.home_phone);
        phone_flag = true;
    }
    ++run.line_counter;
    if (long_name) {
        run.out.tab(37);
        run.out.text(e.address_one);
        phone_flag = false;
        ++run.line_counter;
        // The work phone goes on the first line below the name that has address text. This is the
        // first of three places for it, and their conditions exclude each other, so it is printed
        // once.
        if (e.work_phone) run.out.tab(67), run.out.text(*e.work_phone + "wh"), phone_flag = true;
    }
    if (address_two) {
        run.out.tab(37);
        run.out.text(e.address_two);
        phone_flag = false;
        ++run.line_counter;
        // The second place, for a name that left the address on its own line.
        if (e.work_phone && !long_name) run.out.tab(67), run.out.text(*e.work_phone + "wh"), phone_flag = true;
    }
    if (e.city_line) {
        run.out.tab(37);
        run.out.text(*e.city_line);
        phone_flag = false;
        ++run.line_counter;
    }
    // The third place, when neither a long name nor a second address line has taken it.
    if (e.work_phone && !address_two && !long_name)
        run.out.tab(67), run.out.text(*e.work_phone + "wh"), phone_flag = true;
    if (e.spouse_work_phone) {
        run.out.tab(67);
        run.out.text(*e.spouse_work_phone + "ws");
    }
    if (phone_flag) ++run.line_counter;
    alternate_address(run, e, 15, 37);
}

// Writes the phone at the margin, the name 13 columns further and the address at column 51, so the
// phones form a column of their own. As in the other layout, line_counter must follow each line
// written.
void entry_phones_left(ListsRun& run, const DirectoryEntry& e) {
    const int m = run.directory.margin;
    const bool address_two = !shared::is_blank(e.address_two);
    run.out.tab(m);
    // Twelve dashes fill the place of a phone that is missing or not to be published.
    run.out.text(e.home_phone ? *e.home_phone : std::string(12, '-'));
    run.out.tab(m + 13);
    run.out.text(e.name_line + " ");
    // The name starts at margin + 13: with margin 1, 36 characters fill columns 14 to 49, which
    // leaves a blank before the address at 51.
    const bool long_name = static_cast<int>(e.name_line.size()) > 37 - m;
    if (!long_name) run.out.tab(51), run.out.text(e.address_one);
    ++run.line_counter;
    if (e.work_phone || e.spouse_work_phone) {
        run.out.tab(m);
        if (e.work_phone) run.out.text(*e.work_phone + "wh ");
        if (e.spouse_work_phone) {
            if (e.work_phone) run.out.text(" -  ");
            run.out.text(*e.spouse_work_phone + "ws");
        }
        // The work phones share their line with the next piece of address text, which counts that
        // line itself. They are counted here only when no such text follows.
        if (!e.city_line && !address_two && !long_name) ++run.line_counter;
    }
    // The commas make the whole chain depend on the test, so the counter rises only when the text
    // is written.
    if (long_name) run.out.tab(51), run.out.text(e.address_one), ++run.line_counter;
    if (address_two) run.out.tab(51), run.out.text(e.address_two), ++run.line_counter;
    if (e.city_line) run.out.tab(51), run.out.text(*e.city_line), ++run.line_counter;
    alternate_address(run, e, 28, 51);
}

void children(ListsRun& run, const DirectoryEntry& e) {
    for (std::size_t i = 0; i < e.children.size(); ++i) {
        // The label and the line count come with the first child, so an entry without children
        // gets neither.
        if (i == 0) {
            run.out.tab(run.directory.margin + 3);
            highlighted(run, "Children: ");
            ++run.line_counter;
        } else {
            run.out.text(", ");
        }
        run.out.text(e.children[i]);
    }
}

void space_between_families(ListsRun& run) {
    const int s = run.directory.lines_between;
    if (s < 2) return;
    // One less than the line ends written below, since the first of them just ends the entry's
    // last line: with 2, one blank line is counted.
    run.line_counter += s - 1;
    // Near the foot of the page the blank lines are left out. The counter is then above 55, so the
    // next entry starts a new page anyway.
    if (run.line_counter < 57)
        for (int i = 0; i < s; ++i) run.out.end_line();
}

}  // namespace

// Chooses the one person of a household under whom its entry is written; the others appear within
// that entry or not at all. The tests run from the person's own record to those of his relatives,
// and whoever passes them all gets an entry.
bool gets_directory_entry(ListsRun& run, const ScannedPerson& person) {
    const PersonView& p = person.record;
    const char household = first_of(field_of(p.page1, page1::household));
    // Someone known to be under 18 gets an entry only as head of a household.
    if (household != 'H' && birth_year_given(p) && shared::age_shown(field_of(p.page1, page1::birth_date), run.today) < 18)
        return false;
    if (household == 'S') return false;
    // A child of unknown age is left to the parents' entry if at least one parent is on file, not
    // terminated and not kept out by code "3"; otherwise he gets an entry of his own.
    if (household == 'C' && !birth_year_given(p)) {
        for (int i : {shared::relation::father, shared::relation::mother}) {
            const auto parent = run.persons.look_up_text(field_of(p.page2, page2::family_link(i)));
            if (parent && !terminated(parent->record) && include_of(parent->record) != '3') return false;
        }
    }
    // When the spouse is a head as well, the one whose name sorts first gets the entry: of Adams
    // and Baker, Baker is refused here. A spouse who would get no entry does not take it away from
    // this person.
    if (const auto spouse = living_spouse(run, p)) {
        const PersonView& sp = spouse->record;
        // The spouse must also pass the status filter, or the household would vanish.
        if (first_of(field_of(sp.page1, page1::household)) == 'H' && include_of(sp) != '3' &&
            shared::admit_person(run.r, sp) && stored_name(sp) < stored_name(p))
            return false;
    }
    return true;
}

void write_directory_entry(ListsRun& run, const ScannedPerson& person) {
    const DirectoryEntry e = directory_entry(run, person.record);
    // The typeset document lays out its own pages, so neither the page heading nor the line
    // counter is used for it.
    if (run.typeset) {
        if (run.typeset->households() == 0) run.out.arm_abort(true);  // as the heading of page 1 does
        run.typeset->add(e);
        run.out.end_step();
        return;
    }
    if (run.page == 0 || run.line_counter > 55) page_heading(run);
    colour(run, run.normal);
    if (run.directory.phones_left) entry_phones_left(run, e);
    else entry_phones_right(run, e);
    // Follows either layout; the spacing comes after it because its first line end closes the last
    // line of the entry, the children's if there are any.
    children(run, e);
    space_between_families(run);
}

void end_directory(ListsRun& run) {
    if (run.typeset) return;  // the document is completed when the channel closes
    // A directory without entries still gets its heading, so the closing rule does not stand
    // alone.
    if (run.page == 0) page_heading(run);
    run.out.tab(1);
    run.out.text(std::string(80, is_screen(run) ? double_line : '='));
    // Sends out the last printed page; earlier ones are ended by the new page in page_heading.
    if (run.r.output_kind == shared::output_printer) run.out.form_feed();
    if (is_screen(run))
        for (int i = 0; i < 3; ++i) run.out.end_line();
}

}  // namespace lists2
