/*
 * Checks how a two-digit year gets its century from the current year, which is passed in, so the
 * results do not depend on the clock.
 */
#include "records/two_digit_years.hpp"

#include <gtest/gtest.h>

using namespace shared;

// The current year itself still counts as 2000s: in 27, the digits 27 give 2027 and 28 gives 1928.
TEST(TwoDigitYears, UpToThisYearAreOfThe2000sLaterOnesOfThe1900s) {
    struct Case {
        int this_year;
        int two_digits;
        int year;
    } cases[] = {
        {27, 0, 2000},  {27, 27, 2027}, {27, 28, 1928}, {27, 99, 1999}, {27, 98, 1998},
        {0, 0, 2000},   {0, 1, 1901},   {0, 99, 1999},  // in 2000 every other year lies back
        {99, 99, 2099}, {99, 0, 2000},
    };
    for (const Case& c : cases) EXPECT_EQ(full_year(c.two_digits, c.this_year), c.year) << c.two_digits << " in " << c.this_year;
}

TEST(TwoDigitYears, ThisYearComesFromTodayAndOnlyDigitsMakeAYear) {
    EXPECT_EQ(this_year_digits("011027"), 27);
    EXPECT_EQ(this_year_digits("123100"), 0);
    EXPECT_EQ(this_year_digits(""), 0);
    EXPECT_EQ(full_year_of("98", 27), 1998);
    EXPECT_EQ(full_year_of("05", 27), 2005);
    // No value rather than 0, since the digits 00 are a real year.
    EXPECT_EQ(full_year_of("??", 27), std::nullopt);
    EXPECT_EQ(full_year_of("9?", 27), std::nullopt);
    EXPECT_EQ(full_year_of("  ", 27), std::nullopt);
}
