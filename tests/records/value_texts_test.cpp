/*
 * Checks how stored fields, kept without separators, are turned into the text shown: dates,
 * phones, zip codes and names. The expected strings are exact, blanks included.
 */
#include "records/value_texts.hpp"

#include <gtest/gtest.h>

using namespace shared;

TEST(ValueTexts, DatesMonthDaysAndPhonesShowTheirSeparators) {
    EXPECT_EQ(date_shown("012086"), "01/20/86");
    EXPECT_EQ(date_shown("0120"), "01/20/  ") << "a short date is taken as padded with blanks";
    EXPECT_EQ(month_day_shown("1225"), "12/25");
    EXPECT_EQ(phone_shown("9375550123"), "937/555-0123");
    EXPECT_EQ(phone_shown_in_brackets("9375550123"), "(937) 555-0123");
}

// zip_shown leaves out the last four when they are zeros or blanks, while whole_zip_shown keeps
// the hyphen and all four places, filling absent digits with blanks.
TEST(ValueTexts, AZipCodeShowsItsLastFourDigitsWhenTheyAreNotZero) {
    struct Case { const char* stored; const char* shown; const char* whole; } cases[] = {
        {"455011234", "45501-1234", "45501-1234"},
        {"455010000", "45501", "45501-0000"},  // a five-digit code is stored with "0000"
        {"45501    ", "45501", "45501-    "},  // the last four never given
        {"45501", "45501", "45501-    "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zip_shown(c.stored), c.shown) << c.stored;
        EXPECT_EQ(whole_zip_shown(c.stored), c.whole) << c.stored;
    }
}

TEST(ValueTexts, ANameShowsLastFirstAndTheInitialAsItStands) {
    EXPECT_EQ(name_shown("SMITH" + std::string(25, ' '), "JOHN" + std::string(8, ' '), "A"), "SMITH, JOHN A");
    // Two blanks end the result: the separator and the blank initial, which is not trimmed as the
    // two names are.
    EXPECT_EQ(name_shown("VAN DER BERG" + std::string(18, ' '), "ANN", " "), "VAN DER BERG, ANN  ");
}
