// The table of the criteria, a test row a criterion: the argument made from the answers, the
// criterion in words, and a person it selects beside one it passes over (and a third, a child,
// whom none of the rows selects), in a church that holds what the criteria read: a group table,
// a visit and attendance of person 1.
#include "lists/criteria.hpp"

#include <gtest/gtest.h>

#include <set>

#include "data/attendance_files.hpp"
#include "data/code_tables.hpp"
#include "data/index_files.hpp"
#include "data/visit_files.hpp"
#include "lists/list_texts.hpp"
#include "lists/selection.hpp"
#include "support/harness.hpp"
#include "support/list_church.hpp"

using namespace shared;
using testing_support::TestPerson;

namespace {

// A field of page 1 or page 2 set to a text.
struct Edit {
    // 1 writes the text to the person's page 1 record; any other number writes it to page 2.
    int page;
    Field field;
    const char* text;
};

// An edit list names only what sets its person apart from the one TestPerson makes, and an empty
// list leaves that person as made. For the household criterion the plain person is the head to be
// selected, and person 2 gets the S that rules it out.
struct Row {
    int number;
    ArgumentAnswers answers;
    const char* argument;  // as the list programs read it
    const char* text;      // the heading's words
    std::vector<Edit> selected;     // person 1
    std::vector<Edit> passed_over;  // person 2
};

ArgumentAnswers letter(char c) {
    ArgumentAnswers a;
    a.letter = c;
    return a;
}
// The bounds are kept as typed, with no padding here, so that criterion_argument has that to do:
// "5" and "05" must come out as 0505.
ArgumentAnswers range(const char* low, const char* high) {
    ArgumentAnswers a;
    a.low = low, a.high = high;
    return a;
}
// Kind goes into the letter answer. The membership date row shows the order of the argument: R,
// 010120, 123120 and code 3 make R0101201231203. Pastoral and visit rows pass a blank kind, and
// their arguments still begin with P and V.
ArgumentAnswers dates(char kind, const char* from, const char* thru, char code = '0', int attendance_kind = 0) {
    ArgumentAnswers a;
    a.letter = kind, a.from = from, a.thru = thru, a.code = code, a.attendance_kind = attendance_kind;
    return a;
}
// Fills head with zeros on the right up to width: "020125" at width 12 gives 020125000000. Head
// must not be longer than width, since the unsigned subtraction would wrap round to a huge count.
std::string block_of(const char* head, std::size_t width) { return head + std::string(width - std::string(head).size(), '0'); }

// Built once, on the first call, and shared by both tests. The dates in it are chosen against the
// day and the records that selected_by sets up, so a change to either side must be checked against
// the other.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {criterion::child_under_18, {}, "", "have a child under 18", {{2, page2::family_link(4), "00003"}}, {}},
        {criterion::household, letter('H'), "H", "are heads of household", {}, {{1, page1::household, "S"}}},
        {criterion::has_children, {}, "", "have children", {{2, page2::family_link(4), "00003"}}, {}},
        {criterion::household_too, letter('S'), "S", "are spouses", {{1, page1::household, "S"}}, {}},
        {criterion::status, letter('P'), "P", "are potential members", {{1, page1::status, "P"}}, {}},
        {criterion::marital_status, letter('W'), "W", "are widowed", {{1, page1::marital_status, "W"}},
         {{1, page1::marital_status, "M"}}},
        {criterion::sex, letter('F'), "F", "are female", {{2, page2::sex, "F"}}, {}},
        {criterion::sex_too, letter('F'), "F", "are female", {{2, page2::sex, "F"}}, {}},
        {criterion::shut_in, range("00", "00"), "0000", "are shut-ins", {{1, page1::shut_in, "Y"}}, {}},
        {criterion::has_envelope, {}, "", "have an envelope number", {{1, page1::envelope, "0042"}}, {}},
        {criterion::occupation, range("5", "05"), "0505", "have occupation 05", {{1, page1::occupation, "05"}},
         {{1, page1::occupation, "06"}}},
        {criterion::area, range("03", "04"), "0304", "have geographical area 03 to 04", {{1, page1::area, "04"}},
         {{1, page1::area, "05"}}},
        {criterion::talent, range("07", "07"), "0707", "have talent 07",
         {{1, page1::talents, "000700000000000000000000"}}, {{1, page1::talents, "080000000000000000000000"}}},
        {criterion::interest, range("02", "02"), "0202", "have interest 02",
         {{2, page2::interests, "000000000002000000000000"}}, {{2, page2::interests, "010000000000000000000000"}}},
        {criterion::group_ended, range("02", "02"), "0202", "have an ended term in group 02",
         {{2, page2::groups, "020125"}}, {{2, page2::groups, "020626"}}},
        {criterion::group_running, range("02", "02"), "0202", "are in group 02", {{2, page2::groups, "020626"}},
         {{2, page2::groups, "020125"}}},
        {criterion::age, range("30", "40"), "3040", "are aged 30 to 40", {{1, page1::birth_date, "031590"}},
         {{1, page1::birth_date, "031570"}}},
        {criterion::school_year, range("01", "06"), "0106", "are in school year 01 to 06",
         {{1, page1::school_year, "05"}}, {{1, page1::school_year, "09"}}},
        {criterion::date, dates('R', "010120", "123120", '3'), "R0101201231203",
         "have a membership date from 01/01/20 thru 12/31/20 with code 3",
         {{1, page1::membership_date, "010120"}, {2, page2::membership, "3"}},
         {{1, page1::membership_date, "010120"}, {2, page2::membership, "2"}}},
        {criterion::pastoral_date, dates(' ', "0101??", "1231??"), "P0101??1231??",
         "have a pastoral date from 01/01/?? thru 12/31/??", {{2, page2::pastoral, "03050126"}}, {}},
        {criterion::visit, dates(' ', "010126", "053126"), "V010126053126", "have been visited from 01/01/26 thru 05/31/26",
         {}, {}},
        {criterion::attendance, dates(' ', "0101", "0131", '0', 1), "10101  0131  ",
         "have attended worship from 01/01 thru 01/31", {}, {}},
    };
    return table;
}

// The church of the rows: persons 1 and 2 as the row makes them, person 3 a child of 10; the
// groups table holds group 2 with a term of 12 months; person 1 was visited in March and
// attended worship in January.
class CriteriaTable : public ::testing::Test {
protected:
    // Makes a new church in its own folder for each row, so no row sees the records of another.
    // Returns the numbers of the selected persons in ascending order.
    std::vector<long> selected_by(const Row& row) {
        testing_support::TempFolder dir;
        testing_support::ListChurch church(dir.path());
        auto codes = open_code_file(dir.path());
        // The 17 blanks hold the place of group 1, which puts COUNCIL second, as the group 02 that
        // the rows ask for.
        codes.write_table('G', {std::string(17, ' '), group_slot(2, "COUNCIL", 12)});
        // The date in the record, 031526, falls inside the visit row's 01/01/26 to 05/31/26.
        // Persons 2 and 3 get no visit, which is why that row needs no edits.
        open_visit_files(dir.path()).mvis.write(1, "00001" "11031526" + std::string(88, '0'));
        CommonBlock block;
        // A fixed day keeps the results the same whenever the test runs. On 12/22/26 a birth date
        // of 031590 gives age 36, inside 30 to 40, and 031570 gives 56. A 12-month term begun
        // 01/25 is over, while one begun 06/26 still runs.
        block.today = "122226";
        // The one type stands first and answers to attendance_kind 1. Its entry ends in wor, the
        // same letters that open the attendance files below.
        block.attendance_type_count = 1;
        block.attendance_types[0] = "worship        wwor";
        open_attendance_files(dir.path(), "", "wor").main.write(1, "0105" + std::string(249, ' '));
        const auto made = [](const std::vector<Edit>& edits, const char* name) {
            TestPerson p("PERSON", name);
            for (const Edit& e : edits) {
                // A short text for a field wider than 6 is filled up with zeros, so a row can give
                // just the first entry of a block. Dates, single letters and texts already at full
                // width go in as written.
                const bool whole_block = e.field.width > 6 && std::string(e.text).size() < e.field.width;
                const std::string text = whole_block ? block_of(e.text, e.field.width) : e.text;
                if (e.page == 1) p.p1(e.field, text);
                else p.p2(e.field, text);
            }
            return p;
        };
        // The order of adding gives the numbers: the row's person must come first to be person 1,
        // and the child third, because the family links in the rows point to 00003.
        church.add(made(row.selected, "ONE"));
        church.add(made(row.passed_over, "TWO"));
        church.add(TestPerson("CHILD", "CAL", "C").p1(page1::household, "C").p1(page1::birth_date, "010116"));
        // Comes after the last add and before the person count is read below, as nothing else in
        // this function fills that count.
        church.write_indexes(block);

        ListRequest request;
        request.criteria_count = 1;
        // Takes the expected argument and words from the row, not those criterion_argument and
        // criterion_text make, so a fault in making them does not hide or cause a fault in
        // selecting.
        add_criterion(request, ExactDecimal{row.number, 0}, row.argument, row.text);
        const RecordFile mas = open_record_file(dir.path(), master_index_name, master_entry_length);
        const RecordFile masfl = open_record_file(dir.path(), "MASFL.DAT", 345);
        const PersonsOnFile persons(mas, masfl, block.person_count);
        const SelectionSources sources = open_selection_sources(dir.path(), block, request);
        Selection selection(request, sources, persons);
        std::vector<long> out;
        // Record numbers start at 1, and a number that look_up finds no person for is passed over
        // untested.
        for (long n = 1; n <= block.person_count; ++n)
            if (const auto p = persons.look_up(n); p && selection.test(*p)) out.push_back(n);
        return out;
    }
};

// The three checks are independent and do not stop the loop, so one run reports each failing
// criterion, named by the trace.
TEST_F(CriteriaTable, EveryCriterionMakesItsArgumentAndWordsAndSelectsItsPerson) {
    OfficeWords words;
    words.attendance_names = {"worship        "};
    for (const Row& row : rows()) {
        SCOPED_TRACE("criterion " + std::to_string(row.number));
        EXPECT_EQ(criterion_argument(row.number, row.answers), row.argument);
        EXPECT_EQ(criterion_text(row.number, row.answers, words), row.text);
        EXPECT_EQ(selected_by(row), std::vector<long>{1});
    }
}

// A criterion of the table without its test row, or a row of a number the table lacks.
TEST(CriteriaTableRows, EveryCriterionHasItsTestRow) {
    std::set<int> tested;
    // insert reports false for a number already in the set, so two rows for one criterion fail
    // here; the comparison of sets below could not show it.
    for (const Row& row : rows()) EXPECT_TRUE(tested.insert(row.number).second) << row.number << " twice";
    std::set<int> in_table;
    for (const Criterion& c : criteria()) in_table.insert(c.number);
    EXPECT_EQ(tested, in_table);
}

}  // namespace
