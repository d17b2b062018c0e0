// The exception check on its own: intervals, the average of the last six dates, the deviation,
// and the spool numbers it writes.
#include "attendance/exception_check.hpp"

#include <gtest/gtest.h>

#include "attendance_fixture.hpp"
#include "data/attendance_files.hpp"

using namespace attendance;

namespace {
const std::string leap = month_days_of_year("021524");
const std::string common = month_days_of_year("021526");
const std::vector<std::string> six_weeks = {"0101", "0108", "0115", "0122", "0129", "0205"};
}  // namespace

// Days from one date to the next, counted forward: a date earlier in the calendar than the one
// before it belongs to the next year.
TEST(ExceptionCheck, DaysFromOneDateToTheNextCountForwardAcrossNewYear) {
    struct Case {
        const char* from;
        const char* to;
        const std::string& days;
        long halves;
    } cases[] = {
        {"0101", "0108", common, 14},
        {"0205", "0205", common, 1},   // the same day counts half a day
        {"0225", "0303", common, 12},  {"0225", "0303", leap, 14},  // February as today's year has it
        {"1227", "0110", common, 28},  {"1227", "0103", common, 14}, {"1231", "0101", common, 2},
        {"1130", "0201", common, 2 * 63},
        {"0108", "0101", common, 2 * 358},  // a week earlier is next year's
        {"0230", "0301", common, 2},        // a day past its month (an older file) is its last day
        {"0231", "0228", common, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(interval_halves(c.from, c.to, c.days), c.halves) << c.from << " " << c.to;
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
}

// The last six dates as they were recorded, and their intervals, run on across New Year: a weekly
// attender gives no exception in January, a real gap still does.
TEST(ExceptionCheck, NewYearIsNoGapForAWeeklyAttender) {
    struct Case {
        std::vector<std::string> previous;
        const char* date;
        bool exception;
        long deviation;
        long average_tenths;
    } cases[] = {
        {{"1122", "1129", "1206", "1213", "1220", "1227"}, "0103", false, 0, 70},
        {{"1129", "1206", "1213", "1220", "1227", "0103"}, "0110", false, 0, 70},  // the six span it
        {{"1213", "1220", "1227", "0103", "0110", "0117"}, "0124", false, 0, 70},
        {{"1206", "1220", "0103", "0117", "0131", "0214"}, "0228", false, 0, 140},  // fortnightly
        {{"1101", "1108", "1115", "1122", "1129", "1206"}, "0110", true, -400, 70},  // five weeks away
        {{"1129", "1206", "1213", "1220", "1227", "0103"}, "0131", true, -300, 70},
    };
    for (const auto& c : cases) {
        const auto e = check_attendance(c.previous, {}, c.date, common);
        ASSERT_EQ(e.has_value(), c.exception) << c.date;
        if (e) {
            EXPECT_EQ(e->deviation, c.deviation) << c.date;
            EXPECT_EQ(e->average_tenths, c.average_tenths) << c.date;
        }
    }
    // A year's record: February to December, then this January's first Sunday. The latest six are
    // the file's last six, not the highest in the calendar.
    std::vector<std::string> year = attendance_fixture::weekly(48, 2, 1);  // 0201 ... 1227
    year.push_back("0103");
    EXPECT_FALSE(check_attendance(year, {}, "0110", common));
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
