/*
 * Runs the church member directory from start to end and checks what it writes to a file, the
 * screen and the printer. Each test fills a ListsFixture with persons, puts the directory settings
 * into record 31, marks the request and only then calls run with the keys to be typed. Families
 * are tied together by person numbers, so the order of the add calls is part of the data. Two
 * layouts are compared whole with stored texts; the other tests look for single entries or lines.
 */
#include <gtest/gtest.h>

#include "lists2_fixture.hpp"
#include "data/person_record.hpp"

using namespace shared;
using lists2_fixture::ListsFixture;
using platform::Script;
using testing_support::TestPerson;

namespace {

TestPerson head(const char* last, const char* first) {
    TestPerson p(last, first);
    p.p1(page1::household, "H").p1(page1::marital_status, "M");
    return p;
}
// The birth date decides where a child is listed: under 18 at home with the parents, from 18 on in
// an entry of its own.
TestPerson child(const char* last, const char* first, const char* birth) {
    TestPerson p(last, first);
    p.p1(page1::household, "C").p1(page1::marital_status, "S").p1(page1::birth_date, birth);
    return p;
}

// A small church for the directory: a couple whose wife is named first, their children (17,
// 18, one without a birth year and another last name, and the husband's own), a long name, an
// alternate address with a published phone, somebody left out of the directory.
void write_church(ListsFixture& f) {
    // Link 1 is the spouse, 2 and 3 are the parents, and 4 onwards the children, each as a
    // five-digit person number. Adding somebody in between would shift the numbers and break the
    // links. Neither parent names all four children: JOHN has 3 and 6, ANN has 3, 4 and 5.
    f.add(head("ADAMS", "JOHN").p2(page2::family_link(1), "00002").p2(page2::family_link(4), "00003")
              .p2(page2::family_link(5), "00006").p2(page2::work_phone, "9375550101"));             // 1
    f.add(head("ADAMS", "ANN").p2(page2::family_link(1), "00001").p2(page2::family_link(4), "00003")
              .p2(page2::family_link(5), "00004").p2(page2::family_link(6), "00005")
              .p1(page1::home_phone, "9375551000").p2(page2::publish, "Y"));                         // 2
    f.add(child("ADAMS", "BETH", "010109").p2(page2::family_link(2), "00001"));                     // 3: 17
    f.add(child("ADAMS", "CARL", "010108").p2(page2::family_link(2), "00001"));                     // 4: 18
    f.add(child("SMITH", "DAVE", "0101??").p2(page2::family_link(3), "00002"));                     // 5
    f.add(child("ADAMS", "EVE", "010116").p2(page2::family_link(2), "00001"));                      // 6: 10
    f.add(TestPerson("BARTHOLOMEW-FITZGERALD", "MAXIMILIANO").p1(page1::middle_initial, "Q")
              .p1(page1::city, "DAYTON").p1(page1::zip, "454020000").p2(page2::work_phone, "9375550100")); // 7
    // The alternate address holds from 1201 to 0228, a span that crosses the new year.
    f.add(TestPerson("CLARK", "CAROL").p1(page1::home_phone, "9375551234").p2(page2::publish, "Y")
              .p1(page1::address_two, "APT 4").p2(page2::include, "2")
              .p1(page1::alternate_address, "PO BOX 9").p1(page1::alternate_city, "NAPLES")
              .p1(page1::alternate_from, "1201").p2(page2::alternate_state, "FL")
              .p2(page2::alternate_zip, "341020000").p2(page2::alternate_thru, "0228"));           // 8
    f.add(TestPerson("DOE", "JANE").p2(page2::include, "3"));                                        // 9
    f.add(TestPerson("EARL", "ED").p2(page2::termination, "1"));                                     // 10
}

// The answer to "More lists?": keys typed during a report are read by its [F1] check.
Script after_the_report() { return Script{}.check([](const platform::Screen&) {}).type("N"); }

// Sets up a directory written to DIRECTORY.TXT. It changes only these fields of the request, so a
// test can add its own, such as members only, between this call and run.
void ask_directory_file(ListsFixture& f, const char* settings) {
    kirv_scripts::set_record(f.h, 31, settings);
    auto& r = f.request();
    r.show_directory = 1;
    r.output_kind = output_report_file;
    r.output_file_name = "DIRECTORY.TXT";
}

TEST(Directory, ToAFileWithPhonesAtTheRight) {
    ListsFixture f;
    write_church(f);
    ask_directory_file(f, "  13 Y");
    f.run(after_the_report());
    const std::string text = f.h.bytes("DIRECTORY.TXT");
    lists2_fixture::expect_golden(text, "directory_right.txt");
    // A file gets no page breaks and ends right after the closing rule, with no line end; the
    // printer's copy has a form feed there.
    EXPECT_EQ(text.find('\f'), std::string::npos);
    EXPECT_TRUE(text.ends_with(std::string(80, '=')));
}

TEST(Directory, PhonesAtTheLeftAndAMarginOfZero) {
    ListsFixture f;
    write_church(f);
    ask_directory_file(f, "  00LY");
    f.run(after_the_report());
    lists2_fixture::expect_golden(f.h.bytes("DIRECTORY.TXT"), "directory_left.txt");
}

TEST(Directory, TheHouseholdOfAHeadFilteredOutIsKeptUnderTheOther) {
    // John sorts after Ann, who is a potential member: with members only Ann is filtered out,
    // and John's entry must carry the household.
    ListsFixture f;
    // JOHN is person 1 and ANN person 2, so each one's link 1 names the other.
    f.add(head("ADAMS", "JOHN").p2(page2::family_link(1), "00002"));
    f.add(head("ADAMS", "ANN").p1(page1::status, "P").p2(page2::family_link(1), "00001"));
    ask_directory_file(f, "  10 N");
    f.request().members_only = members_only_mark;
    f.run(after_the_report());
    // The filter decides who may carry an entry, not who is named in it: ANN is still printed
    // beside her husband.
    EXPECT_NE(f.h.bytes("DIRECTORY.TXT").find("ADAMS, JOHN/ANN"), std::string::npos);
}

// In 2027 the children's birth years take their century: the baby of '27 and the boy of '10 are
// at home; '09 is 18, '99 is 1999 and '28 is 1928, each with an entry of his own.
TEST(Directory, ChildrenAtHomeByBirthYearsAcrossTheCentury) {
    ListsFixture f;
    // Must be set before run, because the ages are worked out from this date.
    f.h.block().today = "061527";
    // The second marital status replaces the "M" that head has set, and there is no spouse link,
    // so JOHN stands alone with five children.
    f.add(head("ADAMS", "JOHN").p1(page1::marital_status, "W").p2(page2::family_link(4), "00002")
              .p2(page2::family_link(5), "00003").p2(page2::family_link(6), "00004")
              .p2(page2::family_link(7), "00005").p2(page2::family_link(8), "00006"));
    f.add(child("ADAMS", "AMY", "020127").p2(page2::family_link(2), "00001"));
    f.add(child("ADAMS", "BEN", "070110").p2(page2::family_link(2), "00001"));
    f.add(child("ADAMS", "CY", "061509").p2(page2::family_link(2), "00001"));
    f.add(child("ADAMS", "DI", "010199").p2(page2::family_link(2), "00001"));
    f.add(child("ADAMS", "ED", "061528").p2(page2::family_link(2), "00001"));
    ask_directory_file(f, "  10 N");
    f.run(after_the_report());
    const std::string text = f.h.bytes("DIRECTORY.TXT");
    // AMY is 0 and BEN, whose birthday is in July, is 16. CY turns 18 on this very day and is
    // already out. The line end directly after BEN shows that no other child follows.
    EXPECT_NE(text.find("Children: AMY, BEN\r\n"), std::string::npos) << text;
    for (const char* own : {"ADAMS, CY", "ADAMS, DI", "ADAMS, ED"}) EXPECT_NE(text.find(own), std::string::npos) << own;
    // A child listed under the parents must not appear a second time with an entry of its own.
    EXPECT_EQ(text.find("ADAMS, AMY"), std::string::npos) << text;
    EXPECT_EQ(text.find("ADAMS, BEN"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST(Directory, OnTheScreenAndToThePrinter) {
    ListsFixture f;
    write_church(f);
    kirv_scripts::set_record(f.h, 31, "  11 N");
    f.request().show_directory = 1;
    f.run(Script{}
              .check([](const platform::Screen& s) {
                  // The title has 23 characters, so starting at column 29 centres it on a row of
                  // 80.
                  EXPECT_EQ(s.text_at(1, 29, 23), "CHURCH MEMBER DIRECTORY");
                  EXPECT_EQ(s.row_text(3), std::string(80, '\xC4'));
                  int rule_rows = 0;
                  // In code page 437, C4 is a single and CD a double horizontal line. Exactly one
                  // double rule may stand between the heading and the prompt row: the one that
                  // closes the directory, written as "=" in the file and on paper.
                  for (int row = 4; row <= 24; ++row) rule_rows += s.row_text(row) == std::string(80, '\xCD');
                  EXPECT_EQ(rule_rows, 1);
                  EXPECT_EQ(s.text_at(25, 1, 12), "More lists? ");
              })
              .type("N"));

    // A second fixture gives the printer run its own church and request, with nothing left over
    // from the screen run.
    ListsFixture p;
    write_church(p);
    kirv_scripts::set_record(p.h, 31, "  11 N");
    p.request().show_directory = 1;
    p.request().output_kind = output_printer;
    p.run(after_the_report());
    const std::string printed = p.h.bytes("LPT1.PRN");
    EXPECT_TRUE(printed.starts_with("12/22/26"));
    EXPECT_TRUE(printed.ends_with(std::string(80, '=') + "\f"));
    // The single form feed is the one at the very end, so the whole directory fits on one page.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1);
}

}  // namespace
