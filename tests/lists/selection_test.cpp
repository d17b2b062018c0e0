/*
 * Checks which persons a list request selects, from the date arithmetic up to whole requests run
 * over a church on disk. The first tests call age_of and date_in_range with fixed dates. The
 * SelectionTest cases add persons, put criteria into request and call selected, which writes the
 * indexes, opens the files and tests one person after another. Code tables, attendance and visit
 * files must be written before that call. A second request within a test starts from an empty one,
 * since criteria otherwise add up.
 */
#include "lists/selection.hpp"

#include <gtest/gtest.h>

#include "data/code_tables.hpp"
#include "data/index_files.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"
#include "support/list_church.hpp"

using namespace shared;
using testing_support::ListChurch;
using testing_support::TempFolder;
using testing_support::TestPerson;

namespace {

constexpr const char* today = "122226";

TEST(Age, WholeYearsAndUnknownParts) {
    struct Case {
        const char* birth;
        std::optional<int> age;
    } cases[] = {
        {"122296", 30},           // birthday today
        {"122396", 29},           // birthday tomorrow
        {"010100", 26},           // the year 2000
        {"063027", 99},           // born "after today" in two digits: a century earlier
        {"????26", 0},            // this year, month and day unknown: not 100
        {"??0126", 0},
        {"0101??", std::nullopt},  // year unknown: no age
        {"??????", std::nullopt},
        {"      ", std::nullopt},
    };
    // Dates are MMDDYY. A two-digit year above today's belongs to the century before, so 063027 is
    // 1927 and gives 99. A year is taken off while the birthday is still to come: 122396 gives
    // 2026 - 1996 - 1 = 29.
    for (const Case& c : cases) EXPECT_EQ(age_of(c.birth, today), c.age) << c.birth;
    // For showing, an unknown age becomes 0; age_of keeps it apart from a real age of 0.
    EXPECT_EQ(age_shown("0101??", today), 0);
}

TEST(Age, TwoDigitBirthYearsTakeTheirCentury) {
    constexpr const char* in_2027 = "061527";
    struct Case {
        const char* birth;
        int age;
    } cases[] = {
        {"061500", 27}, {"061600", 26},  // 2000
        {"010127", 0},                    // this year: a baby, not a hundred
        {"123127", 0},                    // later this year: not born yet, no age below 0
        {"061528", 99},                   // '28 is 1928
        {"061599", 28}, {"070199", 27},   // 1999
    };
    // With today in June 2027, 070199 gives 27 and not 28 because July has not come, and 123127
    // would give -1 but is held at 0.
    for (const Case& c : cases) EXPECT_EQ(age_of(c.birth, in_2027), c.age) << c.birth;
}

TEST(DateRange, YearsOrMonthAndDayOnly) {
    struct Case {
        const char* date;
        const char* arg;
        bool in;
    } cases[] = {
        {"061590", "M010190123190", true},
        {"123190", "M010190123190", true},
        {"061591", "M010190123190", false},
        {"061589", "M010190123190", false},
        {"????90", "M010190123190", true},   // year given: month and day become 01
        {"061585", "M0101??1231??", true},   // "?" in the range: month and day only
        {"0615??", "M060190063090", true},   // "?" in the date's year: month and day only
        {"071585", "M0601??0630??", false},
        {"061590", "M060191063091", false},
    };
    for (const Case& c : cases) EXPECT_EQ(date_in_range(c.date, c.arg, today), c.in) << c.date << " " << c.arg;
}

// In 2027: a year up to 27 is of the 2000s, a later one of the 1900s, in the date and in the
// range alike; "?" in a year still means any year.
TEST(DateRange, TwoDigitYearsTakeTheirCentury) {
    constexpr const char* in_2027 = "061527";
    // The range 010195 to 123105 runs from 1995 to 2005, although 95 is greater than 05 as plain
    // digits. One "?" among the two year digits is enough to make the year unknown.
    struct Case {
        const char* date;
        const char* arg;
        bool in;
    } cases[] = {
        {"061204", "M010195123105", true},   // 2004 within 1995 to 2005
        {"010100", "M010195123105", true},   // 2000
        {"123199", "M010195123105", true},   // 1999
        {"123194", "M010195123105", false},  // 1994
        {"010106", "M010195123105", false},  // 2006
        {"061527", "M010100123127", true},   // this year is 2027
        {"061528", "M010100123127", false},  // '28 is 1928
        {"061528", "M010128123199", true},
        {"061527", "M010128123199", false},
        {"061585", "M0101?01231?9", true},   // "?" in the range's years: month and day only
        {"0615?5", "M010195123105", true},   // and in the date's year
    };
    for (const Case& c : cases) EXPECT_EQ(date_in_range(c.date, c.arg, in_2027), c.in) << c.date << " " << c.arg;
}

// A church of a few persons, with the selection of a request over it.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() {
        block.today = today;
        block.key_enter = 13;
        // A count of 1 stands for no criteria; the first one added becomes number 2, which is why
        // selected asks for findings(2).
        request.criteria_count = 1;
    }
    long add(const TestPerson& p, long potential = 0, long shut_in = 0) { return church.add(p, potential, shut_in); }
    // The mark goes into the fraction of the criterion code: 0 joins the criterion to its group
    // with "and", 1 opens a new group with "or", and 2 negates it.
    void criterion(int whole, int mark, std::string arg, std::string text = "are x") {
        add_criterion(request, ExactDecimal{whole, mark * 10}, std::move(arg), std::move(text));
    }
    // The numbers of the persons admitted and selected, in number order.
    std::vector<long> selected() {
        // The indexes are written before anything is opened. Sources and Selection are built anew
        // on each call, so they follow the request as it stands now.
        church.write_indexes(block);
        const RecordFile mas = open_record_file(dir.path(), master_index_name, master_entry_length);
        const RecordFile masfl = open_record_file(dir.path(), "MASFL.DAT", 345);
        const PersonsOnFile persons(mas, masfl, block.person_count);
        const SelectionSources sources = open_selection_sources(dir.path(), block, request);
        Selection selection(request, sources, persons);
        std::vector<long> out;
        for (long n = 1; n <= block.person_count; ++n) {
            const auto p = persons.look_up(n);
            // The order matters: a deleted person has no record to look at, and the criteria are
            // tried only on persons whom the request admits at all.
            if (p && admit_person(request, p->record) && selection.test(*p)) {
                out.push_back(n);
                // The findings belong to the person just tested, so they are copied before the
                // next test. After the loop they are those of the last person selected.
                if (selection.criteria_count() >= 2) last_findings = selection.findings(2);
            }
        }
        return out;
    }

    TempFolder dir;
    ListChurch church{dir.path()};
    CommonBlock block;
    ListRequest request;
    CriterionFindings last_findings;
};

using V = std::vector<long>;

TEST_F(SelectionTest, NoCriteriaSelectsEveryAdmittedPerson) {
    add(TestPerson("ADAMS", "ANN", "A"));
    add(TestPerson("BAKER", "BOB", "P"));
    add(TestPerson("COLE", "CAL", "I").p2(page2::termination, "1"));
    church.add_deleted();
    // COLE is terminated and the fourth person deleted, so both stay out. With members only, the
    // potential member BAKER goes too; with terminated persons shown, the inactive COLE comes in
    // as a member.
    EXPECT_EQ(selected(), (V{1, 2}));
    request.members_only = members_only_mark;
    EXPECT_EQ(selected(), (V{1}));
    request.show_termination = 1;
    EXPECT_EQ(selected(), (V{1, 3}));
    const CriteriaHeading h = criteria_heading(request);
    EXPECT_EQ(h.title, "List all members");
    EXPECT_TRUE(h.lines.empty());
}

TEST_F(SelectionTest, OrStartsANewGroup) {
    add(TestPerson("ADAMS", "ANN", "A"));
    add(TestPerson("BAKER", "BOB", "I"));
    add(TestPerson("COLE", "CAL", "P"));
    criterion(criterion::status, 0, "A", "are active");
    // Criteria within a group must all hold, and one group that holds is enough. As two groups
    // these select A or I; joined by "and" they would select nobody.
    criterion(criterion::status, 1, "I", "are inactive");
    EXPECT_EQ(selected(), (V{1, 2}));
    const CriteriaHeading h = criteria_heading(request);
    EXPECT_EQ(h.title, "List all persons which:");
    EXPECT_EQ(h.lines, (std::vector<std::string>{"1) are active", "2) or are inactive"}));
}

TEST_F(SelectionTest, ALeadingOrLeavesGroupOneEmptyAndSelectsEverybody) {
    add(TestPerson("ADAMS", "ANN", "A"));
    add(TestPerson("COLE", "CAL", "P"));
    // The mark opens group two before group one has any criterion. A group without criteria holds
    // for everybody, so COLE is selected although he is not active.
    criterion(criterion::status, 1, "A", "are active");
    EXPECT_EQ(selected(), (V{1, 2}));
    EXPECT_EQ(criteria_heading(request).title, "List all persons OR");
}

TEST_F(SelectionTest, NegatedCriteriaAndTheirHeading) {
    add(TestPerson("ADAMS", "ANN", "A"));
    add(TestPerson("COLE", "CAL", "P"));
    add(TestPerson("DEAN", "DON", "A").p1(page1::talents, "050000000000000000000000"));
    criterion(criterion::status, 2, "P", "are potential members");
    // DEAN is active but has 05 as his first talent code, so the negated criterion removes him. In
    // the heading the negation is worked into the verb: "have" becomes "do not have", "are"
    // becomes "are not".
    criterion(criterion::talent, 2, "0505", "have talent 05");
    criterion(criterion::status, 0, "A", "are active");
    EXPECT_EQ(selected(), (V{1}));
    EXPECT_EQ(criteria_heading(request).lines,
              (std::vector<std::string>{"1) are not potential members", "2) and do not have talent 05",
                                        "3) and are active"}));
}

TEST_F(SelectionTest, AgeRangeNeedsAKnownAge) {
    add(TestPerson("ADAMS", "ANN").p1(page1::birth_date, "??????"));
    add(TestPerson("BAKER", "BOB").p1(page1::birth_date, "010116"));  // 10
    add(TestPerson("COLE", "CAL").p1(page1::birth_date, "010108"));   // 18
    // The argument is the lowest and the highest age, 00 and 17. An unknown age must not be taken
    // as 0 here, or ANN would be selected.
    criterion(criterion::age, 0, "0017");
    EXPECT_EQ(selected(), (V{2}));
}

TEST_F(SelectionTest, MarriageDates) {
    add(TestPerson("ADAMS", "ANN").p1(page1::marriage_date, "061590"));
    add(TestPerson("BAKER", "BOB").p1(page1::marriage_date, "061585"));
    add(TestPerson("COLE", "CAL").p1(page1::marriage_date, "??????"));
    criterion(criterion::date, 0, "M010190123190");
    EXPECT_EQ(selected(), (V{1}));
    request = {};
    // Without years any day from 0101 to 1231 fits, so 1985 comes in as well. A wholly unknown
    // date still fails.
    criterion(criterion::date, 0, "M0101??1231??");
    EXPECT_EQ(selected(), (V{1, 2}));
}

TEST_F(SelectionTest, MembershipAndTerminationDatesCanAskForTheirCode) {
    add(TestPerson("ADAMS", "ANN").p1(page1::membership_date, "010120").p2(page2::membership, "2"));
    add(TestPerson("BAKER", "BOB").p1(page1::membership_date, "010120").p2(page2::membership, "3"));
    // The two literals join into one argument: the date range and, after it, the membership code.
    // Both dates lie in the range, so only the code 3 decides.
    criterion(criterion::date, 0, "R010120123120" "3");
    EXPECT_EQ(selected(), (V{2}));
}

TEST_F(SelectionTest, GroupTerms) {
    auto groups = open_code_file(dir.path());
    // The slot of a group stands at its number less one. Group 2 has a term of 12 months: joined
    // 0125 it ended in January 2026, joined 0626 it runs on past today, December 2026. A term that
    // ends in the current month counts neither as running nor as ended.
    std::vector<std::string> slots(5, std::string(17, ' '));
    slots[4] = group_slot(5, "CHOIR", 0);   // "**": no term
    slots[1] = group_slot(2, "COUNCIL", 12);
    groups.write_table('G', slots);
    const auto joined = [](const char* code_mmyy) {
        return std::string(code_mmyy) + std::string(66, '0');
    };
    add(TestPerson("ADAMS", "ANN").p2(page2::groups, joined("050626")));   // choir since June
    add(TestPerson("BAKER", "BOB").p2(page2::groups, joined("050127")));   // '27 is 1927 in 2026
    add(TestPerson("COLE", "CAL").p2(page2::groups, joined("020125")));    // council ended January
    add(TestPerson("DEAN", "DON").p2(page2::groups, joined("020626")));    // council until June
    add(TestPerson("EARL", "EVE").p2(page2::groups, joined("021225")));    // ends this month: neither
    criterion(criterion::group_running, 0, "0505");
    EXPECT_EQ(selected(), (V{1, 2}));
    request = {};
    criterion(criterion::group_running, 0, "0202");
    EXPECT_EQ(selected(), (V{4}));
    request = {};
    criterion(criterion::group_ended, 0, "0202");
    EXPECT_EQ(selected(), (V{3}));
}

// A church of 2027 whose members joined, married and were born in the 1900s and the 2000s.
TEST_F(SelectionTest, DatesGroupTermsAndAgesAcrossTheCentury) {
    block.today = "061527";
    auto groups = open_code_file(dir.path());
    std::vector<std::string> slots(2, std::string(17, ' '));
    slots[0] = group_slot(1, "CHOIR", 0);     // no term
    slots[1] = group_slot(2, "COUNCIL", 36);  // three years
    groups.write_table('G', slots);
    const auto joined = [](const char* code_mmyy) { return std::string(code_mmyy) + std::string(66, '0'); };
    add(TestPerson("ADAMS", "ANN").p2(page2::groups, joined("010198")).p1(page1::marriage_date, "061204")
            .p1(page1::birth_date, "031570"));                                                           // 1
    add(TestPerson("BAKER", "BOB").p2(page2::groups, joined("010627")).p1(page1::birth_date, "020127"));  // 2
    add(TestPerson("COLE", "CAL").p2(page2::groups, joined("010727")).p1(page1::marriage_date, "061294")
            .p1(page1::birth_date, "020109"));                                                           // 3
    add(TestPerson("DEAN", "DON").p2(page2::groups, joined("020125")).p1(page1::birth_date, "061528"));  // 4
    add(TestPerson("EARL", "EVE").p2(page2::groups, joined("020124")).p1(page1::birth_date, "070110"));  // 5
    // Starts from an empty request each time, so that one criterion alone decides the result.
    const auto with = [&](int code, const char* arg) {
        request = {};
        criterion(code, 0, arg);
        return selected();
    };
    EXPECT_EQ(with(criterion::date, "M010195123105"), (V{1}));     // married 2004 (1994 is not)
    // COLE joined the choir in July 2027, which is still to come in June, so he is not in it yet.
    EXPECT_EQ(with(criterion::group_running, "0101"), (V{1, 2}));  // joined 1998, and this month
    // January 2025 plus 36 months is January 2028, so DEAN's term still runs.
    EXPECT_EQ(with(criterion::group_running, "0202"), (V{4}));     // council 2025 to 2028
    EXPECT_EQ(with(criterion::group_ended, "0202"), (V{5}));       // council 2024 to 2027, ended May
    EXPECT_EQ(with(criterion::age, "0017"), (V{2, 5}));            // 0 and 16; 18 and 99 are not
    EXPECT_EQ(with(criterion::date, "B010127123127"), (V{2}));     // born in 2027
}

TEST_F(SelectionTest, YearInSchoolLettersAndGrades) {
    for (const char* year : {"N ", "P ", "K ", "01", "  ", "00", "05"})
        add(TestPerson("PUPIL", year).p1(page1::school_year, year));
    // The letters rank N, P, K and not by the alphabet, so N to K takes in all three, while P to N
    // runs backwards and finds nobody. Grades are compared apart from the letters: 01 to 06 finds
    // 01 and 05 but neither the blank year nor 00.
    criterion(criterion::school_year, 0, "N K ");
    EXPECT_EQ(selected(), (V{1, 2, 3}));
    request = {};
    criterion(criterion::school_year, 0, "P N ");
    EXPECT_EQ(selected(), (V{}));
    request = {};
    criterion(criterion::school_year, 0, "0106");
    EXPECT_EQ(selected(), (V{4, 7}));
}

TEST_F(SelectionTest, ChildUnderEighteen) {
    const auto parent = [](const char* child_link) {
        // The link holds the child's person number as five digits. The four parents are added
        // first, so the children must follow directly to become 5, 6 and 7.
        return TestPerson("PARENT", child_link).p2(page2::family_link(4), child_link);
    };
    add(parent("00005"));  // 1: child 5 is 10
    add(parent("00006"));  // 2: child 6 is terminated
    add(parent("00007"));  // 3: child 7 has no birth year
    add(parent("00099"));  // 4: nobody
    add(TestPerson("KID", "A").p1(page1::birth_date, "010116"));
    add(TestPerson("KID", "B").p1(page1::birth_date, "010116").p2(page2::termination, "1"));
    add(TestPerson("KID", "C").p1(page1::birth_date, "0101??"));
    criterion(criterion::child_under_18, 0, "");
    EXPECT_EQ(selected(), (V{1}));
}

TEST_F(SelectionTest, AttendanceReadsAtMostOneOverflowRecord) {
    block.attendance_type_count = 1;
    block.attendance_types[0] = "worship        wwor";
    auto files = open_attendance_files(dir.path(), "", "wor");
    // A main record has 62 dates of four characters and a five-digit link, 253 in all. Its 62
    // dates in range and the one in the overflow record make 63. The overflow record links to
    // itself, so following links to their end would never stop. BAKER's 0301 lies outside the
    // range.
    std::string full;
    for (int i = 0; i < 62; ++i) full += "0105";
    files.main.write(1, full + "00001");        // all in range, link to overflow 1
    files.overflow.write(1, "0106" + std::string(244, ' ') + "00001");  // links to itself
    files.main.write(2, "0301" + std::string(249, ' '));
    add(TestPerson("ADAMS", "ANN"));
    add(TestPerson("BAKER", "BOB"));
    criterion(criterion::attendance, 0, "1010100013100");
    EXPECT_EQ(selected(), (V{1}));
    EXPECT_EQ(last_findings.attendance_counts[0], 63);
}

TEST_F(SelectionTest, VisitsAndPastoralDatesAreKeptForPrinting) {
    auto codes = open_code_file(dir.path());
    codes.write_table('H', {short_slot(1, "HOSPITAL"), short_slot(2, "HOME")});
    codes.write_table('J', {short_slot(1, "PASTOR GREY")});
    auto visits = open_visit_files(dir.path());
    // Each visit is two code digits and a date. Both visits are on file, but June 15 lies after
    // the range's end of May 31, so only the one of March 15 is kept, with its codes replaced by
    // their names.
    visits.mvis.write(1, "00001" "11031526" "20061526" + std::string(80, '0'));
    add(TestPerson("ADAMS", "ANN").p2(page2::pastoral, "03050126" "00000000" "04101526" "00000000"));
    criterion(criterion::visit, 0, "V010126053126");
    EXPECT_EQ(selected(), (V{1}));
    EXPECT_EQ(last_findings.visits, (std::vector<std::string>{"031526 by PASTOR GREY: HOSPITAL"}));
    request = {};
    // Pastoral entries are a two-digit code and a date. The years are left open, so both dates
    // fit; entries of zeros are skipped, and the others are kept as they stand on file.
    criterion(criterion::pastoral_date, 0, "P0101??1231??");
    EXPECT_EQ(selected(), (V{1}));
    EXPECT_EQ(last_findings.pastoral_dates, (std::vector<std::string>{"03050126", "04101526"}));
}

}  // namespace
