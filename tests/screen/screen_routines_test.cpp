/*
 * Drives the shared text-screen routines through a harness session and reads cells back:
 * character, attribute, cursor and current colour. Each test starts from a fresh fixture, sets the
 * cursor or fills the page with a known character, calls a routine and compares. Many expected
 * colours are looked up by scheme and role in the session's own table; others are plain attribute
 * numbers.
 */
#include "screen/screen_routines.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

using platform::make_attribute;
using testing_support::Harness;

namespace {

// A session with the installed colour table, and the colours a test reads back.
struct Fixture {
    Harness h;
    // Refers into the block reached through h, so h must be declared first; the table assigned in
    // the constructor body is seen through it.
    const shared::ColourTable& c;
    Fixture() : c(h.block().colours) { h.block().colours = shared::ColourTable::installed_default(); }
    int fg(int row, int col) const { return platform::foreground_of(h.screen().at(row, col).attr); }
};

}  // namespace

TEST(ScreenRoutines, PrintHighlightedShowsCapitalsAndDigitsInTheHighlightColour) {
    Fixture f;
    f.h.session().screen().locate(25, 17);
    shared::print_highlighted(f.h.session(), "Head / Spouse / Parent / Child / Other", 1);
    const std::string text = f.h.screen().text_at(25, 17, 38);
    EXPECT_EQ(text, "Head / Spouse / Parent / Child / Other");
    for (int i = 0; i < 38; ++i) {
        const bool capital = text[static_cast<std::size_t>(i)] >= 'A' && text[static_cast<std::size_t>(i)] <= 'Z';
        EXPECT_EQ(f.fg(25, 17 + i), capital ? f.c(1, 3) : f.c(1, 1)) << i;
    }
    EXPECT_EQ(platform::foreground_of(f.h.screen().colour()), f.c(1, 1));
    // With scheme 5 the other characters are in the input colour.
    f.h.session().screen().locate(1, 1);
    shared::print_highlighted(f.h.session(), "aS", 5);
    EXPECT_EQ(f.fg(1, 1), f.c(5, 5));
    EXPECT_EQ(f.fg(1, 2), f.c(5, 3));
}

TEST(ScreenRoutines, ChoiceTextHighlightsCapitalsAndDigitsOnly) {
    struct Case {
        const char* text;
        const char* roles;  // '3' highlight, '1' normal, one per character
    } cases[] = {
        {"[1 - 9]: _", "1311131111"},
        {"use [DELETE] key", "1111133333311111"},
        {"[Y/N]; y", "13131111"},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.h.session().screen().locate(6, 38);
        shared::choice_text(f.h.session(), c.text, 3);
        // A role digit becomes a role number, '3' giving 3. The loop stops at the end of roles, so
        // that string must be as long as the text for all of it to be checked.
        for (int i = 0; c.roles[i]; ++i) EXPECT_EQ(f.fg(6, 38 + i), f.c(3, c.roles[i] - '0')) << c.text << " at " << i;
    }
}

TEST(ScreenRoutines, ClearRowsAndClearForm) {
    Fixture f;
    auto& s = f.h.session();
    s.screen().write_cells(1, 1, std::string(2000, 'x'), 7);
    shared::clear_rows(s, 3, 5, 14, 1);
    // Rows outside the block are blanked too: row 2 loses its x. Inside, 30 is foreground 14 plus
    // 16 times background 1.
    EXPECT_EQ(f.h.screen().at(2, 1), (platform::Cell{' ', make_attribute(8, 8)}));
    EXPECT_EQ(f.h.screen().at(4, 80), (platform::Cell{' ', 30}));
    EXPECT_EQ(f.h.screen().at(25, 1).ch, ' ');
    EXPECT_EQ(f.h.screen().cursor_row(), 3);
    EXPECT_EQ(f.h.screen().colour(), 30);
    shared::clear_form(s, 14, 1, 1, 24);
    EXPECT_EQ(f.h.screen().at(24, 1).attr, 30);
    EXPECT_EQ(f.h.screen().at(25, 1).attr, make_attribute(8, 8));
}

TEST(ScreenRoutines, DrawBoxWithItsShadow) {
    Fixture f;
    auto& s = f.h.session();
    s.screen().write_cells(1, 1, std::string(2000, 'x'), 30);
    // The bounds run top, bottom, left, right, so the corners lie at row 13, column 18 and row 19,
    // column 65.
    shared::draw_box(s, 13, 19, 18, 65);
    const auto frame = f.c.on(3, 4, 2);
    EXPECT_EQ(f.h.screen().at(13, 18), (platform::Cell{0xC9, frame}));
    EXPECT_EQ(f.h.screen().at(19, 65), (platform::Cell{0xBC, frame}));
    EXPECT_EQ(f.h.screen().at(16, 18).ch, 0xBA);
    EXPECT_EQ(f.h.screen().at(16, 30).ch, ' ');
    EXPECT_EQ(f.h.screen().at(14, 66), (platform::Cell{'x', 7}));  // keeps its character
    EXPECT_EQ(f.h.screen().at(13, 66).attr, 30);                    // the top row has no shadow
    // The shadow is shifted down and right: under the box it starts at column 19, not 18, and here
    // the character is replaced as well.
    EXPECT_EQ(f.h.screen().at(20, 19), (platform::Cell{0xB0, 7}));
    EXPECT_EQ(f.h.screen().at(20, 67), (platform::Cell{0xB0, 7}));
    EXPECT_EQ(f.h.screen().at(20, 18).attr, 30);
}

TEST(ScreenRoutines, FastPrintAndPrintPrompt) {
    Fixture f;
    auto& s = f.h.session();
    s.screen().locate(3, 3);
    shared::fast_print(s, "", 10, 10, 30);  // nothing
    // Column 80 is the last, so B wraps to row 11, column 1; the cursor stays where locate put it.
    shared::fast_print(s, "AB", 10, 80, 30);
    EXPECT_EQ(f.h.screen().at(10, 80).ch, 'A');
    EXPECT_EQ(f.h.screen().at(11, 1).ch, 'B');
    EXPECT_EQ(f.h.screen().cursor_col(), 3);
    s.screen().locate(24, 5);
    shared::print_prompt(s, "[Y/N]: _", 5);
    EXPECT_EQ(f.h.screen().at(24, 6), (platform::Cell{'Y', make_attribute(f.c(5, 3), f.c(5, 2))}));
    EXPECT_EQ(f.h.screen().at(24, 7), (platform::Cell{'/', make_attribute(f.c(5, 5), f.c(5, 2))}));
    // Unlike fast_print, the prompt moves the cursor: eight characters from column 5 leave it at
    // 13.
    EXPECT_EQ(f.h.screen().cursor_col(), 13);
    // With the mono segment the highlighted letter takes 112, foreground 0 on background 7,
    // instead of the table's colours.
    f.h.block().mono_display = shared::mono_segment;
    s.screen().locate(25, 1);
    shared::print_prompt(s, "[Y/N]: _", 5);
    EXPECT_EQ(f.h.screen().at(25, 2), (platform::Cell{'Y', 112}));
}
