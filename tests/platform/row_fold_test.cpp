// The 25 rows of the screen on a terminal of 24: which row is left out, each row a kind of
// screen of the suite, and what the 24 rows then show.
#include "platform/row_fold.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

void text(Screen& s, int row, std::string_view words) { s.write_cells(row, 1, words, 7); }
// Covers all 80 columns with byte 0xb0, a shade block in code page 437. The master menu case below
// expects such a row to count as holding no text.
void shade(Screen& s, int row) { s.write_cells(row, 1, std::string(80, '\xb0'), 15); }
// Every row holds words.
void fill_with_words(Screen& s) {
    // The row's own number is its text, so after a fold the words tell what moved: "ROW 16" read
    // on row 15 has gone up by one.
    for (int row = 1; row <= screen_rows; ++row) text(s, row, "ROW " + std::to_string(row));
}

}  // namespace

TEST(RowFold, TheRowLeftOutIsOneThatHoldsNoText) {
    struct Row {
        const char* screen;
        std::function<void(Screen&)> draw;
        int left_out;
    } rows[] = {
        {"a form on rows 1-23, row 25 empty",
         [](Screen& s) {
             // Rows 24 and 25 are both empty here, and the expected 25 shows that the lowest row
             // without text is the one chosen.
             for (int r = 1; r <= 23; ++r) text(s, r, "FIELD: ____");
         }, 25},
        {"member entry: a hint or message on row 25, row 24 empty",
         [](Screen& s) { text(s, 23, "FIELD"); text(s, 25, "** INVALID SEX- PLEASE RE-ENTER **"); }, 24},
        {"inquiry/edit: the prompt on row 24, hints on row 25, row 15 the lowest empty one",
         [](Screen& s) {
             fill_with_words(s);
             // Rows 15 and 9 are both blanked, so a search from the top would give 9 and fail this
             // case.
             s.write_cells(15, 1, std::string(80, ' '), 7);
             s.write_cells(9, 1, std::string(80, ' '), 7);
         }, 15},
        {"the master menu: shade everywhere, row 24 only shade",
         [](Screen& s) {
             for (int r = 1; r <= 24; ++r) shade(s, r);
             text(s, 3, "MEMBERSHIP");
             text(s, 25, " to choose module");
         }, 24},
        {"a window whose bottom frame lies on row 24",
         [](Screen& s) {
             fill_with_words(s);
             // These eight cells and the 72 from column 9 fill all 80 columns, so no word is left
             // on the row; frame pieces and shade do not count as text.
             s.write_cells(24, 1, "\xb0\xb0\xc8\xcd\xcd\xcd\xbc\xb0", 15);
             s.write_cells(24, 9, std::string(72, '\xb0'), 15);
         }, 24},
        {"a painted row without characters counts as blank", [](Screen& s) {
             fill_with_words(s);
             s.write_cells(20, 1, std::string(80, ' '), make_attribute(15, 1));
         }, 20},
    };
    for (const auto& row : rows) {
        Screen s;
        row.draw(s);
        EXPECT_EQ(fold_of(s).left_out, row.left_out) << row.screen;
    }
}

TEST(RowFold, TheCursorsRowIsNeverLeftOut) {
    Screen s;
    text(s, 25, "HINT");
    s.locate(24, 1);  // a prompt about to be written on the empty row 24
    s.show_cursor(true);
    // Rows 1-24 are all empty, so 24 would be the choice; the visible cursor protects its row and
    // the choice moves up to 23. Once the cursor is hidden, 24 is free again.
    EXPECT_EQ(fold_of(s).left_out, 23);
    s.show_cursor(false);
    EXPECT_EQ(fold_of(s).left_out, 24);

    Screen bottom;
    bottom.locate(25, 1);
    bottom.show_cursor(true);
    EXPECT_EQ(fold_of(bottom).left_out, 24) << "row 25 blank, but the cursor stands there";
}

TEST(RowFold, TheRowsBelowTheOneLeftOutMoveUpWithTheCursor) {
    Screen s;
    fill_with_words(s);
    s.write_cells(15, 1, std::string(80, ' '), 7);
    s.locate(24, 30);
    s.show_cursor(true);
    const RowFold fold = fold_of(s);
    const Screen view = folded(s, fold);
    EXPECT_EQ(view.text_at(14, 1, 6), "ROW 14");
    EXPECT_EQ(view.text_at(15, 1, 6), "ROW 16");
    EXPECT_EQ(view.text_at(24, 1, 6), "ROW 25");
    EXPECT_EQ(view.text_at(25, 1, 6), "      ") << "the 24-row picture ends at row 24";
    EXPECT_EQ(view.cursor_row(), 23);
    EXPECT_EQ(view.cursor_col(), 30);
    // The row left out has no place on the terminal and maps to 0. Going the other way, terminal
    // row 15 shows screen row 16, because every row below the gap moved up by one.
    EXPECT_EQ(fold.terminal_row(15), 0);
    EXPECT_EQ(fold.screen_row(15), 16);
}

TEST(RowFold, WhenEveryRowHoldsTextRows24And25ShareTheLastRow) {
    Screen s;
    fill_with_words(s);
    s.write_cells(24, 1, "Enter code of data to edit: __", 7);
    s.write_cells(25, 1, std::string(80, ' '), 7);
    // The message takes columns 40-57 and the prompt on row 24 ends at column 30, so the two can
    // share one row without hiding each other.
    s.write_cells(25, 40, "** INVALID CODE **", make_attribute(15 + 16, 4));
    const RowFold fold = fold_of(s);
    EXPECT_EQ(fold.left_out, 0);
    const Screen view = folded(s, fold);
    EXPECT_EQ(view.text_at(24, 1, 30), "Enter code of data to edit: __") << "where row 25 is blank";
    EXPECT_EQ(view.text_at(24, 40, 18), "** INVALID CODE **");
    EXPECT_EQ(view.at(24, 40).attr, make_attribute(15 + 16, 4));
    EXPECT_EQ(view.text_at(23, 1, 6), "ROW 23");
}
