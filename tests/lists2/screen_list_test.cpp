/*
 * Runs krvlst2 over churches of a few persons and reads the screen between keystrokes. Each list
 * test adds its persons and sets up the list request before calling run, which writes the indexes
 * and plays the script: a check sees the screen as it stands, and the key after it moves the
 * program on. Row and column numbers start at 1, and row 25 holds the pause line or the closing
 * question. The alternate address test calls shown_address directly, without a screen.
 */
#include <gtest/gtest.h>

#include "lists2_fixture.hpp"
#include "lists/list_texts.hpp"
#include "data/code_tables.hpp"
#include "data/person_record.hpp"
#include "data/visit_files.hpp"
#include "records/text.hpp"

using namespace shared;
using lists2_fixture::ListsFixture;
using platform::Screen;
using platform::Script;
using testing_support::TestPerson;

namespace {

// Only trailing blanks go, so leading spaces still prove the column a text starts in. A row of
// nothing but blanks becomes the empty string.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Two criteria push the first entry down to row 8, where a list without criteria starts on row 6.
// Cole has status P and meets neither criterion, so he is missing from the 2 but counted in the 3.
TEST(ScreenList, TheHeadingTheEntriesAndTheCountLine) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN", "A").p1(page1::home_phone, "9375551111").p2(page2::publish, "Y"));
    f.add(TestPerson("BAKER", "BOB", "I").p1(page1::home_phone, "9375552222").p2(page2::publish, "N"));
    f.add(TestPerson("COLE", "CAL", "P"));
    auto& r = f.request();
    r.list_format = 2;
    r.members_only = members_only_mark;
    add_criterion(r, {6, 0}, "A", "are active");
    // The criterion's text does not contain the "or" seen on row 4; the list puts it in front of
    // this one, which carries {6, 10} instead of {6, 0}.
    add_criterion(r, {6, 10}, "I", "are inactive");
    f.run(Script{}
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(1, 30, 23), "List all members which:");
                  EXPECT_EQ(trimmed(s.row_text(3)), "1) are active");
                  EXPECT_EQ(trimmed(s.row_text(4)), "2) or are inactive");
                  EXPECT_EQ(s.row_text(5), std::string(80, '\xC4'));
                  EXPECT_EQ(s.text_at(6, 1, 6), "Number");
                  EXPECT_EQ(s.text_at(6, 68, 12), "Phone number");
                  // N = 3: the first entry on row 8.
                  EXPECT_EQ(s.text_at(8, 1, 16), "00001 ADAMS, ANN");
                  EXPECT_EQ(s.text_at(8, 42, 9), "1 MAIN ST");
                  EXPECT_EQ(s.text_at(8, 68, 12), "937/555-1111");
                  EXPECT_EQ(trimmed(s.row_text(9)), std::string(41, ' ') + "SPRINGFIELD, OH 45501");
                  // Publish code N: no phone.
                  EXPECT_EQ(s.text_at(10, 1, 16), "00002 BAKER, BOB");
                  // The range is wider than the phone column, which starts at 68, so a number
                  // shifted to the left would be noticed too.
                  EXPECT_EQ(trimmed(s.text_at(10, 60, 20)), "");
                  EXPECT_EQ(trimmed(s.row_text(12)), std::string(80, '\xC4'));
                  // The blank at the end matters: without it a total of 30 would also match.
                  EXPECT_EQ(s.text_at(13, 1, 15), "Count = 2 of 3 ");
                  EXPECT_EQ(s.text_at(25, 1, 12), "More lists? ");
              })
              .type("x")
              .type("y"));
    // The x typed ahead of the y does not settle the question. The y leads back to krvlst, while N
    // in the pause test leads to KIRV; the fixture stubs both, so the run stops there.
    EXPECT_EQ(f.h.session().current_program, "krvlst");
    EXPECT_EQ(f.request().restart_mark, (ExactDecimal{0, 0}));
}

// Ann takes three rows, 6 to 8, instead of the usual two, and Bob has to move down to row 9. His
// city line on row 10 and the closing rule on 11 put the count on row 12.
TEST(ScreenList, ASecondAddressLineKeepsTheCityLineAboveTheNextPerson) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN").p1(page1::address_two, "APT 17"));
    f.add(TestPerson("BAKER", "BOB"));
    f.request().list_format = 2;
    f.run(Script{}
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(6, 1, 16), "00001 ADAMS, ANN");
                  EXPECT_EQ(trimmed(s.row_text(7)), std::string(41, ' ') + "APT 17");
                  EXPECT_EQ(trimmed(s.row_text(8)), std::string(41, ' ') + "SPRINGFIELD, OH 45501");
                  EXPECT_EQ(s.text_at(9, 1, 16), "00002 BAKER, BOB");
                  EXPECT_EQ(trimmed(s.row_text(10)), std::string(41, ' ') + "SPRINGFIELD, OH 45501");
                  EXPECT_EQ(s.text_at(12, 1, 15), "Count = 2 of 2 ");
              })
              .type("n"));
}

TEST(ScreenList, ThePauseAfterFourteenLinesAndEscWithoutTheCountLine) {
    ListsFixture f;
    // Each entry takes two rows, so the eighth starts on row 6 + 2 * 7 = 20. Twenty persons are
    // more than two such pages, which leaves Esc a list that is still unfinished at the second
    // pause.
    for (int i = 0; i < 20; ++i) f.add(TestPerson("PERSON", std::string(1, static_cast<char>('A' + i))));
    f.request().list_format = 2;
    f.request().list_order = {3, 0};
    f.run(Script{}
              .check([](const Screen& s) {
                  // Counter 0: rows 6, 8, ..., the eighth entry brings it to 16, past 14.
                  EXPECT_EQ(s.text_at(6, 1, 5), "00001");
                  EXPECT_EQ(s.text_at(20, 1, 5), "00008");
                  EXPECT_EQ(s.text_at(25, 18, 9), "-- Press ");
              })
              .key("Enter")
              .check([](const Screen& s) { EXPECT_EQ(s.text_at(6, 1, 5), "00009"); })
              .key("Esc")
              .check([](const Screen& s) {
                  // Row 25 is left out because it holds the question; the count line may not
                  // appear on any row above it.
                  for (int row = 1; row <= 24; ++row) EXPECT_EQ(s.text_at(row, 1, 7).find("Count"), std::string::npos);
                  EXPECT_EQ(s.text_at(25, 1, 12), "More lists? ");
              })
              .type("N"));
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

TEST(ScreenList, CountOnlyShowsTheHeadingAndTheCount) {
    ListsFixture f;
    for (const char* name : {"A", "B", "C"}) f.add(TestPerson(name, "X"));
    f.request().list_order = {4, 0};
    f.run(Script{}
              .check([](const Screen& s) {
                  // The title starts in column 30 with or without criteria, here after 29 blanks.
                  EXPECT_EQ(trimmed(s.row_text(1)), std::string(29, ' ') + "List all persons");
                  EXPECT_EQ(s.row_text(6), std::string(80, '\xC4'));
                  EXPECT_EQ(s.text_at(7, 1, 15), "Count = 3 of 3 ");
                  // The names would start on row 6, but the rule stands there and the count
                  // follows directly, so everything from row 8 down to the question must be empty.
                  for (int row = 8; row <= 24; ++row) EXPECT_EQ(trimmed(s.row_text(row)), "");
              })
              .type("n"));
}

TEST(ScreenList, ExtraLinesShareTheNameLineInFormatOne) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN").p1(page1::birth_date, "010196").p1(page1::envelope, "0042"));
    f.add(TestPerson("BAKER", "BOB"));
    auto& r = f.request();
    r.list_order = {3, 0};
    r.show_age = r.show_envelope = 1;
    f.run(Script{}
              .check([](const Screen& s) {
                  // The name part is 16 characters long and 38 blanks follow, so the extra lines
                  // start in column 55. Born 01/01/96 and listed on 12/22/26, Ann is 30.
                  EXPECT_EQ(trimmed(s.row_text(6)), "00001 ADAMS, ANN" + std::string(38, ' ') + "AGE: 30");
                  // The first extra line shares the row of the name; the second needs a row of its
                  // own, with the name columns left blank.
                  EXPECT_EQ(trimmed(s.row_text(7)), std::string(54, ' ') + "Envelope #: 0042");
                  // Bob was given no birth date and shows age 0 rather than no age line.
                  EXPECT_EQ(trimmed(s.row_text(8)), "00002 BAKER, BOB" + std::string(38, ' ') + "AGE: 0");
              })
              .type("n"));
}

// The period runs from 12/01 to 02/28, so its start is later in the calendar than its end and a
// plain from-to comparison would match no day. The year plays no part, as from and thru hold only
// month and day.
TEST(AlternateAddress, ShownInItsPeriodAlsoOverTheYearEnd) {
    TestPerson p("ADAMS", "ANN");
    p.p1(page1::alternate_address, "PO BOX 9").p1(page1::alternate_city, "NAPLES").p1(page1::alternate_from, "1201");
    p.p2(page2::alternate_state, "FL").p2(page2::alternate_zip, "341020000").p2(page2::alternate_thru, "0228");
    const PersonView v{p.record.page1, p.record.page2};
    struct Case {
        const char* today;
        // Both end days, 12/01 and 02/28, belong to the period; 03/01 and 11/30 are the nearest
        // days outside it.
        bool alternate;
    } cases[] = {{"011527", true}, {"120126", true}, {"022827", true}, {"030127", false}, {"113026", false}};
    for (const Case& c : cases) {
        const ShownAddress a = shown_address(v, c.today);
        EXPECT_EQ(a.alternate, c.alternate) << c.today;
        if (c.alternate) {
            // The star in front is not in the stored field; it marks the line as the alternate
            // address.
            EXPECT_EQ(trimmed(a.line_one), "*PO BOX 9");
            // The zip is stored as 341020000, and its four closing zeros are not printed.
            EXPECT_EQ(list_city_line(a), "NAPLES, FL 34102");
            EXPECT_TRUE(is_blank(a.line_two));
        } else {
            EXPECT_EQ(trimmed(a.line_one), "1 MAIN ST");
        }
    }
}

}  // namespace

namespace {

TEST(ScreenList, SortedByAgeAfterSearchingAndSorting) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN").p1(page1::birth_date, "010196"));  // 30
    f.add(TestPerson("BAKER", "BOB").p1(page1::birth_date, "010121"));   // 5
    f.add(TestPerson("COLE", "CAL").p1(page1::birth_date, "060196"));    // 30
    f.request().list_order = {5, 10};
    f.request().show_age = 1;
    f.run(Script{}
              .check([](const Screen& s) {
                  // The numbers are those on file, not places in the list. Bob is 5 and comes
                  // first; Cal and Ann are both 30, and Cal, born in June, stands ahead of Ann,
                  // born in January, so neither name nor number decides the tie.
                  EXPECT_EQ(s.text_at(6, 1, 5), "00002");
                  EXPECT_EQ(s.text_at(7, 1, 5), "00003");
                  EXPECT_EQ(s.text_at(8, 1, 5), "00001");
                  EXPECT_EQ(s.text_at(10, 1, 15), "Count = 3 of 3 ");
              })
              .type("n"));
}

TEST(ScreenList, PastoralDatesAndVisitsFoundByTheCriteria) {
    ListsFixture f;
    {
        auto codes = open_code_file(f.h.folder());
        codes.write_table('E', {long_slot(1, "CONFIRMED")});
        codes.write_table('H', {short_slot(1, "HOSPITAL")});
        auto visits = open_visit_files(f.h.folder());
        // The record belongs to person 00001, the number Ann gets when she is added below. The
        // last six digits of 10031526 are the visit's date, 03/15/26, and the zeros leave the
        // remaining visits empty.
        visits.mvis.write(1, "00001" "10031526" + std::string(88, '0'));
    }
    f.add(TestPerson("ADAMS", "ANN").p2(page2::pastoral, "01050526" + std::string(24, '0')));
    add_criterion(f.request(), {21, 0}, "P0101??1231??", "have a pastoral date from 01/01/?? thru 12/31/??");
    add_criterion(f.request(), {22, 0}, "V0101??1231??", "have been visited from 01/01/?? thru 12/31/??");
    f.run(Script{}
              .check([](const Screen& s) {
                  // N = 3: the entry on row 8, the pastoral date beside the name, the visit below.
                  EXPECT_EQ(s.text_at(8, 1, 16), "00001 ADAMS, ANN");
                  EXPECT_EQ(s.text_at(8, 55, 19), "CONFIRMED: 05/05/26");
                  EXPECT_EQ(s.text_at(9, 7, 18), "03/15/26: HOSPITAL");
              })
              .type("n"));
}

TEST(ScreenList, FormatThreeShowsTheDetailAndPausesAfterEachPerson) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN").p1(page1::title, "MRS").p1(page1::marital_status, "U"));
    f.add(TestPerson("BAKER", "BOB"));
    f.request().list_format = 3;
    f.request().list_order = {3, 0};
    f.run(Script{}
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(6, 1, 23), "00001 ADAMS, ANN (MRS) ");
                  EXPECT_EQ(s.text_at(8, 57, 7), "WIDOWED") << s.dump();
                  EXPECT_EQ(s.text_at(25, 18, 9), "-- Press ");
              })
              .key("Esc")
              .check([](const Screen& s) {
                  // Esc at the pause after Ann ends the list before Bob is written.
                  EXPECT_EQ(s.dump().find("BAKER"), std::string::npos);
                  EXPECT_EQ(s.text_at(25, 1, 12), "More lists? ");
              })
              .type("n"));
}

// A person whose detail is longer than the screen: the list pauses whenever the print area is
// full, so the pause shows whose record it is; Esc there ends the list.
TEST(ScreenList, FormatThreePausesWhenTheScreenIsFull) {
    ListsFixture f;
    std::string groups, talents;
    for (int i = 1; i <= 12; ++i) {
        // Each group is code, month and year, and the month equals the group's place: the twelfth
        // is 121225 and prints (12/25), which no other group does. That makes it a mark for how
        // far the detail has got.
        groups += zero_padded(i, 2) + zero_padded(i, 2) + "25";
        talents += zero_padded(i, 2);
    }
    f.add(TestPerson("ADAMS", "ANN").p1(page1::title, "MRS").p2(page2::groups, groups).p1(page1::talents, talents));
    f.add(TestPerson("BAKER", "BOB"));
    f.request().list_format = 3;
    f.request().list_order = {3, 0};
    f.run(Script{}
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(6, 1, 23), "00001 ADAMS, ANN (MRS) ") << s.dump();
                  EXPECT_EQ(s.text_at(25, 18, 9), "-- Press ");
                  EXPECT_EQ(s.dump().find("(12/25)"), std::string::npos) << "the twelfth group is still to come";
              })
              .key("Enter")
              .check([](const Screen& s) {
                  EXPECT_NE(s.dump().find("(12/25)"), std::string::npos) << s.dump();
                  // This second pause comes with the rest of Ann's detail on the screen, before
                  // Bob's begins.
                  EXPECT_EQ(s.text_at(25, 18, 9), "-- Press ");
              })
              .key("Esc")
              .check([](const Screen& s) {
                  EXPECT_EQ(s.dump().find("BAKER"), std::string::npos);
                  EXPECT_EQ(s.text_at(25, 1, 12), "More lists? ");
              })
              .type("n"));
}

TEST(ScreenList, ManyCriteriaKeepTheListOnTheScreen) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN"));
    // Thirty criteria at a line each would not fit on 25 rows. They are all the same, so Ann meets
    // every one and stays in the count.
    for (int i = 0; i < 30; ++i) add_criterion(f.request(), {6, 0}, "A", "are active");
    f.run(Script{}
              .check([](const Screen& s) {
                  // The whole screen is searched instead of a fixed row, since the test asks only
                  // that entry and count are still visible.
                  EXPECT_NE(s.dump().find("00001 ADAMS, ANN"), std::string::npos);
                  EXPECT_NE(s.dump().find("Count = 1 of 1 "), std::string::npos);
              })
              .type("n"));
}

}  // namespace
