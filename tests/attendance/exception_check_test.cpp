// The exception check on its own: intervals, the average of the last six dates, the deviation,
// and the spool numbers it writes.
#include "attendance/exception_check.hpp"

#include <gtest/gtest.h>

#include "data/attendance_files.hpp"

using namespace attendance;

namespace {
const std::string leap = month_days_of_year("021524");
const std::string common = month_days_of_year("021526");
const std::vector<std::string> six_weeks = {"0101", "0108", "0115", "0122", "0129", "0205"};
}  // namespace

TEST(ExceptionCheck, DaysBetweenDatesOfOneYear) {
    struct Case {
        const char* a;
        const char* b;
        const std::string& days;
        long halves;
    } cases[] = {
        {"0101", "0108", common, 14},  {"0108", "0101", common, 14},  // either order
        {"0205", "0205", common, 1},   // the same day counts half a day
        {"0225", "0303", common, 12},  {"0225", "0303", leap, 14},  // February as today's year has it
        {"0105", "1227", common, 2 * 356}, {"1130", "0201", common, 2 * 302},
    };
    for (const auto& c : cases) EXPECT_EQ(days_between_halves(c.a, c.b, c.days), c.halves) << c.a << " " << c.b;
}

TEST(ExceptionCheck, DeviationFromTheAverageOfTheLastSixDates) {
    struct Case {
        const char* date;
        bool exception;
        long deviation;
    } cases[] = {{"0212", false, 0}, {"0213", false, -14}, {"0214", true, -29}, {"0219", true, -100},
                 {"0209", true, 43}, {"0211", false, 14}};
    for (const auto& c : cases) {
        const auto e = check_attendance(six_weeks, {}, c.date, common);
        ASSERT_EQ(e.has_value(), c.exception) << c.date;
        if (e) {
            EXPECT_EQ(e->deviation, c.deviation) << c.date;
            EXPECT_EQ(e->average_tenths, 70);
        }
    }
}

TEST(ExceptionCheck, NoCheckWithoutSixDatesOrWithoutAnInterval) {
    EXPECT_FALSE(check_attendance({"0108", "0115", "0122", "0129", "0205"}, {}, "0301", common));
    // Six entries of one day: the average is half a day; a later date is far off it.
    const std::vector<std::string> same_day(6, "0205");
    const auto e = check_attendance(same_day, {}, "0212", common);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->average_tenths, 5);
    EXPECT_EQ(e->deviation, -1300);
    // An impossible date (February 31st) makes the average 0: no check instead of a division by 0.
    EXPECT_FALSE(check_attendance({"0231", "0301", "0301", "0301", "0301", "0301"}, {}, "0308", common));
}

TEST(ExceptionCheck, DecemberBeforeJanuaryCountsBackwardsWithinTheYear) {
    const std::vector<std::string> december = {"1101", "1108", "1115", "1122", "1129", "1206"};
    const auto e = check_attendance(december, {}, "0103", common);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->current_halves, 2 * 337);
    EXPECT_LT(e->deviation, -15);
}

TEST(ExceptionCheck, AFullMainRecordTakesTheLatestFromTheOverflowRecord) {
    std::vector<std::string> main;
    for (int i = 0; i < 62; ++i) main.push_back(i < 56 ? "0101" : six_weeks[static_cast<std::size_t>(i - 56)]);
    // Two in the overflow: the last four of the main record and those two.
    const auto e = check_attendance(main, {"0212", "0219"}, "0226", common);
    EXPECT_FALSE(e);  // weekly all through
    const auto late = check_attendance(main, {"0212", "0219"}, "0312", common);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->deviation, -200);
}

TEST(ExceptionSpoolNumbers, ShortestTextRightJustifiedAndSaturated) {
    using shared::spool_number;
    EXPECT_EQ(spool_number(7, 1), "    7");
    EXPECT_EQ(spool_number(-100, 1), " -100");
    EXPECT_EQ(spool_number(65, 10), "  6.5");
    EXPECT_EQ(spool_number(70, 10), "    7");
    EXPECT_EQ(spool_number(1, 2), "   .5");
    EXPECT_EQ(spool_number(-72900, 1), "-9999");
    EXPECT_EQ(spool_number(123456, 1), "99999");
    EXPECT_EQ(spool_number(12345, 10), " 1234");  // a decimal too wide keeps its whole part
    EXPECT_EQ(shared::spool_number_value("  6.5", 10), 65);
    EXPECT_EQ(shared::spool_number_value("   .5", 2), 1);
    EXPECT_EQ(shared::spool_number_value(" -100", 1), -100);
}
