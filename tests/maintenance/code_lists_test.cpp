// krvmnt: the printed code lists, compared with small golden files.
#include <filesystem>
#include <string>
#include <vector>

#include "maintenance/code_lists.hpp"
#include "maintenance_fixture.hpp"

using maintenance_fixture::golden;
using maintenance_fixture::Maintenance;
using platform::Screen;

namespace {

// A line break, 29 blanks that start the text in column 30, and a form feed to throw the page.
const std::string aborted_text = "\r\n" + std::string(29, ' ') + "** REPORT ABORTED **\f";

}  // namespace

// Five entries fit in the first column, while 40 run over into the second with codes 34 to 40.
TEST(CodeLists, LongTablesPrintDownThreeColumnsOfThirtyThree) {
    struct Case {
        int entries;
        const char* golden;
    } cases[] = {{5, "occupations_5.prn"}, {40, "occupations_40.prn"}};
    for (const auto& c : cases) {
        // Each case gets its own fixture, because printed() returns the whole printer file and not
        // just the last report.
        Maintenance m;
        m.write_numbered('A', c.entries, "OCCUPATION ");
        m.keys("A3")
            .then([](const Screen& s) {
                EXPECT_EQ(s.text_at(22, 2, 49), "List in Numerical or Alphabetical order? [N/A]: _");
                EXPECT_EQ(s.cursor_col(), 50);
            })
            .keys("xn{wait}")
            .then([](const Screen& s) {
                EXPECT_EQ(s.text_at(24, 28, 22), std::string(22, ' '));  // the hint is gone
                EXPECT_EQ(s.text_at(3, 31, 16), "MAINTENANCE MENU");
            })
            .keys("{Esc}");
        m.run("");
        EXPECT_EQ(m.printed(), golden(c.golden)) << c.entries;
    }
}

// Both reports go to the same printer file, so the golden file holds the groups followed by table
// J. F1 is pressed during the sort, and "n" must let the sort and the printing go on.
TEST(CodeLists, AlphabeticalOrderSortsByTheTextAfterTheCode) {
    Maintenance m;
    m.write_table('G', {"ZION/**", "ADULT CHOIR/12", "MEN/03"});
    m.write_table('J', {"PASTOR", "ELDER", "DEACON"});
    m.keys("G3A{F1}")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(19, 23, 35), "PLEASE WAIT - DATA NOW BEING SORTED");
            // With three entries the sort has a single gap, 3 / 2 = 1, and that is the number
            // shown.
            EXPECT_EQ(s.text_at(21, 36, 5), "(:01)");
            EXPECT_EQ(s.text_at(24, 2, 24), "ABORT PRINTING? [Y/N]: _");
        })
        .keys("n{wait}J3A{wait}{Esc}");
    m.run("");
    EXPECT_EQ(m.printed(), golden("groups_alphabetical.prn"));
    // The sorted order is for printing only.
    EXPECT_EQ(m.slot('G', 1), " 1ZION         **");
}

TEST(CodeLists, TheProgressShowsEachGapOfTheSort) {
    std::vector<std::string> slots;
    // As 71 is prime, n * 37 mod 71 gives each number from 1 to 70 once, in mixed order (37, 3,
    // 40, ...). No two texts are equal, which the strict comparison at the end relies on.
    for (int n = 1; n <= 70; ++n) slots.push_back(shared::long_slot(n, "ITEM " + std::to_string((n * 37) % 71)));
    std::vector<int> gaps;
    maintenance::sort_by_description(slots, 70, 2, [&](int gap) { gaps.push_back(gap); });
    // Each gap is half the one before, rounded down, starting from 70 / 2 = 35; the sort has to
    // end with gap 1.
    EXPECT_EQ(gaps, (std::vector<int>{35, 17, 8, 4, 2, 1}));
    // The order is that of text, not of numbers: "ITEM 10" comes before "ITEM 2". The two
    // characters of the code are left out of the comparison.
    for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_LT(slots[i - 1].substr(2), slots[i].substr(2)) << i;
}

TEST(CodeLists, ListAllPrintsEveryTableWithNoneForTheEmptyOnes) {
    Maintenance m;
    m.write_table('A', {"FARMER", "TEACHER"});
    m.write_table('G', {"CHOIR/03"});
    m.write_table('K', {"BAPTISM"});
    // One answer serves the whole list; the question is not repeated for each table.
    m.keys("L")
        .then([](const Screen& s) { EXPECT_EQ(s.text_at(22, 2, 41), "List in Numerical or Alphabetical order? "); })
        .keys("N{wait}{Esc}");
    m.run("");
    EXPECT_EQ(m.printed(), golden("list_all.prn"));
}

TEST(CodeLists, F1AsksAndOnlyYesEndsTheReport) {
    // Other keys are ignored; "n" carries on and the report comes out whole.
    Maintenance m;
    m.write_numbered('A', 5, "OCCUPATION ");
    m.keys("A3N{F1}x7n{wait}")
        .then([](const Screen& s) { EXPECT_EQ(s.text_at(24, 1, 40), std::string(40, ' ')); })
        .keys("{Esc}");
    m.run("");
    EXPECT_EQ(m.printed(), golden("occupations_5.prn"));

    // "Y": the lines so far, the abort text on the printer, and straight back to KIRV.
    Maintenance yes;
    yes.write_numbered('A', 5, "OCCUPATION ");
    // No Esc is queued, since "y" ends the program without going back to the menu.
    yes.keys("A3N{F1}y");
    yes.run("");
    EXPECT_EQ(yes.h.session().current_program, "KIRV");
    // One line break had been printed when F1 was answered, so it stands before the abort text.
    EXPECT_EQ(yes.printed(), "\r\n" + aborted_text);
    EXPECT_NE(yes.screen().text_at(25, 25, 30), "-- RETURNING TO MASTER MENU --");
}

TEST(CodeLists, APrinterFaultIsRetriedOrGivenUp) {
    for (const char* answer : {"Enter", "Esc"}) {
        Maintenance m;
        m.write_numbered('A', 5, "OCCUPATION ");
        const auto printer = m.h.folder() / "LPT1.PRN";
        // Opening /dev/full works but writing to it fails as on a full disk, which gives a printer
        // fault without a real printer.
        std::filesystem::create_symlink("/dev/full", printer);
        const bool retry = std::string(answer) == "Enter";
        m.keys("A3N")
            .then([&](const Screen& s) {
                EXPECT_EQ(s.text_at(24, 1, 66), "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING ");
                // The check runs while the program waits at the message, so the link is gone
                // before Enter tries again and the report goes to an ordinary file.
                if (retry) std::filesystem::remove(printer);  // room on the disk again
            })
            .keys(std::string("{") + answer + "}{wait}");
        // A retried report ends at the menu, which still needs an Esc; giving up leads straight to
        // KIRV.
        if (retry) m.keys("{Esc}");
        m.run("");
        EXPECT_EQ(m.h.session().current_program, "KIRV");
        // Equal to the golden file means the retry neither lost nor repeated a line.
        if (retry) EXPECT_EQ(m.printed(), golden("occupations_5.prn"));
        else EXPECT_TRUE(std::filesystem::is_symlink(printer));
        EXPECT_EQ(m.h.console().beeps(), 1);
    }
}
