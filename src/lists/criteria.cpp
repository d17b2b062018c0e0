/*
 * Tests persons against the selection criteria, and makes each criterion's argument text and its
 * wording. The table rows ties a criterion number to its test, the kind of its argument, its words
 * and, for some, a function that prints what the test found. criterion_argument packs the answers
 * into text with fixed positions, and the tests cut it up again with the same Field constants, so
 * the two sides must change together. The tests for pastoral dates, visits and attendance also add
 * to the person's found, which the print functions read afterwards. They do not clear it first, so
 * anything already there stays.
 */
#include "lists/criteria.hpp"

#include "data/attendance_files.hpp"
#include "data/person_record.hpp"
#include "data/visit_files.hpp"
#include "lists/list_texts.hpp"
#include "lists/selection.hpp"
#include "records/text.hpp"
#include "records/two_digit_years.hpp"
#include "records/value_texts.hpp"
#include "report/report_channel.hpp"

namespace shared {

namespace {

// ---- the coded fields' letters in the criteria's words ----

// Every letter of the field's code list (the person record's), in its order: a letter without
// words of its own is told as "have marital status P".
constexpr LetterWords household_words[] = {{'H', "are heads of household"},
                                           {'S', "are spouses"},
                                           {'P', "are parents in the household"},
                                           {'C', "are children in the household"},
                                           {'O', "are other household members"}};
constexpr LetterWords status_words[] = {{'A', "are active members"},  {'I', "are inactive members"},
                                        {'P', "are potential members"}, {'S', "are associate members"},
                                        {'C', "are child members"},   {'M', "are on the mailing list"},
                                        {'H', "are on hold"},         {'O', "are of other status"}};
constexpr LetterWords marital_words[] = {{'S', "are single"},  {'M', "are married"}, {'D', "are divorced"},
                                         {'W', "are widowed"}, {'P', ""},            {'U', ""}};
constexpr LetterWords sex_words[] = {{'M', "are male"}, {'F', "are female"}};

// Compares the letters with the code list position by position while compiling, so that a missing,
// extra or reordered letter stops the build at the assertions below.
template <std::size_t n>
constexpr bool every_letter_of(const LetterWords (&words)[n], std::string_view field) {
    if (n != field.size()) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (words[i].letter != field[i]) return false;
    return true;
}
static_assert(every_letter_of(household_words, coded::household));
static_assert(every_letter_of(status_words, coded::status));
static_assert(every_letter_of(marital_words, coded::marital_status));
static_assert(every_letter_of(sex_words, coded::sex));

// The row C has no words of its own because the office names that date; date_kind_words takes the
// name from the OfficeWords. The rows R and T also name a code field on page 2, and a code width
// above 0 is how the other functions recognise them.
constexpr DateKind dates[] = {
    {'B', "Birth date", "a birth date", page1::birth_date},
    {'P', "Baptism date", "a baptism date", page1::baptism_date},
    {'C', "", "", page1::user_date},
    {'R', "Membership date", "a membership date", page1::membership_date, page2::membership,
     "How came to membership (code, 0 any):"},
    {'M', "Marriage date", "a marriage date", page1::marriage_date},
    {'T', "Termination date", "a termination date", page1::member_termination_date, page2::termination,
     "Termination code (0 any):"},
};

// ---- reading an argument ----

struct Bounds {
    long low = 0;
    long high = 0;
    // Both ends belong to the range: 5 to 12 admits 5 and 12. A low above the high admits nothing.
    bool holds(long v) const { return v >= low && v <= high; }
};
Bounds bounds_of(std::string_view arg) {
    return {value_of(get(arg, range_argument::low)), value_of(get(arg, range_argument::high))};
}

// ---- the tests of a person ----

template <Field field>
bool page1_letter(const PersonUnderTest& t) {
    // The field is a template parameter so that one body gives the table a plain function for each
    // field. Only the first character of the field and of the argument is compared.
    return first_of(field_of(t.person.record.page1, field)) == first_of(t.argument);
}
template <Field field>
bool page2_letter(const PersonUnderTest& t) {
    return first_of(field_of(t.person.record.page2, field)) == first_of(t.argument);
}
template <Field field>
bool page1_code_within(const PersonUnderTest& t) {
    return bounds_of(t.argument).holds(value_of(field_of(t.person.record.page1, field)));
}

// The codes stand side by side, two characters each, so slot i starts at 2 * i: a count of 3 reads
// offsets 0, 2 and 4. The text must be long enough for the count, because substr throws when it
// starts past the end. A slot of 00 counts as code 0 and is admitted by a range that starts at 0.
bool any_code_within(std::string_view codes, int count, Bounds b) {
    for (int i = 0; i < count; ++i)
        if (b.holds(value_of(codes.substr(2 * static_cast<std::size_t>(i), 2)))) return true;
    return false;
}

bool has_child_under_18(const PersonUnderTest& t) {
    // Follows the person's child links to the children's own records; the first child that passes
    // every check settles the answer.
    for (int i = relation::first_child; i <= relation::last_child; ++i) {
        const auto child = t.persons.look_up_text(field_of(t.person.record.page2, page2::family_link(i)));
        if (!child) continue;
        // A child whose termination code is not 0 does not count.
        if (first_of(field_of(child->record.page2, page2::termination)) != '0') continue;
        const std::string_view birth = field_of(child->record.page1, page1::birth_date);
        // A birth date that is missing, is zero or ends in "?" gives no age to compare, so the
        // child is passed over and not taken for a young one.
        if (birth.empty() || birth.back() == '?' || value_of(birth) == 0) continue;
        if (age_shown(birth, t.sources.today) < 18) return true;
    }
    return false;
}

bool has_children(const PersonUnderTest& t) {
    // A link other than "00000" is enough here. The child's record is not looked up, so unlike in
    // has_child_under_18 a child with a termination code counts too.
    for (int i = relation::first_child; i <= relation::last_child; ++i)
        if (field_of(t.person.record.page2, page2::family_link(i)) != "00000") return true;
    return false;
}

bool is_shut_in(const PersonUnderTest& t) {
    if (first_of(field_of(t.person.record.page1, page1::shut_in)) != 'Y') return false;
    // With 00 for both kinds the argument as a whole is zero, and every person marked Y passes
    // without the visit files being needed.
    if (value_of(t.argument) <= 0) return true;
    const SelectionSources& s = t.sources;
    // The kind of shut-in stands in the visit files, so once a kind is asked for, a person without
    // a record there cannot match.
    if (!s.visits || t.person.place.shut_in_record <= 0) return false;
    const std::string record = blanks_for_zeros(s.visits->svis.read(t.person.place.shut_in_record));
    return bounds_of(t.argument).holds(value_of(get(record, svis::kind)));
}

bool has_envelope(const PersonUnderTest& t) { return value_of(field_of(t.person.record.page1, page1::envelope)) > 0; }

bool area_within(const PersonUnderTest& t) {
    // The low bound comes from bounds_of as elsewhere, but the high one is read through
    // high_to_the_end in place of the usual high field.
    const Bounds b{bounds_of(t.argument).low, value_of(get(t.argument, range_argument::high_to_the_end))};
    return b.holds(value_of(field_of(t.person.record.page1, page1::area)));
}

bool talent_within(const PersonUnderTest& t) {
    return any_code_within(field_of(t.person.record.page1, page1::talents), page1::talent_count, bounds_of(t.argument));
}

bool interest_within(const PersonUnderTest& t) {
    return any_code_within(field_of(t.person.record.page2, page2::interests), page2::interest_count, bounds_of(t.argument));
}

// Group terms: an ended term, or one still running.
bool group_term(const PersonUnderTest& t, bool ended) {
    const std::string today = left_justified(t.sources.today, 6);
    const int digits = this_year_digits(today);
    // Terms are reckoned in whole months; the day in today's date plays no part.
    const long this_year = full_year(digits, digits), this_month = value_of(today.substr(0, 2));
    const Bounds b = bounds_of(t.argument);
    const std::string_view page2 = t.person.record.page2;
    for (int i = 1; i <= page2::group_count; ++i) {
        const long code = value_of(field_of(page2, page2::group_code(i)));
        // Code 0 is an unused slot and is passed over even when the range starts at 0.
        if (code == 0 || !b.holds(code)) continue;
        const std::string since(field_of(page2, page2::group_since(i)));
        // The joining date is held as MMYY, and anything shorter cannot be split into month and
        // year.
        if (since.size() < 4) continue;
        long month = value_of(since.substr(0, 2));
        long year = full_year(static_cast<int>(value_of(since.substr(2, 2))), digits);
        if (year > this_year || (year == this_year && month > this_month)) continue;  // not joined yet
        // The terms are indexed by group code, and the bounds keep the index between 1 and 99;
        // another code gets a term of 0.
        const int term = code > 0 && code < 100 ? t.sources.group_terms[static_cast<std::size_t>(code)] : 0;
        // A term of 0 months has no end to reach, so the group counts as running.
        if (term == 0) return !ended;
        // Steps the joining month forward by the term, carrying into the next year after December.
        // Joined in October with a term of 6 months, the steps give November, December, then
        // January to April of the next year.
        for (int m = 0; m < term; ++m)
            if (++month > 12) {
                month = 1;
                ++year;
            }
        // Both comparisons are strict. For a term that comes out at April, the ended test passes
        // from May on and the running test up to March; in April itself neither does.
        if (ended && (this_year > year || (this_year == year && this_month > month))) return true;
        if (!ended && (this_year < year || (this_year == year && this_month < month))) return true;
    }
    return false;
}
bool group_term_ended(const PersonUnderTest& t) { return group_term(t, true); }
bool group_term_running(const PersonUnderTest& t) { return group_term(t, false); }

bool age_within(const PersonUnderTest& t) {
    const auto age = age_of(field_of(t.person.record.page1, page1::birth_date), t.sources.today);
    // A person for whom age_of gives no age fails, even when the range starts at 00.
    return age && bounds_of(t.argument).holds(*age);
}

// Letters N < P < K before the grades; a grade or a bound above 0 is compared as a number.
bool school_year_within(const PersonUnderTest& t) {
    const std::string value(field_of(t.person.record.page1, page1::school_year));
    // Blank or 00 means that no school year is recorded, so the person matches no range.
    if (value == "  " || value == "00" || value.empty()) return false;
    const std::string low = get(t.argument, range_argument::low), high = get(t.argument, range_argument::high);
    // One number on either side is enough for a comparison by number. With K to 05, a person in
    // grade 03 is tested as 3 within 0 to 5 and passes; with 01 to 05, a person in K counts as 0
    // and fails.
    if (value_of(low) > 0 || value_of(value) > 0) return bounds_of(t.argument).holds(value_of(value));
    const char c = value[0];
    const bool p_or_k = c == 'P' || c == 'K';
    // Here the person's value and the low bound are both letters. The low bound admits itself and
    // the letters after it: N admits N, P and K; P admits P and K; otherwise K alone.
    bool admitted = low[0] == 'N' ? (c == 'N' || p_or_k) : low[0] == 'P' ? p_or_k : c == 'K';
    // The high bound then takes away the letters above it, so P to P drops K. A grade as the high
    // bound takes nothing away: N to 03 keeps N, P and K.
    if (high[0] == 'N' && p_or_k) admitted = false;
    if (high[0] == 'P' && c == 'K') admitted = false;
    return admitted;
}

bool date_within(const PersonUnderTest& t) {
    // The selector letter in the argument picks which date of page 1 is tested; an unknown letter
    // matches nobody.
    const DateKind* kind = date_kind(first_of(get(t.argument, date_range_argument::selector)));
    if (!kind) return false;
    const char code = get(t.argument, date_range_argument::code)[0];
    // A code of 0 or blank asks for any code. A higher one is compared only for the kinds of date
    // that have a code field, and it must match before the date is looked at.
    if (code > '0' && kind->code.width > 0 && first_of(field_of(t.person.record.page2, kind->code)) != code) return false;
    return date_in_range(field_of(t.person.record.page1, kind->date), t.argument, t.sources.today);
}

// A pastoral entry as the person record holds it: code and date.
constexpr Field pastoral_entry{0, 8};
constexpr Field pastoral_entry_code{0, 2};
constexpr Field pastoral_entry_date{2, 6};

bool pastoral_date_within(const PersonUnderTest& t) {
    const std::string_view page2 = t.person.record.page2;
    // The scan does not stop at the first match, because every entry in the range is kept for
    // print_pastoral_dates.
    bool any = false;
    for (int i = 1; i <= page2::pastoral_count; ++i) {
        if (value_of(field_of(page2, page2::pastoral_code(i))) <= 0) continue;
        if (!date_in_range(field_of(page2, page2::pastoral_date(i)), t.argument, t.sources.today)) continue;
        // Code and date are taken as one piece of eight characters starting at the code, which
        // relies on the date following its code directly in the record. The print function splits
        // it again at the second character.
        t.found.pastoral_dates.emplace_back(field_of(page2, Field{page2::pastoral_code(i).offset, pastoral_entry.width}));
        any = true;
    }
    return any;
}

std::string visit_text(const Visit& v, const std::array<std::string, 10>& natures,
                       const std::array<std::string, 10>& personnel) {
    // The date goes first and unformatted, because print_visits cuts the text after six characters
    // to put the date in its shown form.
    std::string text = v.date;
    // The visitor is a digit that serves as index into the names. A 0, another character or an
    // empty name leaves this part out, and the nature below is treated in the same way.
    if (v.by >= '1' && v.by <= '9' && !personnel[static_cast<std::size_t>(v.by - '0')].empty())
        text += " by " + personnel[static_cast<std::size_t>(v.by - '0')];
    if (v.nature >= '1' && v.nature <= '9' && !natures[static_cast<std::size_t>(v.nature - '0')].empty())
        text += ": " + natures[static_cast<std::size_t>(v.nature - '0')];
    return text;
}

bool visited_within(const PersonUnderTest& t) {
    const SelectionSources& s = t.sources;
    // Without the visit files nobody can match.
    if (!s.visits) return false;
    const bool shut_in = first_of(field_of(t.person.record.page1, page1::shut_in)) == 'Y';
    const PersonVisits v = read_visits(*s.visits, t.person.place, shut_in);
    bool any = false;
    const auto scan = [&](const std::string& list, const std::array<std::string, 10>& natures) {
        for (int n = 1; n <= visits_per_list; ++n) {
            const Visit one = visit_at(list, n);
            // A nature of 0 or blank marks an empty place. The scan goes on past it, so a visit in
            // a later place is still found.
            if (value_of(std::string(1, one.nature)) <= 0) continue;
            if (!date_in_range(one.date, t.argument, s.today)) continue;
            t.found.visits.push_back(visit_text(one, natures, s.personnel));
            any = true;
        }
    };
    // Member visits and shut-in visits number their natures separately, so each list is scanned
    // with its own table of words.
    scan(v.member_visits, s.member_natures);
    if (v.shut_in) scan(v.shut_in_visits, s.shut_in_natures);
    return any;
}

// One attendance record's dates from its start up to the first that is not a date; true when
// some lay within from..thru (MMDD), each such date counted.
bool count_attendance(std::string_view record, std::string_view from, std::string_view thru, int& count) {
    bool any = false;
    for (int i = 1; i <= attendance_slots; ++i) {
        const std::string_view slot = field_of(record, attendance::slot(i));
        if (!is_attendance_date(slot) || slot < "0101" || slot > "1231") break;
        // The dates are four digits, MMDD, so comparing them as text orders them as a calendar
        // does. They carry no year: a range from 0901 thru 0531 does not wrap round and matches
        // nothing.
        if (slot >= from && slot <= thru) {
            ++count;
            any = true;
        }
    }
    return any;
}

bool attended_within(const PersonUnderTest& t) {
    const SelectionSources& s = t.sources;
    const long kinds = static_cast<long>(s.attendance.size());
    const long asked = value_of(get(t.argument, attendance_argument::kind));
    // Kinds are numbered from 1, and one past the last stands for all of them: with four kinds, 5
    // asks for every kind. Other numbers match nobody.
    if (asked < 1 || asked > kinds + 1) return false;
    const std::string from = get(t.argument, attendance_argument::from), thru = get(t.argument, attendance_argument::thru);
    bool any = false;
    for (long k = 1; k <= kinds; ++k) {
        if (asked != kinds + 1 && asked != k) continue;
        const AttendanceFiles& files = s.attendance[static_cast<std::size_t>(k - 1)];
        // The count is a reference into found, at the place of this kind, and print_attendance
        // pairs that same place with the kind's letter.
        int& count = t.found.attendance_counts[static_cast<std::size_t>(k - 1)];
        const std::string main = blanks_for_zeros(files.main.read(t.person.place.slot));
        // The call stands before the "or" so that it is made even when an earlier kind has
        // matched; the other way round, the later kinds would not be counted.
        any = count_attendance(main, from, thru, count) || any;
        // One overflow record at most: a damaged link must not make the chain endless.
        const long link = overflow_link(main);
        if (link > 0) any = count_attendance(blanks_for_zeros(files.overflow.read(link)), from, thru, count) || any;
    }
    return any;
}

// ---- what the criteria found, beside the person ----

void print_pastoral_dates(ReportChannel& out, const FindingsToPrint& f, PrintedLines& lines) {
    for (const std::string& entry : f.found.pastoral_dates) {
        out.tab(55);
        out.line(f.codes.description('E', value_of(get(entry, pastoral_entry_code))) + ": " +
                 date_shown(get(entry, pastoral_entry_date)));
        ++lines.extra;
    }
}

void print_visits(ReportChannel& out, const FindingsToPrint& f, PrintedLines& lines) {
    for (const std::string& v : f.found.visits) {
        out.tab(7);
        // The first six characters are the date as visit_text left it, and the rest is already in
        // words.
        out.line(date_shown(v.substr(0, 6)) + v.substr(6));
        // Visits have a line count of their own, while the other two print functions add to extra.
        ++lines.visits;
    }
}

void print_attendance(ReportChannel& out, const FindingsToPrint& f, PrintedLines& lines) {
    namespace arg = attendance_argument;
    std::string text = month_day_shown(get(f.argument, arg::from)) + " thru " + month_day_shown(get(f.argument, arg::thru)) + ":";
    bool first = true;
    for (std::size_t k = 0; k < f.codes.attendance_letters.size(); ++k) {
        // Kinds without a counted date are left out, and the flag first keeps the comma away from
        // the start. Counts of 3, 0 and 12 for letters A, B and C show A and C with one comma
        // between them.
        if (f.found.attendance_counts[k] <= 0) continue;
        if (!first) text += ",";
        first = false;
        text += std::string(" ") + f.codes.attendance_letters[k] + "= " +
                right_justified(std::to_string(f.found.attendance_counts[k]), 2);
    }
    out.tab(42);
    out.line(text);
    ++lines.extra;
}

// ---- the criteria in words ----

std::string zero_two(std::string_view s) {
    // Pads with zeros on the left and cuts to two characters: "5" becomes "05", an empty answer
    // "00", and "123" becomes "12".
    std::string t(s);
    while (t.size() < 2) t.insert(t.begin(), '0');
    return t.substr(0, 2);
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string range_words(std::string_view low, std::string_view high) {
    return low == high ? std::string(low) : std::string(low) + " to " + std::string(high);
}

std::string code_range_words(char table, const ArgumentAnswers& a, const OfficeWords& words) {
    const std::string low = zero_two(a.low), high = zero_two(a.high);
    return low == high ? words.code(table, low) : words.code(table, low) + " to " + words.code(table, high);
}

std::string shut_in_words(const Criterion& c, const ArgumentAnswers& a, const OfficeWords& words) {
    // 00 to 00 means every shut-in, as in is_shut_in, so no kind is named.
    if (zero_two(a.low) == "00" && zero_two(a.high) == "00") return std::string(c.heading_words);
    return std::string(c.heading_words) + " of kind " + code_range_words(c.table, a, words);
}

std::string letter_words(const Criterion& c, char letter) {
    for (const LetterWords& l : c.letters)
        if (l.letter == letter && !l.words.empty()) return std::string(l.words);
    return "have " + std::string(c.heading_words) + " " + std::string(1, letter);
}

std::string date_range_words(const ArgumentAnswers& a) {
    return "from " + date_shown(a.from) + " thru " + date_shown(a.thru);
}

std::string date_kind_words(const ArgumentAnswers& a, const OfficeWords& words) {
    const DateKind* kind = date_kind(a.letter);
    if (!kind) return "a date";
    // An empty heading marks the date that the office names itself.
    if (!kind->heading.empty()) return std::string(kind->heading);
    const std::string name = words.user_date();
    // The article follows the first letter of the office's name for the date, so "Ordination date"
    // is told as "an Ordination date".
    return (std::string_view("AEIOUaeiou").find(name[0]) == std::string_view::npos ? "a " : "an ") + name;
}

std::string attendance_words(const ArgumentAnswers& a, const OfficeWords& words) {
    // A negative kind becomes a very large number in the cast, so the one upper check covers it as
    // well. The number past the last kind also gives "any kind", which agrees with
    // attended_within.
    const std::size_t k = static_cast<std::size_t>(a.attendance_kind);
    const std::string what = k >= 1 && k <= words.attendance_names.size() ? trimmed(words.attendance_names[k - 1]) : "any kind";
    return what + " from " + month_day_shown(a.from) + " thru " + month_day_shown(a.thru);
}

// The words of the criterion by the kind of its argument.
std::string heading_of(const Criterion& c, const ArgumentAnswers& a, const OfficeWords& words) {
    const std::string head(c.heading_words);
    switch (c.argument) {
        case ArgumentKind::none: return head;
        case ArgumentKind::letter: return letter_words(c, a.letter);
        case ArgumentKind::code_range: return head + " " + code_range_words(c.table, a, words);
        case ArgumentKind::age_range: return head + " " + range_words(zero_two(a.low), zero_two(a.high));
        case ArgumentKind::school_range: return head + " " + range_words(trimmed(a.low), trimmed(a.high));
        case ArgumentKind::date_kind_range: {
            std::string text = head + " " + date_kind_words(a, words) + " " + date_range_words(a);
            const DateKind* kind = date_kind(a.letter);
            // The code is told under the same conditions under which date_within compares it, so
            // that the words do not promise a restriction the test leaves out.
            if (kind && kind->code.width > 0 && a.code > '0') text += " with code " + std::string(1, a.code);
            return text;
        }
        case ArgumentKind::date_range: return head + " " + date_range_words(a);
        case ArgumentKind::attendance: return head + " " + attendance_words(a, words);
    }
    return head;
}

// ---- the arguments made ----

std::string range_argument_of(std::string_view low, std::string_view high) {
    // The text starts as blanks up to the end of the high field, so that both bounds have their
    // places before they are set.
    std::string arg(range_argument::high.offset + range_argument::high.width, ' ');
    set(arg, range_argument::low, low);
    set(arg, range_argument::high, high);
    return arg;
}

// ---- the table ----

using K = ArgumentKind;
using F = CriterionFiles;

// Lookups go by number, so the order of the rows matters only to those who walk the whole table. A
// heading function replaces the usual wording of heading_of, and a print function belongs to a
// test that adds to found. The initializers must follow the order of the members in Criterion, as
// C++ requires of designated initializers.
constexpr Criterion rows[] = {
    {.number = criterion::child_under_18, .words = "Have a child under 18", .argument = K::none,
     .heading_words = "have a child under 18", .test = has_child_under_18},
    {.number = criterion::household, .words = "Household code", .argument = K::letter,
     .heading_words = "household code", .test = page1_letter<page1::household>, .letters = household_words},
    {.number = criterion::has_children, .words = "Have children", .argument = K::none, .heading_words = "have children",
     .test = has_children},
    {.number = criterion::household_too, .words = "Household code (also)", .argument = K::letter,
     .heading_words = "household code", .test = page1_letter<page1::household>, .letters = household_words},
    {.number = criterion::status, .words = "Status", .argument = K::letter, .heading_words = "status",
     .test = page1_letter<page1::status>, .letters = status_words},
    {.number = criterion::marital_status, .words = "Marital status", .argument = K::letter,
     .heading_words = "marital status", .test = page1_letter<page1::marital_status>, .letters = marital_words},
    {.number = criterion::sex, .words = "Sex", .argument = K::letter, .heading_words = "sex",
     .test = page2_letter<page2::sex>, .letters = sex_words},
    {.number = criterion::sex_too, .words = "Sex (also)", .argument = K::letter, .heading_words = "sex",
     .test = page2_letter<page2::sex>, .letters = sex_words},
    {.number = criterion::shut_in, .words = "Shut-ins (kinds)", .argument = K::code_range, .heading_words = "are shut-ins",
     .test = is_shut_in, .table = 'F', .files = F::visits, .heading = shut_in_words,
     .help = "The kinds of shut-in, 00 to 00 for every shut-in; ? shows them."},
    {.number = criterion::has_envelope, .words = "Have an envelope number", .argument = K::none,
     .heading_words = "have an envelope number", .test = has_envelope},
    {.number = criterion::occupation, .words = "Occupation", .argument = K::code_range, .heading_words = "have occupation",
     .test = page1_code_within<page1::occupation>, .table = 'A'},
    {.number = criterion::area, .words = "Geographical area", .argument = K::code_range,
     .heading_words = "have geographical area", .test = area_within, .table = 'B'},
    {.number = criterion::talent, .words = "Talent", .argument = K::code_range, .heading_words = "have talent",
     .test = talent_within, .table = 'C'},
    {.number = criterion::interest, .words = "Interest", .argument = K::code_range, .heading_words = "have interest",
     .test = interest_within, .table = 'D'},
    {.number = criterion::group_ended, .words = "Group term ended", .argument = K::code_range,
     .heading_words = "have an ended term in group", .test = group_term_ended, .table = 'G'},
    {.number = criterion::group_running, .words = "In a group", .argument = K::code_range, .heading_words = "are in group",
     .test = group_term_running, .table = 'G'},
    {.number = criterion::age, .words = "Age", .argument = K::age_range, .heading_words = "are aged", .test = age_within},
    {.number = criterion::school_year, .words = "Year in school", .argument = K::school_range,
     .heading_words = "are in school year", .test = school_year_within},
    {.number = criterion::date, .words = "A date of the person", .argument = K::date_kind_range, .heading_words = "have",
     .test = date_within},
    {.number = criterion::pastoral_date, .words = "Pastoral date", .argument = K::date_range,
     .heading_words = "have a pastoral date", .test = pastoral_date_within, .selector = 'P',
     .print = print_pastoral_dates},
    {.number = criterion::visit, .words = "Visited", .argument = K::date_range, .heading_words = "have been visited",
     .test = visited_within, .selector = 'V', .files = F::visits, .print = print_visits},
    {.number = criterion::attendance, .words = "Attendance", .argument = K::attendance, .heading_words = "have attended",
     .test = attended_within, .files = F::attendance, .print = print_attendance},
};

}  // namespace

std::span<const DateKind> date_kinds() { return dates; }

// Returns a pointer into the constant table, valid for the whole run, or null for a letter without
// a row; callers check it before use.
const DateKind* date_kind(char letter) {
    for (const DateKind& d : dates)
        if (d.letter == letter) return &d;
    return nullptr;
}

std::span<const Criterion> criteria() { return rows; }

const Criterion* criterion_of(int number) {
    for (const Criterion& c : rows)
        if (c.number == number) return &c;
    return nullptr;
}

std::string criterion_argument(int number, const ArgumentAnswers& a) {
    const Criterion* c = criterion_of(number);
    // An unknown number gives the same empty text as a criterion without an argument, so the
    // result alone does not tell the two apart.
    if (!c) return "";
    switch (c->argument) {
        case ArgumentKind::none: return "";
        case ArgumentKind::letter: return std::string(1, a.letter);
        case ArgumentKind::code_range:
        case ArgumentKind::age_range: return range_argument_of(zero_two(a.low), zero_two(a.high));
        // School bounds go in as typed, because zero_two would turn a lone K into "0K" and
        // school_year_within looks for the letter in the first place.
        case ArgumentKind::school_range: return range_argument_of(a.low, a.high);
        case ArgumentKind::date_kind_range:
        case ArgumentKind::date_range: {
            // Criterion 20's selector is the date of the person; the others' their own letter.
            const bool of_person = c->argument == ArgumentKind::date_kind_range;
            const DateKind* kind = of_person ? date_kind(a.letter) : nullptr;
            const bool with_code = kind && kind->code.width > 0;
            // For a kind of date with a code the text is made to end exactly at the code's place;
            // the others get the plain length of a date range.
            std::string arg(with_code ? date_range_argument::code.offset + 1 : date_range_argument::length, ' ');
            set(arg, date_range_argument::selector, std::string(1, of_person ? a.letter : c->selector));
            set(arg, date_range_argument::from, a.from);
            set(arg, date_range_argument::thru, a.thru);
            if (with_code) set(arg, date_range_argument::code, std::string(1, a.code));
            return arg;
        }
        case ArgumentKind::attendance: {
            std::string arg(attendance_argument::length, ' ');
            set(arg, attendance_argument::kind, std::to_string(a.attendance_kind));
            set(arg, attendance_argument::from, a.from);
            set(arg, attendance_argument::thru, a.thru);
            return arg;
        }
    }
    return "";
}

std::string criterion_text(int number, const ArgumentAnswers& a, const OfficeWords& words) {
    const Criterion* c = criterion_of(number);
    if (!c) return "";
    // A heading function of the row's own comes first; at present the shut-ins have one, to leave
    // out the kind when all are asked for.
    return c->heading ? c->heading(*c, a, words) : heading_of(*c, a, words);
}

}  // namespace shared
