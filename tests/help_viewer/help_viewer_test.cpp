/*
 * Runs krvhlp on the headless console and checks the code lists it draws, the keys that move in
 * them and the values it hands back. A test sets up a HelpFixture for one topic, writes the code
 * tables it needs, then calls run, whose script holds checks that look at the screen while the
 * list is still up. The common block carries the request in and the answer out, so the
 * expectations after the run read the block and the name of the program started next. The last
 * test leaves the viewer aside and feeds window sizes straight to column_layout.
 */
#include "help_viewer/help_viewer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "help_viewer/help_lists.hpp"
#include "data/code_tables.hpp"
#include "screen/pick_list.hpp"
#include "support/harness.hpp"

using platform::Script;
using platform::Screen;
using testing_support::Harness;

namespace {

// krvinp asking for a code list, with a form on the screen and the cursor in its field.
struct HelpFixture {
    Harness h;

    // Fills the block as a caller would leave it. A key_enter of 0 would make krvhlp end at once,
    // as EndsAtOnceOnAnEmptyBlock shows. help_entry is 3 and attendance_type_count 2 so that a
    // copy of the one into the other can be seen: 3 after the run means the entry was handed back,
    // 2 that it was left alone.
    explicit HelpFixture(const char* topic) {
        auto& b = h.block();
        b.key_enter = 13;
        b.colours = shared::ColourTable::installed_default();
        b.mono_display = shared::colour_segment;
        b.return_program = "krvinp";
        b.help_topic = topic;
        b.help_field = 4;
        b.help_entry = 3;
        b.attendance_type_count = 2;
        h.stub_programs({"krvinp", "KIRV"});
        auto& screen = h.session().screen();
        // Each row gets its own letter and its own attribute, row 1 A and row 25 Y, so that a row
        // restored wrongly or in the wrong place shows up when the saved images are compared.
        for (int row = 1; row <= 25; ++row)
            screen.write_cells(row, 1, std::string(80, static_cast<char>('A' + row - 1)), static_cast<platform::Attribute>(row));
        // An unusual place for the cursor, which CallerScreenRestoredAndCallerStarted expects back
        // after the list has hidden it.
        screen.locate(7, 73);
        screen.show_cursor(true);
    }
    // The letter must be the one the topic reads, such as A for OCCUPATION CODE; a table under
    // another letter leaves the list without items. Slots are numbered from 1 without gaps, so the
    // entry text tells which code stands in a cell.
    void write_long_table(char table, int count) {
        std::vector<std::string> slots;
        for (int n = 1; n <= count; ++n) slots.push_back(shared::long_slot(n, "ENTRY " + std::to_string(n)));
        shared::open_code_file(h.folder()).write_table(table, slots);
    }
    void write_short_table(char table, int count) {
        std::vector<std::string> slots;
        for (int n = 1; n <= count; ++n) slots.push_back(shared::short_slot(n, "KIND " + std::to_string(n)));
        shared::open_code_file(h.folder()).write_table(table, slots);
    }
    // Runs krvhlp with the keys; Esc ends it.
    void run(const Script& keys) {
        // Esc is queued behind the keys of the test, so the checks in the script run before the
        // window is taken away.
        h.keys(keys);
        h.keys(Script{}.key("Esc"));
        h.run("krvhlp");
    }
};

std::string text(const Screen& s, int row, int col, int length) { return s.text_at(row, col, length); }

// 40 items do not fit the 2 columns of 15 rows, so the first page holds 30 and PgDn shows the
// other 10. The second column begins at 20 + 18 + 1 = 39: the first column, the item length and a
// gap of one.
TEST(HelpViewer, FortyOccupationsOverTwoPages) {
    HelpFixture f("OCCUPATION CODE");
    f.write_long_table('A', 40);
    f.run(Script{}
              .check([](const Screen& s) {
                  // The top border is 45 cells, columns 18 to 62: two corners, the 11 letters of
                  // the title and 16 line characters on either side.
                  EXPECT_EQ(text(s, 4, 18, 45), "\xC9" + std::string(16, '\xCD') + "OCCUPATIONS" + std::string(16, '\xCD') + "\xBB");
                  // Two columns of 15: items 1 to 15 at column 20, 16 to 30 at column 39.
                  EXPECT_EQ(text(s, 5, 20, 18), " 1 ENTRY 1        ");
                  EXPECT_EQ(text(s, 19, 20, 18), "15 ENTRY 15       ");
                  EXPECT_EQ(text(s, 5, 39, 18), "16 ENTRY 16       ");
                  EXPECT_EQ(text(s, 19, 39, 18), "30 ENTRY 30       ");
                  EXPECT_EQ(text(s, 20, 24, 33), "use page up/down or [ESC] to exit");
                  EXPECT_EQ(s.row_text(24), std::string(80, ' '));
                  EXPECT_EQ(s.at(25, 1).attr, 0);
              })
              .key("PgDn")
              .check([](const Screen& s) {
                  EXPECT_EQ(text(s, 5, 20, 18), "31 ENTRY 31       ");
                  EXPECT_EQ(text(s, 14, 20, 18), "40 ENTRY 40       ");
                  // Items 31 to 40 end in row 14. The rest of the page must be blanked, or items
                  // 11 to 30 of the first page would still stand there.
                  EXPECT_EQ(text(s, 15, 20, 18), std::string(18, ' '));
                  EXPECT_EQ(text(s, 5, 39, 18), std::string(18, ' '));
              }));
    const auto& b = f.h.block();
    EXPECT_EQ(b.help_list_start, 1);
    EXPECT_EQ(b.help_field_back, 4);
    EXPECT_EQ(b.attendance_type_count, 2);  // not a list that hands the entry back
}

TEST(HelpViewer, MemberVisitNatureByCharactersSevenToTen) {
    HelpFixture f("VISIT NATURE CODE");
    f.write_short_table('H', 3);
    f.write_short_table('I', 5);
    f.run(Script{}.check([](const Screen& s) {
        // The window spans columns 18 to 60, 41 cells inside the borders. The title takes 20 and
        // leaves 21, an odd number: 10 go to the left, so it starts at column 29, and the larger
        // half of 11 follows it.
        EXPECT_EQ(text(s, 4, 29, 21), "NATURE OF VISIT CODE\xCD");
        EXPECT_EQ(text(s, 5, 20, 22), "1 KIND 1              ");
        EXPECT_EQ(text(s, 7, 20, 22), "3 KIND 3              ");
        EXPECT_EQ(text(s, 8, 20, 22), std::string(22, ' '));
        EXPECT_EQ(text(s, 14, 33, 13), "[ESC] to exit");
        EXPECT_EQ(s.at(14, 60).ch, 0xBC);
    }));
    EXPECT_EQ(f.h.block().help_list_start, 50);
    EXPECT_EQ(f.h.block().attendance_type_count, 3);
    EXPECT_EQ(f.h.block().help_field_back, 4);
}

TEST(HelpViewer, ShortTableOfFour) {
    HelpFixture f("MEMBERSHIP CODE");
    f.write_short_table('K', 4);
    f.run(Script{}.check([](const Screen& s) {
        EXPECT_NE(s.row_text(4).find("HOW CAME TO MEMBERSHIP"), std::string::npos);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(text(s, 4 + i, 20, 6), std::to_string(i) + " KIND");
        // Four items fill rows 5 to 8; row 9 must be empty between the borders, columns 19 to 59.
        EXPECT_EQ(text(s, 9, 19, 41), std::string(41, ' '));
    }));
    EXPECT_EQ(f.h.block().help_list_start, 54);
}

TEST(HelpViewer, GroupsShowThirteenCharactersOfTheName) {
    HelpFixture f("GROUP CODE/DATE");
    shared::open_code_file(f.h.folder()).write_table('G', {shared::group_slot(1, "WOMENS CIRCLE", 12)});
    // The cell is the code in two places, a blank, the 13 letters of the name and blanks; the 12
    // given to group_slot must not appear in it.
    f.run(Script{}.check([](const Screen& s) { EXPECT_EQ(text(s, 5, 20, 19), " 1 WOMENS CIRCLE   "); }));
    EXPECT_EQ(f.h.block().attendance_type_count, 3);
}

// This list is fixed text and not a code table, so no MAINTFL.DAT may be created, whereas a code
// list creates the file when it is missing. Its 17 lines fill rows 5 to 21 in a single column,
// with the closing border in row 22.
TEST(HelpViewer, AddressConfigurationText) {
    HelpFixture f("ADDRESS CONFIGURATION");
    f.run(Script{}.check([](const Screen& s) {
        EXPECT_EQ(text(s, 5, 14, 25), "1. First name + last name");
        EXPECT_EQ(text(s, 18, 14, 41), "14. Title + MFN + MLN + Title + FFN + FLN");
        EXPECT_EQ(text(s, 19, 14, 49), std::string(49, '-'));
        EXPECT_EQ(text(s, 21, 14, 48), " FFN = FEMALE FIRST NAME  FLN = FEMALE LAST NAME");
        EXPECT_NE(s.row_text(22).find("** add 14 to configuration for nickname **"), std::string::npos);
        EXPECT_EQ(s.at(22, 65).ch, 0xBC);
    }));
    EXPECT_EQ(f.h.block().help_list_start, 99);
    EXPECT_FALSE(std::filesystem::exists(f.h.folder() / "MAINTFL.DAT"));
}

TEST(HelpViewer, CallerScreenRestoredAndCallerStarted) {
    HelpFixture f("OCCUPATION CODE");
    f.write_long_table('A', 3);
    // Taken after the fixture has drawn its form, so equality after the run means that the window
    // left no trace.
    const platform::ScreenImage before = f.h.screen().save();
    f.run(Script{}.check([](const Screen& s) { EXPECT_FALSE(s.cursor_shown()); }));
    EXPECT_EQ(f.h.screen().save(), before);
    EXPECT_EQ(f.h.screen().cursor_row(), 7);
    EXPECT_EQ(f.h.screen().cursor_col(), 73);
    EXPECT_TRUE(f.h.screen().cursor_shown());
    EXPECT_EQ(f.h.block().help_returned, 1);
    EXPECT_EQ(f.h.session().current_program, "krvinp");
    EXPECT_TRUE(f.h.session().images.count("help.bin"));
}

// The hand-over values by topic: the list start, the field handed back, the entry copied.
TEST(HelpViewer, HandOverValuesByTopic) {
    // type_count tells whether the list hands the entry back: 3 is the fixture's help_entry
    // copied, 2 the value that was there before. field_back is the fixture's field 4 except for
    // three topics, which name a field of their own, 13 or 17. LAST NAME has list start 0 and
    // still returns to the caller in the ordinary way.
    struct Case {
        const char* topic;
        int list_start;
        int field_back;
        int type_count;
    };
    const Case cases[] = {
        {"OCCUPATION CODE", 1, 4, 2},   {"GEOGRAPHICAL AREA", 8, 4, 2}, {"GROUP CODE/DATE", 15, 4, 3},
        {"TALENT CODE", 22, 4, 3},      {"INTEREST CODE", 29, 4, 3},    {"PASTORAL DATE", 36, 4, 3},
        {"TYPE OF SHUT-IN", 43, 13, 2}, {"NATURE CODE", 52, 17, 3},     {"PERSONNEL CODE", 51, 17, 3},
        {"VISIT PERSONNEL", 53, 4, 3},  {"MEMBERSHIP CODE", 54, 4, 2},  {"ADDRESS CONFIGURATION", 99, 4, 2},
        {"LAST NAME", 0, 4, 2},
    };
    for (const Case& c : cases) {
        // A new fixture for every topic, so that no value of the topic before can satisfy the
        // expectations. No table is written: the hand-over must not depend on the list having
        // items.
        HelpFixture f(c.topic);
        f.run(Script{});
        EXPECT_EQ(f.h.block().help_list_start, c.list_start) << c.topic;
        EXPECT_EQ(f.h.block().help_field_back, c.field_back) << c.topic;
        EXPECT_EQ(f.h.block().attendance_type_count, c.type_count) << c.topic;
        EXPECT_EQ(f.h.block().help_returned, 1) << c.topic;
    }
}

TEST(HelpViewer, MissingOrUnreadableCodeFile) {
    {
        // Missing: created empty, and the list has no items.
        HelpFixture f("TALENT CODE");
        // Moving in a list without items must neither fail nor draw anything.
        f.run(Script{}.key("Down").key("PgDn").check([](const Screen& s) {
            EXPECT_EQ(text(s, 5, 19, 43), std::string(43, ' '));
        }));
        EXPECT_TRUE(std::filesystem::exists(f.h.folder() / "MAINTFL.DAT"));
        EXPECT_EQ(f.h.session().current_program, "krvinp");
    }
    {
        // A file that cannot be opened: the error shows in the window and the caller comes back.
        HelpFixture f("TALENT CODE");
        // A folder under the name of the code file makes opening it fail, whatever rights the user
        // of the test has.
        std::filesystem::create_directory(f.h.folder() / "MAINTFL.DAT");
        f.run(Script{}.check([](const Screen& s) { EXPECT_NE(s.row_text(20).find("error "), std::string::npos); }));
        EXPECT_EQ(f.h.session().current_program, "krvinp");
        EXPECT_EQ(f.h.block().help_returned, 1);
    }
}

// With key_enter at 0 the viewer must do nothing: no window, help_returned still 0 and no caller
// started, so the current program stays krvhlp. The harness is run directly, since no key is
// needed to end it.
TEST(HelpViewer, EndsAtOnceOnAnEmptyBlock) {
    HelpFixture f("OCCUPATION CODE");
    f.h.block().key_enter = 0;
    const platform::ScreenImage before = f.h.screen().save();
    EXPECT_EQ(f.h.run("krvhlp"), 0);
    EXPECT_EQ(f.h.screen().save(), before);
    EXPECT_EQ(f.h.block().help_returned, 0);
    EXPECT_EQ(f.h.session().current_program, "krvhlp");
}

TEST(HelpViewer, ReturnsToKirvWithoutACaller) {
    HelpFixture f("OCCUPATION CODE");
    f.h.block().return_program = "";
    f.run(Script{});
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

// Which item is selected: on a monochrome display the selection is light grey on black.
int selected_code(const Screen& s) {
    // Looks for the attribute 7 of the selection at the first cell of the items, in both columns.
    // Codes stand right-aligned in two places, so the second cell is the units digit, and a blank
    // there means an empty place and not an item. For code 1 the text is \" 1\", which stoi reads
    // as 1; 0 means that no item is selected.
    for (int col : {20, 39})
        for (int row = 5; row <= 19; ++row)
            if (s.at(row, col).attr == 7 && s.at(row, col + 1).ch != ' ') return std::stoi(s.text_at(row, col, 2));
    return 0;
}

TEST(HelpViewer, KeysMoveTheSelectionAndThePage) {
    HelpFixture f("OCCUPATION CODE");
    f.h.block().mono_display = shared::mono_segment;
    f.write_long_table('A', 40);
    struct Step {
        const char* key;
        int selected;
    };
    // 40 items, 15 to a column and 30 to a page. Right adds 15 and stops at the end: 1, 16, 31,
    // then 40 instead of 46; only a further Right wraps to 1. Left goes from 1 to 40 and then to
    // 25. PgDn and PgUp do the same with 30: 1, 31, 40, then back to 10 and 1.
    const Step steps[] = {
        {"Down", 2},  {"Up", 1},    {"Up", 40},     {"Down", 1},    {"Right", 16}, {"Right", 31}, {"Right", 40},
        {"Right", 1}, {"Left", 40}, {"Left", 25},   {"Home", 1},    {"End", 40},   {"Home", 1},   {"PgUp", 40},
        {"PgDn", 1},  {"PgDn", 31}, {"PgDn", 40},   {"PgUp", 10},   {"PgUp", 1},
    };
    Script keys;
    keys.check([](const Screen& s) { EXPECT_EQ(selected_code(s), 1); });
    for (const Step& step : steps) {
        // The step is captured by value because the checks run later, in f.run, when the loop
        // variable is gone.
        keys.key(step.key).check([step](const Screen& s) { EXPECT_EQ(selected_code(s), step.selected) << step.key; });
    }
    // Digits choose nothing here, and the item on the page of the selection is the one shown.
    keys.type("5").check([](const Screen& s) {
        EXPECT_EQ(selected_code(s), 1);
        EXPECT_FALSE(platform::blinks(s.at(5, 20).attr));
    });
    f.run(keys);
    EXPECT_EQ(f.h.session().current_program, "krvinp");
}

// Does not use run, which would add an Esc that could end the list in place of Enter. script_done
// shows that the key was really taken.
TEST(HelpViewer, EnterAlsoEnds) {
    HelpFixture f("OCCUPATION CODE");
    f.h.keys(Script{}.key("Enter"));
    f.h.run("krvhlp");
    EXPECT_EQ(f.h.session().current_program, "krvinp");
    EXPECT_TRUE(f.h.console().script_done());
}

// The column formula: W = right - left - 3, R = bottom - top - 1, C = W div (L + 1) but at most
// the columns needed and at least 1, gap = (W mod ((L + 1) C)) div C but at least 1.
TEST(HelpColumns, LayoutFormula) {
    struct Case {
        int top, left, bottom, right, length, count;
        int columns, rows, gap;
    };
    // First row: W = 62 - 18 - 3 = 41 and R = 20 - 4 - 1 = 15; 41 div 19 = 2 columns, though 40
    // items need 3, and the gap is (41 mod 38) div 2 = 1. Fifth row: W = 59 would hold 5 columns,
    // but 30 items in 10 rows need 3, so the gap grows to 29 div 3 = 9.
    const Case cases[] = {
        {4, 18, 20, 62, 18, 40, 2, 15, 1},   // long table: two columns
        {4, 18, 20, 62, 18, 10, 1, 15, 3},   // fits one column: the gap takes the rest
        {4, 18, 14, 60, 22, 9, 1, 9, 16},    // short table
        {4, 12, 22, 65, 49, 17, 1, 17, 1},   // the address configuration
        {1, 1, 12, 63, 9, 30, 3, 10, 9},     // as many columns as needed
        {1, 1, 6, 79, 5, 50, 12, 4, 1},      // as many as fit
        {4, 18, 20, 30, 40, 3, 1, 15, 9},    // wider than the window: one column
    };
    for (const Case& c : cases) {
        shared::PickList l;
        l.top = c.top, l.left = c.left, l.bottom = c.bottom, l.right = c.right;
        l.items.assign(static_cast<std::size_t>(c.count), std::string(static_cast<std::size_t>(c.length), 'x'));
        const shared::ColumnLayout layout = shared::column_layout(l);
        EXPECT_EQ(layout.columns, c.columns) << c.right << " " << c.count;
        EXPECT_EQ(layout.rows, c.rows) << c.right << " " << c.count;
        EXPECT_EQ(layout.gap, c.gap) << c.right << " " << c.count;
        // The width stays the item length even when the window is narrower, as in the last case
        // with 40 against 9 cells.
        EXPECT_EQ(layout.width, c.length);
    }
}

}  // namespace
