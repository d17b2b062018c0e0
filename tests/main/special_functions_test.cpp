// The special-functions list, the year in school and the attendance definitions.
#include <gtest/gtest.h>

#include "kirv_scripts.hpp"
#include "main/school_year.hpp"
#include "records/record_layout.hpp"
#include "data/system_file.hpp"
#include "support/harness.hpp"

using platform::Screen;
using platform::Script;
using testing_support::Harness;
using namespace kirv_scripts;

namespace {

// Logged in, with the special-functions list open.
void in_special_functions(Harness& h) {
    // The keys wait for run(), so a test can still write its own files after this call. The 6
    // opens the list at once and asks for no second password, because the master password was the
    // one just given.
    kirv_scripts::install(h.folder());
    h.keys(Script{}.type(kirv_scripts::master_password).key("Enter").type("6"));
}

// From the open list, the first Esc closes it, the second goes to EXIT on the bar, and Enter
// leaves kirv.
const Script leave = std::move(Script{}.key("Esc").key("Esc").key("Enter"));

}  // namespace

TEST(SpecialFunctions, TheListAndEscBackToTheMasterMenu) {
    Harness h;
    in_special_functions(h);
    h.keys(Script{}
               .check([](const Screen& s) {
                   EXPECT_EQ(s.at(9, 12).ch, 0xC9);
                   EXPECT_EQ(s.at(15, 47).ch, 0xBC);
                   EXPECT_EQ(s.text_at(10, 14, 31), " CHANGE church profile         ");
                   // Item n of this list stands on row 9 + n, between the frame's rows 9 and 15;
                   // the checks below use rows 10 to 14 for items 1 to 5.
                   EXPECT_TRUE(highlighted(s, 10, 14));
                   EXPECT_EQ(s.at(11, 14).attr, 30);  // scheme 1 role 7 (blue) under role 1
                   EXPECT_EQ(s.at(9, 21).attr, 31);   // the title: bright white on role 7
                   EXPECT_EQ(s.text_at(25, 34, 6), "[ESC] ");
                   EXPECT_EQ(s.text_at(25, 40, 7), "to exit");
               })
               .key("Esc")
               .check([](const Screen& s) {
                   EXPECT_TRUE(highlighted(s, 10, 4));  // Special Functions
                   EXPECT_EQ(s.at(14, 45).ch, 0xB0);    // the list is gone
               })
               .key("Esc")
               .key("Enter"));
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
}

TEST(SpecialFunctions, ArchiveRemembersItsItemAndTheReturnComesBackToIt) {
    Harness h;
    in_special_functions(h);
    h.stub_programs({"krvarchm"});
    h.keys(Script{}.type("4"));
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.session().current_program, "krvarchm");
    // Three digits here: module 1, its item 6 (Special Functions), and item 4 of the special list.
    // The return below turns them back into row 9 + 4 = 13.
    EXPECT_EQ(record(h, 27), "164   ");

    // krvarchm ends and starts KIRV again.
    h.keys(Script{}.check([](const Screen& s) {
        EXPECT_TRUE(highlighted(s, 13, 14));
        EXPECT_EQ(s.text_at(13, 14, 30), " ARCHIVE personal information ");
    }));
    h.keys(leave);
    EXPECT_EQ(returning(h, "164"), 0);
    EXPECT_TRUE(h.console().script_done());
}

TEST(SpecialFunctions, RecordPosition161OpensTheListAtItemOne) {
    Harness h;
    kirv_scripts::install(h.folder());
    h.keys(Script{}.check([](const Screen& s) { EXPECT_TRUE(highlighted(s, 10, 14)); }));
    h.keys(leave);
    EXPECT_EQ(returning(h, "161"), 0);
    EXPECT_TRUE(h.console().script_done());
}

TEST(SpecialFunctions, RetrieveAsksTheYear) {
    struct Case {
        Script year;
        std::string archive_year;
    } cases[] = {{Script{}.type("2019"), "2019"}, {Script{}.key("Enter"), ""}};
    for (auto& c : cases) {
        Harness h;
        in_special_functions(h);
        h.stub_programs({"krvretm"});
        // A value that neither case may leave standing: with it, the empty year proves that the
        // field is cleared and not merely untouched.
        h.block().archive_year = "XXXX";
        h.keys(Script{}.type("5").check([](const Screen& s) {
            EXPECT_EQ(s.text_at(19, 2, 33), "Enter year of archived data: ____");
        }));
        h.keys(c.year);
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(h.session().current_program, "krvretm");
        EXPECT_EQ(h.block().archive_year, c.archive_year);
        EXPECT_EQ(record(h, 27), "165   ");
    }
}

TEST(SpecialFunctions, EscAtTheYearGoesBackToTheList) {
    Harness h;
    in_special_functions(h);
    h.keys(Script{}.type("5").key("Esc").check([](const Screen& s) { EXPECT_TRUE(highlighted(s, 14, 14)); }));
    h.keys(leave);
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
}

TEST(SchoolYear, NextYearInSchool) {
    struct Case {
        // Two characters each. A result below 10 has a blank in front, so 01 gives a blank and 2,
        // while 09 gives 10. 12 is the last year and stays; N, P, K, 01 is the way into the
        // numbers; blank or unknown years come back as they were.
        std::string year, next;
    } cases[] = {{"11", "12"}, {"12", "12"}, {" 5", " 6"}, {"09", "10"}, {"N ", "P "},
                 {"P ", "K "}, {"K ", "01"}, {"  ", "  "}, {"01", " 2"}, {"XY", "XY"}};
    for (const auto& c : cases) EXPECT_EQ(main_program::next_school_year(c.year), c.next) << "[" << c.year << "]";
}

TEST(SchoolYear, AdvancesEveryPersonAndLeavesTheRestByteForByte) {
    Harness h;
    in_special_functions(h);
    // Three persons in slots 1 to 3 (page-1 records 1, 3, 5); person 2 was deleted (number 0).
    std::string index;
    for (int n = 1; n <= 3; ++n) {
        // An index entry has 9 bytes: the person's number at 0 and the page-1 record at 2, both
        // 16-bit, the rest blank here. A person takes two records of MASFL.DAT, so slot n points
        // to record 2n - 1. The 0 in slot 2 marks the deletion, while its pointer still leads to
        // data that must not change.
        std::string entry(9, ' ');
        shared::set_int16(entry, 0, static_cast<std::int16_t>(n == 2 ? 0 : n));
        shared::set_int16(entry, 2, static_cast<std::int16_t>(2 * n - 1));
        index += entry;
    }
    testing_support::write_file_bytes(h.file("MAS.NDX"), index);
    std::string persons;
    for (std::string year : {"K ", "05", "11"}) {
        // Records are 345 bytes, with the year in school at offset 156 of page 1. Filling page 1
        // with a and page 2 with b makes a write at a wrong place show in the comparison.
        std::string page1(345, 'a');
        page1.replace(156, 2, year);
        persons += page1 + std::string(345, 'b');
    }
    testing_support::write_file_bytes(h.file("MASFL.DAT"), persons);
    set_record(h, 3, "     3");
    h.keys(Script{}
               .type("2")
               .check([](const Screen& s) {
                   EXPECT_EQ(s.text_at(20, 9, 40), "Routine will increment year in school fo");
                   EXPECT_EQ(s.text_at(21, 22, 9), " [ENTER] ");
               })
               .type("x")
               .key("Enter")
               .check([](const Screen& s) {
                   EXPECT_TRUE(highlighted(s, 11, 14));  // back in the list on the same item
               }));
    h.keys(leave);
    EXPECT_EQ(h.run(), 0);
    std::string expected = persons;
    expected.replace(156, 2, "01");             // person 1: K becomes 01, not 02
    // Page 1 of person 3 is record 5 counted from 1, so four records lie before it: 4 * 345 + 156
    // = 1536. Person 2's 05 at offset 2 * 345 + 156 = 846 would have become a blank and 6 if the
    // deletion were not heeded.
    expected.replace(4 * 345 + 156, 2, "12");   // person 3
    EXPECT_EQ(h.bytes("MASFL.DAT"), expected);  // the deleted person 2 is untouched
}

TEST(AttendanceDefinitions, ADuplicateCodeRestartsTheSlot) {
    Harness h;
    in_special_functions(h);
    testing_support::write_file_bytes(h.file("attdefn.dat"),
                                      "worship        wWORcommunion      cCOM" + std::string(19, ' '));
    // Each slot asks for name, identifier and file code, so three Enters pass over a slot. A code
    // is complete with its third character and needs no Enter. Here wor is compared as WOR and
    // clashes with slot 1; the slot then starts again from the stored communion, not from the mass
    // just typed.
    Script s;
    s.type("3")
        .check([](const Screen& s) {
            EXPECT_EQ(s.text_at(13, 29, 27), " Attendance identification ");
            EXPECT_EQ(s.text_at(16, 19, 1), "1");
            EXPECT_EQ(s.text_at(16, 22, 15), "worship________");
            EXPECT_EQ(s.text_at(16, 52, 10), "ATTWOR.DAT");
            EXPECT_EQ(s.text_at(19, 26, 32), "use [DELETE] key to delete entry");
        })
        .keys({"Enter", "Enter", "Enter"})          // slot 1 kept
        .type("mass").key("Enter").key("Enter").type("wor")  // slot 2: a code that slot 1 has
        .check([](const Screen& s) { EXPECT_EQ(s.text_at(17, 22, 15), "communion______"); })
        .type("mass").key("Enter").key("Enter").type("ms1")
        .keys({"Enter", "Enter", "Enter"})          // slot 3 stays blank
        .check([](const Screen& s) { EXPECT_TRUE(highlighted(s, 12, 14)); });
    h.keys(s).keys(leave);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.console().beeps(), 1);
    // A typed code is stored in capitals, and the identifier c, passed with Enter, stays. The four
    // letters of mass are enough because the slot already had a name; a new name needs five.
    EXPECT_EQ(h.bytes("attdefn.dat"), "worship        wWORmass           cMS1" + std::string(19, ' '));
    EXPECT_EQ(h.block().attendance_type_count, 2);
}

TEST(AttendanceDefinitions, DeleteMovesTheNextSlotsUpAndTheMenuFollows) {
    Harness h;
    in_special_functions(h);  // the three default kinds of a new installation
    set_record(h, 3, "     5");
    // The next free overflow records of the three kinds.
    for (int r : {11, 12, 13}) set_record(h, r, "    " + std::to_string(r * 2));
    Script s;
    s.type("3").key("Delete")
        .check([](const Screen& s) {
            EXPECT_EQ(s.text_at(16, 22, 15), "attendance-2___");
            EXPECT_EQ(s.text_at(18, 22, 15), "_______________");
        })
        .type("choir").key("Enter").keys({"Enter", "Enter"})  // a shorter name
        .keys({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"})
        .key("Esc")
        .key("Right")
        .check([](const Screen& s) {
            EXPECT_EQ(s.text_at(5, 18, 23), " ENTER choir           ");
            EXPECT_EQ(s.text_at(6, 18, 23), " ENTER attendance-3    ");
            EXPECT_EQ(s.text_at(7, 18, 23), " DISPLAY/edit records  ");
        });
    h.keys(s).keys(Script{}.key("Esc").key("Enter"));
    EXPECT_EQ(h.run(), 0);
    // The name choir replaces the whole old one, with nothing of attendance-2 left behind it. The
    // codes com and chr came along from slots 2 and 3 and, passed with Enter, keep their small
    // letters.
    EXPECT_EQ(h.bytes("attdefn.dat"), "choir          bcomattendance-3   cchr" + std::string(19, ' '));
    // The counters moved up with their kinds; the freed slot starts afresh.
    EXPECT_EQ(record(h, 11), "    24");
    // The records started as twice their own number: 22, 24 and 26. With the first kind deleted,
    // 24 and 26 stand one record lower; left in place, they would give a kind the overflow counter
    // of another.
    EXPECT_EQ(record(h, 12), "    26");
    EXPECT_EQ(record(h, 13), "      ");
}

TEST(AttendanceDefinitions, ANamedKindNeedsItsIdentifierAndItsFileCode) {
    Harness h;
    in_special_functions(h);
    testing_support::write_file_bytes(h.file("attdefn.dat"), std::string(57, ' '));
    const std::string row_25_before = "                                 [ESC] to exit";
    Script s;
    s.type("3")
        .type("worship").key("Enter").key("Enter").key("Enter")  // neither identifier nor code
        .check([](const Screen& s) {
            // Identifier and code are both missing, and the identifier is complained of first; the
            // code gets its own message on the next round.
            EXPECT_EQ(s.text_at(25, 22, 41), "** INVALID IDENTIFIER- PLEASE RE-ENTER **");
            EXPECT_EQ(s.text_at(16, 22, 15), "worship________");  // asked again, with what was typed
        })
        .key("Enter").type("w").key("Enter")  // still no code
        .check([](const Screen& s) { EXPECT_EQ(s.text_at(25, 23, 40), "** INVALID FILE NAME- PLEASE RE-ENTER **"); })
        .key("Enter").key("Enter").type("wor")
        .check([&](const Screen& s) { EXPECT_EQ(s.text_at(25, 1, 46), row_25_before); })
        .keys({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"});
    h.keys(s).keys(leave);
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
    EXPECT_EQ(h.console().beeps(), 2);
    EXPECT_EQ(h.bytes("attdefn.dat"), "worship        wWOR" + std::string(38, ' '));
}

TEST(AttendanceDefinitions, NamesAndCodesOfNewSlotsNeedTheirLength) {
    Harness h;
    in_special_functions(h);
    testing_support::write_file_bytes(h.file("attdefn.dat"), std::string(57, ' '));
    Script s;
    s.type("3")
        .type("abc").key("Enter").type("de").key("Enter")  // a new name needs 5 characters
        .type("x")
        .type("a.").type("b").key("Enter").type("c")      // letters and digits only, all three
        .keys({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"});
    h.keys(s).keys(leave);
    EXPECT_EQ(h.run(), 0);
    // One beep each for abc, which is too short, for the point, which is no letter or digit, and
    // for Enter after ab, one short of three. What was typed stays in the field after a refusal,
    // so de completes abcde and c completes ABC.
    EXPECT_EQ(h.console().beeps(), 3);
    EXPECT_EQ(h.bytes("attdefn.dat"), "abcde          xABC" + std::string(38, ' '));
}

TEST(AttendanceDefinitions, EscWritesNothing) {
    Harness h;
    in_special_functions(h);
    const std::string before = h.bytes("attdefn.dat");
    // Esc comes in the middle of slot 1, with its name already changed on the screen, and leads
    // back to the special list, where the keys of leave go on.
    h.keys(Script{}.type("3").type("changed name").key("Enter").key("Esc")).keys(leave);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.bytes("attdefn.dat"), before);
}
