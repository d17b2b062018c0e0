/*
 * Checks the in-memory 80 by 25 text screen: direct cell writes, the scrolling print area, tabs,
 * and the byte image that saves and restores it. Rows and columns count from 1. Each test builds
 * its own Screen, so no state passes between them.
 */
#include "platform/screen.hpp"

#include <gtest/gtest.h>

using platform::make_attribute;
using platform::Screen;

TEST(Screen, AttributesHoldBackgroundForegroundAndBlink) {
    EXPECT_EQ(make_attribute(14, 1), 30);
    EXPECT_EQ(make_attribute(15, 4), 79);
    EXPECT_EQ(make_attribute(0, 7), 112);
    // Colour 14 on background 1 gives 1 * 16 + 14 = 30; the 16 in the foreground turns into bit 7,
    // so the result is 158.
    EXPECT_EQ(make_attribute(16 + 14, 1), 0x80 + 30);  // a foreground of 16 or more blinks
    EXPECT_EQ(make_attribute(8, 8), 8);                // backgrounds 8-15 show as 0-7
}

TEST(Screen, WriteCellsWrapsToTheNextRowWithoutMovingTheCursor) {
    Screen s;
    s.locate(3, 4);
    s.write_cells(1, 79, "ABCD", 30);
    EXPECT_EQ(s.text_at(1, 79, 2), "AB");
    EXPECT_EQ(s.text_at(2, 1, 2), "CD");
    EXPECT_EQ(s.at(2, 2).attr, 30);
    EXPECT_EQ(s.cursor_row(), 3);
    EXPECT_EQ(s.cursor_col(), 4);
    s.write_cells(25, 80, "XY", 7);  // past the last cell is dropped
    EXPECT_EQ(s.at(25, 80).ch, 'X');
}

TEST(Screen, PrintScrollsOnlyThePrintArea) {
    Screen s;
    s.write_cells(25, 1, "HINT", 7);
    s.set_print_area(1, 3);
    s.set_colour(7, 0);
    s.clear_print_area();
    s.print("one");
    s.new_line();
    s.print("two");
    s.new_line();
    s.print("three");
    s.new_line();
    s.print("four");
    // Four lines in three rows scroll the area once: "one" is lost and "two" moves up to row 1.
    EXPECT_EQ(s.text_at(1, 1, 3), "two");
    EXPECT_EQ(s.text_at(3, 1, 4), "four");
    EXPECT_EQ(s.text_at(25, 1, 4), "HINT");
}

TEST(Screen, TabToAPassedColumnContinuesOnTheNextLine) {
    Screen s;
    s.locate(5, 1);
    s.print("ABCDEFGHIJ");
    s.tab_to(5);
    s.print("X");
    EXPECT_EQ(s.at(6, 5).ch, 'X');
    s.tab_to(20);
    s.print("Y");
    EXPECT_EQ(s.at(6, 20).ch, 'Y');
}

TEST(Screen, SaveAndRestoreTheWholeScreen) {
    Screen s;
    s.write_cells(10, 10, "KEEP", 31);
    auto image = s.save();
    EXPECT_EQ(image.size(), 4000u);
    // Cells lie row by row, two bytes each, character first: row 10, column 10 is cell 729, at
    // byte 1458.
    EXPECT_EQ(image[(9 * 80 + 9) * 2], 'K');
    EXPECT_EQ(image[(9 * 80 + 9) * 2 + 1], 31);
    s.fill_rows(1, 25, 0);
    s.restore(image);
    EXPECT_EQ(s.text_at(10, 10, 4), "KEEP");
}
