// krvmnt: the first start, the MAINTENANCE MENU and its option keys, leaving, the error screen.
#include <filesystem>

#include "maintenance/maintenance.hpp"
#include "maintenance_fixture.hpp"

using maintenance_fixture::Maintenance;
using platform::Screen;

namespace {

// The menu shows a chosen option by blinking the letter between its brackets, at column 11; rows
// 9, 10 and 20 belong to A, B and L.
bool blinks_at(const Screen& s, int row, int col) { return platform::blinks(s.at(row, col).attr); }

}  // namespace

// Clearing the fixture's counts makes krvmnt supply them itself. The first check is queued before
// the first key, so it sees the menu as drawn at the start. DISPLAY/EDIT and LIST need entries, so
// 2 and 3 leave the second position open until 1 arrives.
TEST(MaintenanceMenu, FirstStartCreatesTheFileAndOnlyEnterWorksOnEmptyTables) {
    Maintenance m;
    m.h.block().code_counts.clear();
    m.then([](const Screen& s) {
         EXPECT_EQ(s.text_at(3, 31, 16), "MAINTENANCE MENU");
         EXPECT_EQ(s.text_at(3, 70, 8), "12/22/26");
         EXPECT_EQ(s.text_at(7, 39, 27), "ENTER   DISPLAY/EDIT   LIST");
         EXPECT_EQ(s.text_at(9, 10, 55), "[A] Occupations               A1          A2         A3");
         EXPECT_EQ(s.text_at(19, 10, 26), "[K] How Came To Membership");
         EXPECT_EQ(s.text_at(20, 10, 55), "[L] List all                  --          --         --");
         EXPECT_EQ(s.text_at(22, 2, 26), "ENTER DESIRED OPTION: [__]");
         EXPECT_EQ(s.cursor_row(), 22);
         EXPECT_EQ(s.cursor_col(), 25);
     })
        .keys("A23")  // refused silently: the table is empty
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(22, 25, 2), "A_");
            EXPECT_TRUE(blinks_at(s, 9, 11));
        })
        .keys("1")
        .then([](const Screen& s) { EXPECT_EQ(s.text_at(3, 34, 11), "OCCUPATIONS"); })
        .keys("{Esc}{Esc}");
    m.run("");
    EXPECT_EQ(m.h.session().current_program, "KIRV");
    const std::string file = m.code_file();
    ASSERT_EQ(file.size(), 55u * 255);
    // The tables fill records 1 to 53 and start out blank; record 54 takes the counts and record
    // 55 the program name. Both are padded to 255 bytes, for example 2 + 20 + 233 for the counts.
    EXPECT_EQ(file.substr(0, 53 * 255), std::string(53 * 255, ' '));
    EXPECT_EQ(m.record(55), "KIRV" + std::string(251, ' '));
    // ENTER ended at once still writes the table's count, right-justified.
    EXPECT_EQ(m.h.block().code_counts, " 0" + std::string(20, '0'));
    EXPECT_EQ(m.record(54), " 0" + std::string(20, '0') + std::string(233, ' '));
    EXPECT_EQ(m.screen().text_at(25, 25, 30), "-- RETURNING TO MASTER MENU --");
}

// M names no table, and a lower-case b counts as B. Once a letter stands, keys other than an
// offered option are passed over; Backspace takes the letter back and stops its blinking. B has
// three entries, so 2 works there.
TEST(MaintenanceMenu, OtherKeysAreIgnoredAndBackspaceChoosesAnotherTable) {
    Maintenance m;
    m.write_numbered('B', 3);
    m.keys("M5{F1}{Enter}b")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(22, 25, 2), "B_");
            EXPECT_TRUE(blinks_at(s, 10, 11));
        })
        .keys("4x{Enter}{Backspace}")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(22, 25, 2), "__");
            EXPECT_FALSE(blinks_at(s, 10, 11));
        })
        .keys("C1")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(3, 36, 7), "TALENTS");
            EXPECT_EQ(s.text_at(6, 7, 2), " 1");  // ENTER starts at code 1 of the empty table
        })
        .keys("{Esc}b2")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(3, 31, 18), "GEOGRAPHICAL AREAS");
            EXPECT_EQ(s.text_at(8, 7, 18), " 3 ENTRY 3________");
        })
        .keys("{Esc}{Esc}");
    m.run("");
    EXPECT_EQ(m.h.session().current_program, "KIRV");
}

// A single Esc leaves the menu even with a letter already typed. L goes straight to the question
// of order, where the first Esc returns to the menu and the second leaves it, with nothing
// printed.
TEST(MaintenanceMenu, EscAfterTheLetterLeavesAndLNeedsNoSecondKey) {
    Maintenance m;
    m.keys("D{Esc}");
    m.run("");
    EXPECT_EQ(m.h.session().current_program, "KIRV");

    Maintenance all;
    all.keys("L")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(22, 2, 49), "List in Numerical or Alphabetical order? [N/A]: _");
            EXPECT_TRUE(blinks_at(s, 20, 11));
        })
        .keys("{Esc}{Esc}");
    all.run("");
    EXPECT_EQ(all.printed(), "");
}

// The bare harness is used here because the Maintenance constructor would fill the block. The run
// must end with status 0 before the code file is created.
TEST(MaintenanceMenu, AnEmptyBlockEndsTheProgramAtOnce) {
    testing_support::Harness h;
    EXPECT_EQ(h.run("krvmnt"), 0);
    EXPECT_FALSE(std::filesystem::exists(h.folder() / "MAINTFL.DAT"));
}

// A directory with the file's name makes the open fail. Enter and x must not close the error
// screen; the space does, and the finished script shows that the three keys were taken.
TEST(MaintenanceMenu, ACodeFileThatCannotBeOpenedShowsErrorSeventyFive) {
    Maintenance m;
    std::filesystem::create_directory(m.h.folder() / "MAINTFL.DAT");
    m.then([](const Screen& s) {
         const std::string all = s.dump();
         EXPECT_NE(all.find("ERROR NUMBER 75 IN LINE"), std::string::npos) << all;
         EXPECT_NE(all.find("PROBABLE CAUSE: the file named may not be opened or written, or is a link"), std::string::npos);
         EXPECT_NE(all.find("PRESS [SPACE] TO CONTINUE"), std::string::npos);
     })
        .keys("{Enter}x ");
    m.run("");
    EXPECT_EQ(m.h.session().current_program, "KIRV");
    EXPECT_TRUE(m.h.console().script_done());
}
