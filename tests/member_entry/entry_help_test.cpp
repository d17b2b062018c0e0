// Member entry and the help viewer: what krvinp hands over for a code list, and the round trip
// through the real viewer back to the same field with the person as it was.
#include <gtest/gtest.h>

#include "entry_fixture.hpp"

using entry_fixture::EntryFixture;
using entry_fixture::family;
using entry_fixture::keys;
using entry_fixture::links_of;
using entry_fixture::Person;
using entry_fixture::page_one_start;
using entry_fixture::skip;
using entry_fixture::whole_person;
using platform::Screen;
using platform::ScreenImage;
using shared::ExactDecimal;
using shared::get;
namespace p1 = shared::page1;
namespace p2 = shared::page2;

namespace {

// From the envelope number to the occupation code, and on to the user-defined field.
const std::string to_occupation = "{Enter}{Enter}{Enter}{Enter}{Enter}";
// Ten Enters from the occupation lead to the first group code, so a test can go on with
// "1{Enter}0190" for group 1 and the date 01/90.
const std::string occupation_to_groups = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

// The first part of the resume value is the page, 2 for the pastoral date and 1 for the others.
// The entry number tells which slot of a repeated field asked: with two groups filled the question
// comes from slot 3, with one talent from slot 2. Fields that occur once give 0.
TEST(EntryHelp, ACodeListIsAskedWithTheFieldsLabelAndWhereToResume) {
    struct Case {
        std::string keys;
        const char* topic;
        ExactDecimal resume;
        int entry;
    } cases[] = {
        {to_occupation + "?", "OCCUPATION CODE", {1, 20}, 0},
        {to_occupation + "{Enter}{Enter}{Enter}?", "GEOGRAPHICAL AREA", {1, 30}, 0},
        {to_occupation + occupation_to_groups + "1{Enter}0190" + "2{Enter}0291" + "?", "GROUP CODE/DATE", {1, 43}, 3},
        {to_occupation + occupation_to_groups + "{Enter}" + "1{Enter}?", "TALENT CODE", {1, 52}, 2},
        {to_occupation + occupation_to_groups + "{Enter}{Enter}?", "INTEREST CODE", {1, 61}, 1},
        {"{Ctrl-P}" + skip(4) + skip(4) + "1{Enter}0101{Enter}?", "PASTORAL DATE", {2, 0}, 2},
    };
    for (const Case& c : cases) {
        EntryFixture f;
        f.h.stub_programs({"krvhlp"});
        f.run(keys(page_one_start(Person{}) + c.keys));
        const auto& b = f.h.block();
        EXPECT_EQ(f.h.session().current_program, "krvhlp") << c.topic;
        EXPECT_EQ(b.help_topic, c.topic);
        EXPECT_EQ(b.member_entry.help_resume, c.resume) << c.topic;
        EXPECT_EQ(b.help_entry, c.entry) << c.topic;
        // The viewer is shared, so the block has to name the program to go back to.
        EXPECT_EQ(b.return_program, "krvinp");
        EXPECT_EQ(b.member_entry.help_colour, (ExactDecimal{7, 1}));  // scheme 5 grey on blue
    }
}

TEST(EntryHelp, TheAddressConfigurationAndTheMembershipCodeAskForTheirLists) {
    EntryFixture f;
    f.h.stub_programs({"krvhlp"});
    const std::string to_configuration = "ASMITH{Enter}JOHN{Enter}{Enter}{Enter}100 MAIN STREET{Enter}{Enter}"
                                         "SPRINGFIELD{Enter}OH45501{Enter}{Enter}";
    // These keys are written out because page_one_start goes on past the address configuration to
    // the household code.
    f.run(keys(to_configuration + "?"));
    EXPECT_EQ(f.h.block().help_topic, "ADDRESS CONFIGURATION");
    EXPECT_EQ(f.h.block().member_entry.help_resume, (ExactDecimal{1, 10}));

    EntryFixture g;
    g.h.stub_programs({"krvhlp"});
    // Seven Enters and a date lead to the membership code. Its resume number 70 is higher than the
    // 43 of a group slot although it is reached earlier, so the numbers do not follow the order of
    // the fields.
    g.run(keys(page_one_start(Person{}) + to_occupation + "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + "0101{Enter}?"));
    EXPECT_EQ(g.h.block().help_topic, "MEMBERSHIP CODE");
    EXPECT_EQ(g.h.block().member_entry.help_resume, (ExactDecimal{1, 70}));
}

TEST(EntryHelp, WithAnEmptyTableTheQuestionMarkIsAWrongKey) {
    EntryFixture f;
    // write_codes sets the counts of all eleven tables, so A drops from 5 to 0. It does not blank
    // A's slots; the count alone makes the table empty.
    f.write_codes({{'B', 3}});  // no occupations
    f.h.keys(keys(page_one_start(Person{}) + to_occupation + "?").check([](const Screen& s) {
        EXPECT_NE(s.row_text(25).find("INVALID OCCUPATION CODE- PLEASE RE-ENTER"), std::string::npos);
        EXPECT_EQ(s.cursor_row(), 7);
    }));
    // The first Esc gives up the person begun, the second leaves from the empty form.
    f.run(keys("{Esc}{Esc}"));
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

TEST(EntryHelp, TheRoundTripThroughTheViewerComesBackToTheSameField) {
    EntryFixture f;
    // The first check fills this during f.run and a later one compares with it, so it has to live
    // until the run is over.
    ScreenImage before{};
    f.h.keys(keys(page_one_start(Person{}) + to_occupation).check([&](const Screen& s) { before = s.save(); }));
    f.h.keys(keys("?").check([](const Screen& s) {
        EXPECT_NE(s.row_text(4).find("OCCUPATIONS"), std::string::npos);  // the viewer's window
        EXPECT_EQ(s.text_at(5, 20, 9), " 1 ENTRY ");
    }));
    f.h.keys(keys("{Esc}").check([&](const Screen& s) {
        EXPECT_TRUE(s.save() == before);  // the form exactly as it was
        EXPECT_EQ(s.cursor_row(), 7);
        EXPECT_EQ(s.cursor_col(), 73);
        // krvinp is running again and has cleared both the return mark and the resume value, so
        // nothing of the handover is left in the block.
        EXPECT_EQ(f.h.session().current_program, "krvinp");
        EXPECT_EQ(f.h.block().help_returned, 0);
        EXPECT_EQ(f.h.block().member_entry.help_resume, ExactDecimal{});
    }));
    // The code typed after the return must go into the field that asked, and the first name typed
    // before it must still be saved.
    f.run(keys("3{Enter}{Ctrl-P}{Ctrl-P}{Esc}"));
    EXPECT_EQ(get(f.page1(1), p1::occupation), "03");
    EXPECT_EQ(get(f.page1(1), p1::first_name), "JOHN        ");
}

TEST(EntryHelp, AGroupSlotResumesAtTheSameSlot) {
    EntryFixture f;
    f.h.keys(keys(page_one_start(Person{}) + to_occupation + occupation_to_groups + "1{Enter}0190" + "2{Enter}0291" +
                  "?{Esc}")
                 .check([](const Screen& s) {
                     EXPECT_EQ(s.cursor_row(), 19);
                     // Each group slot takes ten columns on the screen, so the third starts at 2 *
                     // 10 + 1 = 21.
                     EXPECT_EQ(s.cursor_col(), 21);
                     EXPECT_EQ(s.text_at(19, 1, 28), "01 01/90  02 02/91  __ __/__");
                 }));
    // After the third group, three Enters pass the empty group, talent and interest slots and so
    // reach page 2, where one Ctrl-P saves.
    f.run(keys("4{Enter}0392{Enter}{Enter}{Enter}{Ctrl-P}{Esc}"));
    // A stored group is six digits, the code and then the date: 01 0190, 02 0291, 04 0392. The
    // nine unused slots are zeros.
    EXPECT_EQ(get(f.page2(1), p2::groups), "010190020291040392" + std::string(54, '0'));
}

TEST(EntryHelp, APastoralDateResumesOnPageTwoWithTheFamilyKept) {
    EntryFixture f;
    Person wife;
    // With an empty last name page_one_start sends plain Enters for the name and address, which
    // keeps those of the person before.
    wife.last_name.clear();
    wife.first_name = "MARY";
    wife.sex = "F";
    // John has to be saved first, as person 1, so that the wife's page 2 can name him.
    f.h.keys(keys(whole_person(Person{})));
    // The spouse's name takes the place of one of the eight family entries, so seven are skipped
    // to reach the first pastoral date.
    f.h.keys(keys(page_one_start(wife) + "{Ctrl-P}" + family("JOHN") + skip(3) + skip(4) + "?{Esc}")
                 .check([](const Screen& s) {
                     EXPECT_EQ(s.cursor_row(), 11);
                     EXPECT_EQ(s.cursor_col(), 64);
                     EXPECT_EQ(s.text_at(3, 16, 4), "JOHN");
                     EXPECT_EQ(s.text_at(25, 30, 21), "CTRL-P to save record");
                 }));
    f.run(keys("2{Enter}1224{Enter}{Ctrl-P}{Esc}"));
    EXPECT_EQ(get(f.page2(2), p2::pastoral), "021224??" + std::string(24, '0'));
    EXPECT_EQ(f.links(2), links_of({1}));  // the spouse named before the list was shown
    // Saving the wife also writes the link back into John's record, which was already on file.
    EXPECT_EQ(f.links(1), links_of({2}));
}

}  // namespace
