// The criteria of a list request in one table (criteria.cpp), a row a criterion: its number, its
// words in krvlst's list of criteria and in the heading, the argument it asks for, its test of a
// person, the files it reads besides the person, and the lines its findings print beside him.
// krvlst asks the criteria from the table, the selection tests them by it, the list entry prints
// what they found. The arguments are laid out as the fields below say.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/person_scan.hpp"
#include "records/exact_decimal.hpp"
#include "records/record_layout.hpp"

namespace shared {

class ReportChannel;
struct ListCodes;
struct OfficeWords;
struct SelectionSources;

// Criterion numbers (the whole part of a criterion code), for the readers that name one.
namespace criterion {
inline constexpr int child_under_18 = 2;
inline constexpr int household = 3;
inline constexpr int has_children = 4;
inline constexpr int household_too = 5;
inline constexpr int status = 6;
inline constexpr int marital_status = 7;
inline constexpr int sex = 8;
inline constexpr int sex_too = 9;
inline constexpr int shut_in = 10;
inline constexpr int has_envelope = 11;
inline constexpr int occupation = 12;
inline constexpr int area = 13;
inline constexpr int talent = 14;
inline constexpr int interest = 15;
inline constexpr int group_ended = 16;
inline constexpr int group_running = 17;
inline constexpr int age = 18;
inline constexpr int school_year = 19;
inline constexpr int date = 20;
inline constexpr int pastoral_date = 21;
inline constexpr int visit = 22;
inline constexpr int attendance = 23;
}  // namespace criterion

// ---- The arguments, as the list programs read them ----

// A range of codes, ages or school years, LLHH: "0517", "N K ".
namespace range_argument {
inline constexpr Field low{0, 2};
inline constexpr Field high{2, 2};
// The geographical area reads its upper bound from the third character to the end.
inline constexpr Field high_to_the_end{2, 64};
}  // namespace range_argument

// A date range: the selector (criterion 20: the date of the person, B P C R M T), from MMDDYY and
// thru MMDDYY, 13 characters; criterion 20 with R or T adds the code the person must have.
namespace date_range_argument {
inline constexpr Field selector{0, 1};
inline constexpr Field from{1, 6};
inline constexpr Field from_month_day{1, 4};
inline constexpr Field from_year{5, 2};
inline constexpr Field thru{7, 6};
inline constexpr Field thru_month_day{7, 4};
inline constexpr Field thru_year{11, 2};
inline constexpr Field code{13, 1};  // "0": any
inline constexpr std::size_t length = 13;
}  // namespace date_range_argument

// An attendance range: the kind (1 to the kinds defined, one more for every kind), from MMDD and
// thru MMDD, each followed by two blanks: "10101  0331  ".
namespace attendance_argument {
inline constexpr Field kind{0, 1};
inline constexpr Field from{1, 4};
inline constexpr Field from_month{1, 2};
inline constexpr Field from_day{3, 2};
inline constexpr Field thru{7, 4};
inline constexpr Field thru_month{7, 2};
inline constexpr Field thru_day{9, 2};
inline constexpr std::size_t length = 13;
}  // namespace attendance_argument

// What a criterion asks for.
enum class ArgumentKind {
    none,
    letter,           // one code letter of a field of the person record
    code_range,       // two codes of a code table
    age_range,        // two ages in whole years
    school_range,     // two years in school: N, P, K or 01 to 12
    date_kind_range,  // a date of the person (date_kinds) and a date range
    date_range,       // a date range
    attendance,       // an attendance kind and a month-day range
};

// What the user gave for a criterion's argument, in its own words.
struct ArgumentAnswers {
    char letter = ' ';                 // letter criteria; the date kind (B P C R M T) of criterion 20
    std::string low, high;             // code, age or school-year bounds (2 characters each)
    std::string from, thru;            // dates MMDDYY ("?" for unknown digits), MMDD for attendance
    char code = '0';                   // criterion 20 with R or T: the membership or termination code, 0 any
    int attendance_kind = 0;           // 1 to kinds, kinds + 1 all
};

// A letter of a coded field with the criterion's words for it.
struct LetterWords {
    char letter;
    std::string_view words;  // "are active members"
};

// The dates of the person that criterion 20 compares, by the selector letter.
struct DateKind {
    char letter;
    std::string_view words;    // in krvlst's choice; empty for the user-defined date, told by its name
    std::string_view heading;  // "a birth date"; empty for the user-defined date
    Field date;                // in the page-1 record
    Field code{0, 0};          // in the page-2 record: the code a fourteenth argument character must equal
    std::string_view code_question = {};
};
std::span<const DateKind> date_kinds();
const DateKind* date_kind(char letter);

// ---- Testing a person and printing what was found ----

// What a criterion found for the person, kept for printing beside him.
struct CriterionFindings {
    std::vector<std::string> pastoral_dates;  // code (2) + date MMDDYY, each 8 characters
    std::vector<std::string> visits;          // date MMDDYY, then " by " name, ": " nature
    std::array<int, 3> attendance_counts{};   // per kind
};

// The person a criterion tests, with its argument and what the run read for the criteria.
struct PersonUnderTest {
    const ScannedPerson& person;
    std::string_view argument;
    const SelectionSources& sources;
    const PersonsOnFile& persons;
    CriterionFindings& found;
};

// What a criterion's findings are printed from, and the lines they took.
struct FindingsToPrint {
    const CriterionFindings& found;
    std::string_view argument;
    const ListCodes& codes;
};
struct PrintedLines {
    int extra = 0;   // lines counted as extra-information lines
    int visits = 0;  // visit lines, each a line of the counter of its own
};

// What a criterion reads besides the person and the code tables.
enum class CriterionFiles { none, visits, attendance };

struct Criterion {
    int number;
    std::string_view words;  // in krvlst's list of criteria
    ArgumentKind argument;
    // The heading's words: the whole text of a criterion without argument, else the words before
    // it ("have occupation"); a letter criterion says its letters in their own words, and a letter
    // without words of its own as "have " these words and the letter ("have marital status P").
    std::string_view heading_words;
    bool (*test)(const PersonUnderTest&);
    std::span<const LetterWords> letters = {};  // letter criteria: every letter of the field
    char table = ' ';                            // code ranges: the code table (A to G) of the codes
    char selector = ' ';                         // date ranges: the selector of the argument
    CriterionFiles files = CriterionFiles::none;
    // The lines of what it found, written beside the person in a list; none when null.
    void (*print)(ReportChannel&, const FindingsToPrint&, PrintedLines&) = nullptr;
    // The heading in words when the kind's own way does not say it; null: the kind's way.
    std::string (*heading)(const Criterion&, const ArgumentAnswers&, const OfficeWords&) = nullptr;
    // krvlst's help line while the argument is asked; empty: the kind's own.
    std::string_view help = {};
};

// Every criterion, by number.
std::span<const Criterion> criteria();
// The criterion of a number; nothing when there is none.
const Criterion* criterion_of(int number);

// The argument as the list programs read it, made from the answers.
std::string criterion_argument(int number, const ArgumentAnswers& a);
// The criterion in words, beginning with "are" or "have", in the office's words.
std::string criterion_text(int number, const ArgumentAnswers& a, const OfficeWords& words);

// The connector mark of a criterion code (its first decimal): .1 and .3 "or", .2 and .3 negated.
inline bool is_or(ExactDecimal code) { return code.first_decimal() == 1 || code.first_decimal() == 3; }
inline bool is_negated(ExactDecimal code) { return code.first_decimal() == 2 || code.first_decimal() == 3; }
// Findings are printed for a criterion that holds and is written as its number or with "or"
// (21 or 21.1), never negated.
inline bool prints_findings(ExactDecimal code) { return code.hundredths == 0 || code.hundredths == 10; }

}  // namespace shared
