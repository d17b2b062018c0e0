/*
 * Keeps the table of columns that a row about a person can have, and converts cells between their
 * typed form and the form the record fields store. column_of_heading finds the column for a
 * heading, stored_value checks a cell by the column's kind and returns a value, a refusal or
 * "empty", and store_in_person writes the value to the record the column names. field_of_person
 * and cell_text go the other way, from record to readable cell. Code cells and phones without an
 * area code depend on a CellContext, so read_cell_context has to run before such cells are
 * converted.
 */
#include "lists/person_columns.hpp"

#include <algorithm>

#include "data/code_tables.hpp"
#include "platform/cp437.hpp"
#include "records/record_file.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"
#include "runner/common_block.hpp"
#include "screen/field_rules.hpp"

namespace shared {

namespace {

namespace p1 = page1;
namespace p2 = page2;
namespace pot = potential;

// ---- The table --------------------------------------------------------------------------------

constexpr const char* status_words =
    "AIPSCMHO|ACTIVE=A|MEMBER=A|ACTIVEMEMBER=A|INACTIVE=I|INACTIVEMEMBER=I|POTENTIAL=P|POTENTIALMEMBER=P|"
    "ASSOCIATE=S|ASSOCIATEMEMBER=S|CHILD=C|MAILING=M|MAILINGLIST=M|HOLD=H|OTHER=O";
// The letters before the first bar are accepted as typed; the pairs after it map words to letters.
// Words must be written as heading_key leaves them, in capitals and without blanks, or
// letter_value will not find them: "Head of household" is looked up as HEADOFHOUSEHOLD.
constexpr const char* household_words =
    "HSPCO|HEAD=H|HEADOFHOUSEHOLD=H|SPOUSE=S|HUSBAND=S|WIFE=S|PARENT=P|CHILD=C|SON=C|DAUGHTER=C|OTHER=O";
// P and U have no word here, so they are accepted only as single letters.
constexpr const char* marital_words =
    "SMDWPU|SINGLE=S|MARRIED=M|DIVORCED=D|WIDOWED=W|WIDOW=W|WIDOWER=W";
constexpr const char* sex_words = "MF|MALE=M|FEMALE=F";

// Gathers the columns in the order they are added. That order matters to column_of_heading, which
// returns the first column whose name or other name fits.
struct Columns {
    std::vector<PersonColumn> all;

    // The reference points into the vector and may dangle after the next add, so finish changing a
    // column before adding another.
    PersonColumn& add(std::string name, std::vector<std::string> others, CellKind kind, CellRecord record, Field field,
                      std::string meaning) {
        PersonColumn c;
        c.name = std::move(name);
        c.other_names = std::move(others);
        c.kind = kind;
        c.record = record;
        c.field = field;
        c.meaning = std::move(meaning);
        all.push_back(std::move(c));
        return all.back();
    }
    PersonColumn& text(std::string name, std::vector<std::string> others, CellRecord record, Field field, int least,
                       std::string meaning) {
        PersonColumn& c = add(std::move(name), std::move(others), CellKind::text, record, field, std::move(meaning));
        // Fewest characters a filled cell may have; text_value refuses a shorter one. A blank cell
        // never gets that far, because stored_value reports it as empty first.
        c.least = least;
        return c;
    }
    // A person's name, which the form gives the capitals of a name.
    PersonColumn& name(std::string name, std::vector<std::string> others, CellRecord record, Field field, int least,
                       CellKind kind = CellKind::text) {
        PersonColumn& c = add(std::move(name), std::move(others), kind, record, field, "");
        c.least = least;
        c.persons_name = true;
        return c;
    }
    PersonColumn& letter(std::string name, std::vector<std::string> others, CellRecord record, Field field,
                         const char* words, std::string meaning) {
        PersonColumn& c = add(std::move(name), std::move(others), CellKind::letter, record, field, std::move(meaning));
        c.words = words;
        return c;
    }
    // least counts the digits that must be known: 4 lets a date stand without its year, while 6
    // makes date_value refuse it.
    PersonColumn& date(std::string name, std::vector<std::string> others, CellRecord record, Field field,
                       std::string meaning, int least = 4) {
        PersonColumn& c = add(std::move(name), std::move(others), CellKind::date, record, field, std::move(meaning));
        c.least = least;
        return c;
    }
    PersonColumn& code(std::string name, std::vector<std::string> others, CellRecord record, Field field, char table,
                       std::string meaning) {
        PersonColumn& c = add(std::move(name), std::move(others), CellKind::code, record, field, std::move(meaning));
        // The letter selects the counts and descriptions in CellContext, so it has to be one of
        // code_table_letters.
        c.table = table;
        return c;
    }
};

constexpr auto page1_record = CellRecord::page1;
constexpr auto page2_record = CellRecord::page2;
constexpr auto potential_record = CellRecord::potential;

void identity_and_codes(Columns& t) {
    t.add("Person number", {"Record number", "Person ID", "Member ID", "ID"}, CellKind::person_number, page1_record,
          p1::record_number, "who the row is; the family links name persons by it");
    // The household belongs to no record: field_of_person returns an empty text for this column
    // and store_in_person writes nothing. The value serves only to tell which rows belong
    // together.
    t.add("Household number", {"Household", "Household ID", "Family", "Family ID", "Family number"},
          CellKind::household, CellRecord::none, {0, 0}, "rows with the same value live together");
    t.letter("Household code", {"Role", "Relationship", "Relation", "Relation to head", "Household role", "Family role"},
             page1_record, p1::household, household_words, "H S P C O or Head, Spouse, Parent, Child, Other");
    t.letter("Status", {"Status code", "Member status", "Membership status"}, page1_record, p1::status, status_words,
             "A I P S C M H O or Active, Inactive, Potential, Associate, Child, Mailing, Hold, Other, Member");
    t.add("Shut-in", {"Shut in code", "Homebound"}, CellKind::yes_no, page1_record, p1::shut_in, "Y or N");
    t.letter("Marital status", {"Marital"}, page1_record, p1::marital_status, marital_words,
             "S M D W P U or Single, Married, Divorced, Widowed");
    t.letter("Sex", {"Gender"}, page2_record, p2::sex, sex_words, "M F or Male, Female");
}

void names_and_address(Columns& t) {
    t.text("Title", {"Prefix"}, page1_record, p1::title, 1, "MR, MRS, DR ...");
    // "Family name" belongs here while "Family" alone means the household. Both work because
    // headings are compared whole, never by their beginning.
    t.name("Last name", {"Surname", "Last", "Family name"}, page1_record, p1::last_name, 2).required = true;
    t.name("First name", {"First", "Given name", "Forename"}, page1_record, p1::first_name, 1).required = true;
    // name() leaves the meaning empty, so it is set on the returned column. The initial kind makes
    // stored_value cut a full middle name to its first character before checking it.
    t.name("Middle initial", {"MI", "Middle", "Middle name", "Initial"}, page1_record, p1::middle_initial, 0,
           CellKind::initial)
        .meaning = "a middle name gives its first letter";
    t.name("Nickname", {"Preferred name", "Goes by"}, page2_record, p2::nickname, 2);
    t.name("Maiden name", {}, page2_record, p2::maiden_name, 1);
    t.text("Address 1", {"Address", "Address one", "Address line 1", "Street", "Street address"}, page1_record,
           p1::address_one, 5, "").required = true;
    t.text("Address 2", {"Address two", "Address line 2", "Street 2"}, page1_record, p1::address_two, 1, "");
    t.text("City", {"Town"}, page1_record, p1::city, 3, "").required = true;
    t.add("State", {"Province", "ST"}, CellKind::state, page1_record, p1::state, "two letters").required = true;
    t.add("ZIP", {"ZIP code", "Postal code", "Postcode", "ZIP+4"}, CellKind::zip, page1_record, p1::zip,
          "12345 or 12345-6789").required = true;
    t.add("Carrier route", {"Route", "CRRT"}, CellKind::carrier_route, page2_record, p2::carrier_route, "");
    t.add("Address configuration", {"Configuration"}, CellKind::configuration, page2_record, p2::address_configuration,
          "1 to 28, the name form of labels (none: 3)");
}

void phones_and_work(Columns& t) {
    t.add("Home phone", {"Phone", "Phone number", "Telephone", "Home telephone"}, CellKind::phone, page1_record,
          p1::home_phone, "10 digits, or 7 with [defaults] area_code");
    t.add("Publish phone", {"Publish", "Publish code"}, CellKind::yes_no, page2_record, p2::publish,
          "Y or N (none: Y with a home phone)");
    t.add("Work phone", {"Business phone", "Office phone"}, CellKind::phone, page2_record, p2::work_phone, "");
    t.code("Occupation", {"Occupation code", "Profession"}, page1_record, p1::occupation, 'A', "");
    t.text("Employer", {}, page1_record, p1::employer, 3, "");
    t.code("Geographic area", {"Geographical area", "Area", "Zone"}, page1_record, p1::area, 'B', "");
    t.add("Year in school", {"Grade", "School grade"}, CellKind::school_year, page1_record, p1::school_year,
          "N, P, K, 1 to 12");
    t.add("Envelope", {"Envelope number", "Envelope #", "Envelope no", "Env"}, CellKind::envelope, page1_record,
          p1::envelope, "1 to 9999, each person his own");
}

void dates(Columns& t) {
    t.date("Birth date", {"Birthday", "Date of birth", "DOB", "Born"}, page1_record, p1::birth_date, "");
    t.date("Baptism", {"Baptism date", "Baptized", "Date of baptism"}, page1_record, p1::baptism_date, "");
    t.date("Member since", {"Membership date", "Joined", "Date joined"}, page1_record, p1::membership_date, "");
    t.code("Membership code", {"How came to membership"}, page2_record, p2::membership, 'K', "");
    // column_of_heading recognises this column and the next by kind, record and field offset in
    // order to match the church's own labels. Changing any of these here means changing the tests
    // there.
    t.date("User-defined date", {}, page1_record, p1::user_date, "also headed by the church's label of the date");
    t.text("User-defined field", {}, page2_record, p2::user_field, 1, "also headed by the church's label of the field");
    t.date("Anniversary", {"Marriage date", "Marriage", "Wedding date", "Wedding anniversary"}, page1_record,
           p1::marriage_date, "");
    t.date("Spouse termination", {"Spouse termination date"}, page1_record, p1::spouse_termination_date, "");
    t.date("Member termination", {"Member termination date", "Termination date"}, page1_record,
           p1::member_termination_date, "");
    t.add("Termination code", {}, CellKind::digit, page2_record, p2::termination, "a digit, with a member termination");
    t.add("Include on directory", {"Include code", "Directory"}, CellKind::include, page2_record, p2::include, "1 to 3");
}

void lists(Columns& t) {
    // Each group gets two neighbouring columns, such as "Group 2" and "Group 2 since". The
    // explanation is given for the first group only and left empty for the rest.
    for (int i = 1; i <= page2::group_count; ++i) {
        const std::string n = std::to_string(i);
        t.code("Group " + n, {}, page2_record, p2::group_code(i), 'G', i == 1 ? "by code or name, 1 to 12" : "");
        t.add("Group " + n + " since", {}, CellKind::month_year, page2_record, p2::group_since(i), i == 1 ? "MM/YY" : "");
    }
    for (int i = 1; i <= page1::talent_count; ++i)
        t.code("Talent " + std::to_string(i), {}, page1_record, p1::talent(i), 'C', i == 1 ? "1 to 12" : "");
    for (int i = 1; i <= page2::interest_count; ++i)
        t.code("Interest " + std::to_string(i), {}, page2_record, p2::interest(i), 'D', i == 1 ? "1 to 12" : "");
    for (int i = 1; i <= page2::pastoral_count; ++i) {
        const std::string n = std::to_string(i);
        t.code("Pastoral code " + n, {}, page2_record, p2::pastoral_code(i), 'E', i == 1 ? "1 to 4, each with its date" : "");
        t.date("Pastoral date " + n, {}, page2_record, p2::pastoral_date(i), "");
    }
}

void family_contact_and_mailing(Columns& t) {
    const char* relatives[] = {"Spouse", "Father", "Mother"};
    for (int i = 1; i <= page2::link_count; ++i) {
        // The first three links have fixed names. Later ones are numbered from
        // relation::first_child, so the link with exactly that number is called "Child 1".
        const std::string name = i <= 3 ? relatives[i - 1] : "Child " + std::to_string(i - relation::first_child + 1);
        PersonColumn& c = t.add(name + " number", {}, CellKind::link, page2_record, p2::family_link(i),
                                i == 1 ? "the person number of the relative" : "");
        // Keeps the link's number with the column, so that the relation need not be worked out
        // from the heading.
        c.link = i;
    }
    t.name("Emergency contact", {"Emergency contact name", "Emergency name"}, page1_record, p1::emergency_name, 3);
    t.text("Emergency address", {"Emergency contact address"}, page1_record, p1::emergency_address, 1, "");
    t.text("Emergency relation", {"Emergency contact relation", "Emergency relationship"}, page1_record,
           p1::emergency_relation, 1, "");
    t.add("Emergency phone", {"Emergency contact phone"}, CellKind::phone, page2_record, p2::emergency_phone, "");
    t.text("Comment", {"Comments", "Notes", "Note"}, page2_record, p2::comment, 1, "");
    t.add("Alternate from", {}, CellKind::month_day, page1_record, p1::alternate_from, "MM/DD");
    t.add("Alternate thru", {"Alternate through"}, CellKind::month_day, page2_record, p2::alternate_thru, "MM/DD");
    t.text("Alternate address", {"Winter address", "Seasonal address"}, page1_record, p1::alternate_address, 5, "");
    t.text("Alternate city", {}, page1_record, p1::alternate_city, 3, "");
    t.add("Alternate state", {}, CellKind::state, page2_record, p2::alternate_state, "");
    t.add("Alternate ZIP", {"Alternate ZIP code"}, CellKind::zip, page2_record, p2::alternate_zip, "");
}

void potential_member(Columns& t) {
    t.text("Present church", {"Present church name"}, potential_record, pot::church_name, 4, "potential members");
    t.text("Present church city", {}, potential_record, pot::church_city, 3, "");
    t.add("Present church state", {}, CellKind::state, potential_record, pot::church_state, "");
    // The 6 makes the year compulsory: 05/14/1998 is accepted, 05/14 is refused.
    t.date("Potential since", {"Became potential member", "Date became potential member"}, potential_record,
           pot::became_potential, "", 6);
    t.text("Spouse's church", {"Spouse's church orientation"}, potential_record, pot::spouse_orientation, 3, "");
    t.text("Potential comments 1", {}, potential_record, pot::comment_line_1, 1, "");
    t.text("Potential comments 2", {}, potential_record, pot::comment_line_2, 1, "");
}

// ---- Cells ------------------------------------------------------------------------------------

bool all_digits(std::string_view text) {
    // An empty text is not a number. Without the first test all_of would say yes to it, and
    // date_part or code_value could treat nothing as digits.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string without_blanks_around(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone has no first character to cut from; it becomes empty, which
    // stored_value then reports as an empty cell.
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A StoredCell has three outcomes: a refusal with its reason, a value, or the empty flag. A caller
// has to look at the refusal before using the value, as school_year_value does.
StoredCell refused(std::string why) {
    StoredCell c;
    c.refusal = std::move(why);
    return c;
}

StoredCell taken(std::string value) {
    StoredCell c;
    c.value = std::move(value);
    return c;
}

std::string in_quotes(std::string_view cell) { return "\"" + std::string(cell) + "\""; }

// The cell as the CP437 bytes of the files, blanks and line ends as single blanks, none at
// either end (the forms take no other). `bad` names the first character without a CP437 byte.
struct Cp437Cell {
    std::string text;
    std::string bad;
};
Cp437Cell as_cp437(std::string_view utf8) {
    Cp437Cell out;
    while (!utf8.empty()) {
        // take_utf8_character shortens the view it is given. The copy made beforehand lets the
        // difference in length give the character's bytes, for example two for "é".
        const std::string_view rest = utf8;
        const auto cp = platform::take_utf8_character(utf8);
        const auto byte = cp ? platform::cp437_from_unicode(*cp) : std::nullopt;
        if (!byte) {
            // Only the first such character is kept for the message; the loop goes on, but
            // text_value refuses the cell whatever follows.
            if (out.bad.empty()) out.bad = std::string(rest.substr(0, rest.size() - utf8.size()));
            continue;
        }
        char c = static_cast<char>(*byte);
        // Line ends and tabs turn into blanks before the test for repeated blanks, so "A", a
        // carriage return, a line feed, a blank and "B" come out as "A B".
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        if (c == ' ' && (out.text.empty() || out.text.back() == ' ')) continue;
        out.text += c;
    }
    // Repeated blanks are already merged, so at most one can be left at the end and one pop_back
    // is enough.
    if (!out.text.empty() && out.text.back() == ' ') out.text.pop_back();
    return out;
}

// A text as the form takes it: each character one the form's text fields take, the capitals
// the form gives, the field's width and its fewest characters.
StoredCell text_value(const PersonColumn& column, std::string_view cell) {
    const Cp437Cell c = as_cp437(cell);
    if (!c.bad.empty()) return refused("the character \"" + c.bad + "\" is not one the forms take");
    // Each character is tested together with the text before it, because text_field_takes is given
    // both.
    for (std::size_t i = 0; i < c.text.size(); ++i)
        if (!text_field_takes(c.text[i], std::string_view(c.text).substr(0, i)))
            return refused("the character \"" + platform::cp437_to_utf8(c.text.substr(i, 1)) + "\" is not one the forms take");
    // The length is counted in CP437 bytes, one for each character, not in UTF-8 bytes: "José"
    // counts as 4, although it arrives as 5 bytes.
    if (c.text.size() > column.field.width)
        return refused(in_quotes(cell) + " is longer than " + std::to_string(column.field.width) + " characters");
    if (static_cast<int>(c.text.size()) < column.least)
        return refused(in_quotes(cell) + " is shorter than " + std::to_string(column.least) + " characters");
    return taken(with_capitals(c.text, column.persons_name));
}

// "WORD=L" pairs after the letters: the letter of a word, or of a letter typed.
StoredCell letter_value(const PersonColumn& column, std::string_view cell) {
    const std::string key = heading_key(cell);
    const std::string_view words = column.words;
    const std::string_view letters = words.substr(0, words.find('|'));
    // A single letter is tried first. A letter outside the list falls through to the words and,
    // finding no pair, ends in the refusal.
    if (key.size() == 1 && letters.find(key[0]) != std::string_view::npos) return taken(key);
    for (std::size_t at = words.find('|'); at != std::string_view::npos;) {
        const std::size_t next = words.find('|', at + 1);
        // at stands on a bar and next on the following one. In the status words the bars at 8 and
        // 17 enclose the 8 characters of ACTIVE=A. After the last bar the pair runs to the end of
        // the text.
        const std::string_view pair = words.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == key) return taken(std::string(pair.substr(eq + 1)));
        at = next;
    }
    std::string list;
    // Sets the letters apart with blanks for the message, as in "H S P C O".
    for (char l : letters) list += (list.empty() ? "" : " ") + std::string(1, l);
    return refused(in_quotes(cell) + " is none of " + list);
}

StoredCell yes_no_value(std::string_view cell) {
    const std::string key = heading_key(cell);
    if (key == "Y" || key == "YES") return taken("Y");
    if (key == "N" || key == "NO") return taken("N");
    return refused(in_quotes(cell) + " is neither Y nor N");
}

// A part of a date: its digits (2 of them; one digit gets a "0" in front), or "?" for each digit.
std::optional<std::string> date_part(std::string_view part) {
    // Question marks count only as a pair, so "1?" is refused. One digit is filled up: "3" becomes
    // "03".
    if (part.size() == 2 && part == "??") return std::string(part);
    if ((part.size() == 1 || part.size() == 2) && all_digits(part)) return zero_padded(number_value(part), 2);
    return std::nullopt;
}
std::optional<std::string> year_part(std::string_view part) {
    if (part == "??") return std::string(part);
    // Only the last two digits are kept, so 1987 becomes "87" and the century is lost: 1907 and
    // 2007 both give "07".
    if ((part.size() == 2 || part.size() == 4) && all_digits(part)) return std::string(part.substr(part.size() - 2));
    return std::nullopt;
}

// Returns at least one part and keeps empty ones, so "5//98" gives three. The callers check the
// number of parts, and date_part and year_part turn down an empty one.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

// MM/DD/YYYY, MM/DD/YY, MM/DD (no year), YYYY-MM-DD or DD.MM.YYYY (a time after the date is
// left aside), as MMDDYY; "??" for a year not given.
std::optional<std::string> date_digits(std::string_view cell) {
    if (const std::size_t colon = cell.find(':'); colon != std::string_view::npos) {
        // Looks backward from the first colon for the blank or T that begins the time:
        // "2020-05-01T10:30" is cut to "2020-05-01". A cell without a colon is left whole.
        const std::size_t time = cell.find_last_of(" T", colon);
        if (time != std::string_view::npos) cell = cell.substr(0, time);
    }
    // Puts the parts in the stored order of month, day, year, whatever order they were typed in.
    // One part that could not be read makes the whole date unreadable.
    const auto join = [](std::optional<std::string> m, std::optional<std::string> d,
                         std::optional<std::string> y) -> std::optional<std::string> {
        if (!m || !d || !y) return std::nullopt;
        return *m + *d + *y;
    };
    // Dots mean the day comes first: 24.12.1987 gives "122487". This is tested before the other
    // separators because those put the month before the day.
    if (cell.find('.') != std::string_view::npos) {
        const auto p = split(cell, '.');
        if (p.size() == 3) return join(date_part(p[1]), date_part(p[0]), year_part(p[2]));
        return std::nullopt;
    }
    const char separator = cell.find('/') != std::string_view::npos ? '/' : '-';
    const auto p = split(cell, separator);
    // Four characters in the first part mark it as the year, so 1987-12-24 gives "122487".
    // Otherwise the month is first, and 12-24-87 gives the same digits.
    if (p.size() == 3 && p[0].size() == 4) return join(date_part(p[1]), date_part(p[2]), year_part(p[0]));
    if (p.size() == 3) return join(date_part(p[0]), date_part(p[1]), year_part(p[2]));
    if (p.size() == 2 && separator == '/') return join(date_part(p[0]), date_part(p[1]), std::string("??"));
    return std::nullopt;
}

StoredCell date_value(const PersonColumn& column, std::string_view cell) {
    const auto digits = date_digits(cell);
    const std::string forms = " is not a date (MM/DD/YYYY, MM/DD/YY, YYYY-MM-DD or DD.MM.YYYY)";
    if (!digits) return refused(in_quotes(cell) + forms);
    if (!date_digits_fit(*digits, full_month_days)) return refused(in_quotes(cell) + " is no day of the calendar");
    // Without its year a date is typed as four characters, which Enter takes only when they are
    // not all "?" and when the field does not need six.
    if (digits->substr(4) == "??") {
        // Only a column that asks for more than four characters ends here, which in the table is
        // "Potential since".
        if (column.least > 4) return refused(in_quotes(cell) + " needs its year");
        if (number_value(digits->substr(0, 4)) <= 0) return refused(in_quotes(cell) + " needs its month, or its year");
    }
    return taken(*digits);
}

// MM/DD, or MMDD.
StoredCell month_day_value(std::string_view cell) {
    const auto p = split(cell, '/');
    std::optional<std::string> m, d;
    if (p.size() == 2) m = date_part(p[0]), d = date_part(p[1]);
    else if (cell.size() == 4 && all_digits(cell)) m = std::string(cell.substr(0, 2)), d = std::string(cell.substr(2));
    if (!m || !d || !all_digits(*m + *d) || !date_digits_fit(*m + *d, full_month_days))
        return refused(in_quotes(cell) + " is not a month and day (MM/DD)");
    return taken(*m + *d);
}

// MM/YY or MM/YYYY: the month the person joined a group and its year.
StoredCell month_year_value(std::string_view cell) {
    const auto p = split(cell, '/');
    std::optional<std::string> m, y;
    if (p.size() == 2) m = date_part(p[0]), y = year_part(p[1]);
    // Only the month goes to the calendar test, since the stored value has no day. 5/1998 and
    // 05/98 both give "0598".
    if (!m || !y || !all_digits(*m + *y) || !date_digits_fit(m->substr(0, 2), full_month_days))
        return refused(in_quotes(cell) + " is not a month and year (MM/YY)");
    return taken(*m + *y);
}

// Ten digits in any punctuation ("(937) 555-1234", "937.555.1234", "+1 937 555 1234"), or
// seven with the church's area code.
StoredCell phone_value(std::string_view cell, const CellContext& context) {
    std::string digits;
    for (char c : cell) {
        if (c >= '0' && c <= '9') digits += c;
        else if (std::string_view(" ()-./+").find(c) == std::string_view::npos)
            return refused(in_quotes(cell) + " is not a phone number");
    }
    // The leading 1 of the country code is dropped before the length is judged: "+1 937 555 1234"
    // has 11 digits and leaves 9375551234.
    if (digits.size() == 11 && digits[0] == '1') digits.erase(0, 1);
    if (digits.size() == 7) {
        if (context.area_code.empty())
            return refused(in_quotes(cell) + " has no area code, and kirv.ini gives none ([defaults] area_code)");
        digits = context.area_code + digits;
    }
    // The length is tested after the area code has been put in front, so an area code of the wrong
    // length is caught here too. Ten zeros are refused as well.
    if (digits.size() != 10 || number_value(digits) == 0) return refused(in_quotes(cell) + " is not a phone number of 7 or 10 digits");
    return taken(digits);
}

StoredCell zip_value(std::string_view cell) {
    std::string digits;
    for (char c : cell) {
        if (c >= '0' && c <= '9') digits += c;
        else if (c != '-' && c != ' ') return refused(in_quotes(cell) + " is not a ZIP code of 5 or 9 digits");
    }
    // The length and the first five digits are judged separately, so 00000-1234 is refused
    // although its last four digits are not zero.
    if ((digits.size() != 5 && digits.size() != 9) || number_value(digits.substr(0, 5)) == 0)
        return refused(in_quotes(cell) + " is not a ZIP code of 5 or 9 digits");
    // The result has nine digits in either case: "12345-6789" becomes 123456789 and "12345"
    // becomes 123450000.
    return taken(digits.size() == 9 ? digits : digits + "0000");
}

// The position in code_table_letters is also the index into table_counts and descriptions, which
// read_cell_context fills in the same order.
std::size_t table_index(char table) { return code_table_letters.find(table); }

// A code by its number (1 to the table's count; 0 is none) or by its description.
StoredCell code_value(const PersonColumn& column, std::string_view cell, const CellContext& context) {
    const std::size_t t = table_index(column.table);
    // The membership code counts as a table of one code while table K is empty, as on the form.
    const int count = std::max(context.table_counts[t], column.table == 'K' ? 1 : 0);
    // A cell of digits is always taken as a code number and never compared with the descriptions.
    if (all_digits(cell)) {
        const auto n = number_value(cell);
        // Code 0 means no code and gives the same result as a blank cell, so it is neither stored
        // as a value nor refused.
        if (n == 0) {
            StoredCell none;
            none.empty = true;
            return none;
        }
        // The number is filled with zeros to the field's width: 5 becomes "05" in a field two
        // characters wide.
        if (n <= count) return taken(zero_padded(n, column.field.width));
        return refused("code " + std::string(cell) + " is not in code table " + std::string(1, column.table) + " (" +
                       std::to_string(count) + " codes)");
    }
    const std::string wanted = heading_key(cell);
    const auto& descriptions = context.descriptions[t];
    // Both sides are compared as heading keys, so "choir-boys" finds "CHOIR BOYS". Where two codes
    // share a description the lower one wins. The position counts from 0, hence the 1 added to get
    // the code.
    for (std::size_t n = 0; n < descriptions.size(); ++n)
        if (!descriptions[n].empty() && heading_key(descriptions[n]) == wanted)
            return taken(zero_padded(static_cast<long>(n) + 1, column.field.width));
    return refused(in_quotes(cell) + " is not in code table " + std::string(1, column.table) +
                   " (enter it there first: MEMBERSHIP 4)");
}

StoredCell number_value_of(std::string_view cell, std::int64_t highest, std::size_t width, const char* what) {
    // The limit applies to the value, not to the number of characters typed: with a limit of 9999
    // and a width of 4, "00027" passes and is stored as "0027".
    if (!all_digits(cell) || number_value(cell) > highest)
        return refused(in_quotes(cell) + " is not " + what);
    return taken(zero_padded(number_value(cell), width));
}

// Up to four letters and digits, as carrier routes are written ("C012", "R004").
StoredCell carrier_route_value(std::string_view cell) {
    // Capitals are made first, so the test below has to allow only A to Z and "c012" is stored as
    // "C012".
    const std::string route = upper_case(cell);
    const bool letters_and_digits = std::all_of(route.begin(), route.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    });
    if (route.size() > 4 || !letters_and_digits) return refused(in_quotes(cell) + " is not a carrier route of up to 4 letters and digits");
    return taken(route);
}

// N, P, K or 1 to 12; one digit stands right-justified, as ADVANCE year in school writes it.
StoredCell school_year_value(const PersonColumn& column, std::string_view cell) {
    StoredCell text = text_value(column, cell);
    // A refusal is returned as it came, before its empty value could be rearranged.
    if (!text.refusal.empty()) return text;
    const std::string& v = text.value;
    // " 7" is stored for 7, so that it lines up with two-digit years such as "12". A single letter
    // is raised instead, "k" to "K".
    if (v.size() == 1 && v[0] >= '1' && v[0] <= '9') text.value = " " + v;
    else if (v.size() == 1) text.value = upper_case(v);
    return text;
}

// A person number as the rows name one another by it: a number without its leading zeros, or
// another program's identifier in capitals ("M-0012").
std::string identifier_of(std::string_view cell) {
    // Leading zeros are dropped so that a row numbered 0012 and a link to 12 meet. An identifier
    // with other characters keeps them: "m-0012" becomes "M-0012".
    if (all_digits(cell)) return digits_text(number_value(cell));
    return upper_case(cell);
}

std::string trailing_blanks_off(std::string_view stored) {
    const auto end = stored.find_last_not_of(' ');
    return end == std::string_view::npos ? "" : std::string(stored.substr(0, end + 1));
}

bool holds_none(std::string_view stored) {
    return is_blank(stored) || std::all_of(stored.begin(), stored.end(), [](char c) { return c == '0'; }) ||
           std::all_of(stored.begin(), stored.end(), [](char c) { return c == '?'; });
}

}  // namespace

const std::vector<PersonColumn>& person_columns() {
    // Built on the first call and not changed afterwards, so the pointers that column_of_heading
    // returns stay valid until the program ends. The order of these calls is the order of the
    // columns.
    static const std::vector<PersonColumn> columns = [] {
        Columns t;
        identity_and_codes(t);
        names_and_address(t);
        phones_and_work(t);
        dates(t);
        lists(t);
        family_contact_and_mailing(t);
        potential_member(t);
        // A member of a local object is not moved by a plain return; without std::move the whole
        // vector would be copied.
        return std::move(t.all);
    }();
    return columns;
}

std::string heading_key(std::string_view heading) {
    std::string key;
    // Spelling variants meet in one key: "Shut-in", "shut_in" and "SHUT IN" all give SHUTIN. Other
    // marks remain, so "Envelope #" and "Envelope" are different keys and both stand in the table.
    for (char c : heading)
        if (c != ' ' && c != '-' && c != '_' && c != '.' && c != '\t') key += upper_case(c);
    return key;
}

const PersonColumn* column_of_heading(std::string_view heading, std::string_view user_date_label,
                                      std::string_view user_field_label) {
    const std::string key = heading_key(heading);
    // A heading made only of blanks, dots or dashes has no key and names no column.
    if (key.empty()) return nullptr;
    for (const PersonColumn& c : person_columns()) {
        if (heading_key(c.name) == key) return &c;
        for (const std::string& other : c.other_names)
            if (heading_key(other) == key) return &c;
    }
    // The church's labels are tried only after all built-in names, so a label spelled like a
    // built-in heading, such as "Baptism", leads to the built-in column.
    for (const PersonColumn& c : person_columns()) {
        // The record is compared along with the offset, because fields on different pages can
        // begin at the same offset. An empty label is never matched.
        if (c.kind == CellKind::date && c.field.offset == page1::user_date.offset && c.record == CellRecord::page1 &&
            !user_date_label.empty() && heading_key(user_date_label) == key)
            return &c;
        if (c.kind == CellKind::text && c.field.offset == page2::user_field.offset && c.record == CellRecord::page2 &&
            !user_field_label.empty() && heading_key(user_field_label) == key)
            return &c;
    }
    return nullptr;
}

CellContext read_cell_context(const std::filesystem::path& folder, std::string_view area_code) {
    CellContext context;
    context.area_code = std::string(area_code);
    // Without a code file, or with one that is not tagged, the context comes back with only the
    // area code filled in.
    if (!file_has_content(folder, code_file_name)) return context;
    const CodeFile codes = open_code_file_for_reading(folder);
    if (!codes.is_tagged()) return context;
    const std::string counts = blanks_for_zeros(codes.read_counts());
    for (std::size_t t = 0; t < code_table_letters.size(); ++t) {
        const char letter = code_table_letters[t];
        context.table_counts[t] = table_count(counts, letter);
        // Each code adds one entry, even if its description is empty, so that code n always stands
        // at position n - 1. code_value relies on this when it turns a position back into a code.
        for (int n = 1; n <= context.table_counts[t]; ++n) context.descriptions[t].push_back(codes.description(letter, n));
    }
    return context;
}

StoredCell stored_value(const PersonColumn& column, std::string_view cell_utf8, const CellContext& context) {
    const std::string cell = without_blanks_around(cell_utf8);
    // A blank cell is reported as empty for every kind of column and is not an error here. Whether
    // the column is required is not examined at this point, so the caller has to look at that.
    if (cell.empty()) {
        StoredCell none;
        none.empty = true;
        return none;
    }
    switch (column.kind) {
        case CellKind::text: return text_value(column, cell);
        case CellKind::state: {
            const auto state = state_value(cell);
            return state ? taken(*state) : refused(in_quotes(cell) + " is not a state of two letters");
        }
        case CellKind::initial: {
            // A middle name gives its first letter.
            std::string_view rest = cell;
            // Moves rest past the first character, and the difference in size is that character's
            // length in bytes. "Élise" is therefore cut after two bytes and not in the middle of
            // the É.
            platform::take_utf8_character(rest);
            return text_value(column, std::string_view(cell).substr(0, cell.size() - rest.size()));
        }
        case CellKind::letter: return letter_value(column, cell);
        case CellKind::yes_no: return yes_no_value(cell);
        case CellKind::date: return date_value(column, cell);
        case CellKind::month_day: return month_day_value(cell);
        case CellKind::month_year: return month_year_value(cell);
        case CellKind::phone: return phone_value(cell, context);
        case CellKind::zip: return zip_value(cell);
        case CellKind::code: return code_value(column, cell, context);
        case CellKind::envelope: return number_value_of(cell, 9999, 4, "an envelope number of 1 to 9999");
        case CellKind::carrier_route: return carrier_route_value(cell);
        case CellKind::school_year: return school_year_value(column, cell);
        case CellKind::configuration: {
            const auto value = all_digits(cell) ? address_configuration_value(cell) : std::nullopt;
            return value ? taken(*value) : refused(in_quotes(cell) + " is not an address configuration of 1 to 28");
        }
        case CellKind::include: {
            // Zero is turned down before include_code_value is asked, as are cells with anything
            // but digits.
            const auto value = all_digits(cell) && number_value(cell) > 0 ? include_code_value(cell) : std::nullopt;
            return value ? taken(*value) : refused(in_quotes(cell) + " is not an include code of 1 to 3");
        }
        case CellKind::digit:
            return cell.size() == 1 && all_digits(cell) ? taken(cell) : refused(in_quotes(cell) + " is not one digit");
        case CellKind::person_number:
        // Person numbers and links go through the same conversion, which is what lets a link be
        // compared with the number of another row.
        case CellKind::link: return taken(identifier_of(cell));
        // Only capitals are evened out here. Unlike person numbers, household values keep their
        // leading zeros, so "012" and "12" stay different.
        case CellKind::household: return taken(upper_case(cell));
    }
    return refused("not a column of the person");
}

std::string cell_text(const PersonColumn& column, std::string_view stored) {
    switch (column.kind) {
        case CellKind::date:
            // A stored text shorter than MMDDYY is shown as empty, as is a date that was never
            // filled in, so date_shown gets at least six characters.
            if (holds_none(stored) || stored.size() < 6) return "";
            return date_shown(stored);
        case CellKind::month_day:
        case CellKind::month_year:
            if (holds_none(stored) || stored.size() < 4) return "";
            return month_day_shown(stored);
        case CellKind::phone:
            if (is_blank(stored)) return "";
            // Ten digits are shown in groups, 9375551234 as 937-555-1234, a form that phone_value
            // reads back to the same digits. Anything else is shown as stored, without the blanks
            // around it.
            if (stored.size() == 10 && all_digits(stored))
                return std::string(stored.substr(0, 3)) + "-" + std::string(stored.substr(3, 3)) + "-" +
                       std::string(stored.substr(6));
            return without_blanks_around(stored);
        case CellKind::zip: {
            if (is_blank(stored)) return "";
            const std::string zip = without_blanks_around(stored);
            // Only a full nine characters go through zip_shown; a shorter entry is shown as it
            // stands.
            return zip.size() == 9 ? zip_shown(zip) : zip;
        }
        case CellKind::code:
        case CellKind::envelope:
        case CellKind::person_number:
        case CellKind::link:
            // Zero stands for none and gives an empty cell, while "0005" is shown as 5. Reading
            // that 5 back restores the leading zeros for codes and envelopes.
            return number_value(stored) > 0 ? digits_text(number_value(stored)) : "";
        case CellKind::household: return without_blanks_around(stored);
        case CellKind::school_year:
        case CellKind::text:
        case CellKind::state:
        case CellKind::initial:
        case CellKind::letter:
        case CellKind::yes_no:
        case CellKind::carrier_route:
        case CellKind::configuration:
        case CellKind::include:
        case CellKind::digit: return without_blanks_around(trailing_blanks_off(stored));
    }
    return "";
}

std::string field_of_person(const PersonColumn& column, const PersonRecord& person, std::string_view potential) {
    switch (column.record) {
        case CellRecord::page1: return get(person.page1, column.field);
        case CellRecord::page2: return get(person.page2, column.field);
        // An empty text means the person has no potential-member record, and the cell is then
        // empty rather than cut from nothing.
        case CellRecord::potential: return potential.empty() ? "" : get(potential, column.field);
        case CellRecord::none: break;
    }
    return "";
}

void store_in_person(const PersonColumn& column, PersonRecord& person, std::string& potential, std::string_view value) {
    switch (column.record) {
        case CellRecord::page1: set(person.page1, column.field, value); break;
        case CellRecord::page2: set(person.page2, column.field, value); break;
        case CellRecord::potential:
            // The record is created when its first field is stored. The caller's string changes
            // from empty to filled, and later calls for the same person add to that record.
            if (potential.empty()) potential = new_potential_record(0);
            set(potential, column.field, value);
            break;
        // The household column arrives here; its value is dropped, so a caller that needs it has
        // to keep it.
        case CellRecord::none: break;
    }
}

}  // namespace shared
