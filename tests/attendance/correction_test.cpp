// The correction grid driven through krvatt headless: the half-year grid of all kinds, a day
// changed or deleted, Esc at the row prompt leaving the files alone, the next person.
#include "attendance_fixture.hpp"
#include "data/attendance_files.hpp"
#include "records/text.hpp"

using namespace attendance_fixture;

namespace {

const std::string bar = "\xB3";

// The grid of SMITH, JOHN: worship on three Sundays of March, communion on the first.
struct GridFixture : AttendanceFixture {
    GridFixture() {
        add_person("SMITH", "JOHN");
        add_person("SMITH", "MARY");
        add_person("TAYLOR", "ANN");
        write_main(1, 1, att_record({"0317", "0303", "0310"}));
        write_main(2, 1, att_record({"0301"}));
        choose(3);
    }
};

// The cells of month column j (1 to 6) and kind k on grid rows 1 to 3.
platform::Script expect_cells(int j, int k, std::string rows) {
    platform::Script s;
    s.check([=](const platform::Screen& screen) {
        std::string shown;
        for (int r = 1; r <= 3; ++r) shown += screen.text_at(r + 8, 11 * (j - 1) + 3 * k + 4, 2);
        EXPECT_EQ(shown, rows) << screen.dump();
    });
    return s;
}

}  // namespace

TEST(AttendanceGrid, APersonWithMarchOnlyShowsTheMarchColumnsOfBothKinds) {
    GridFixture f;
    f.h.keys(keys("1{Enter}"))
        .keys(expect_text(4, 11, "RECORD NUMBER: 00001     NAME: SMITH, JOHN"))
        .keys(expect_text(6, 5, bar + "  JAN[1]  " + bar + "  FEB[2]  " + bar + "  MAR[3]  " + bar))
        .keys(expect_text(7, 1, "ROW " + bar + "  W  C    " + bar))
        .keys(expect_text(9, 1, "  1 " + bar + "          " + bar))
        .keys(expect_cells(3, 1, " 31017"))
        .keys(expect_cells(3, 2, " 1    "))
        .keys(expect_cells(1, 1, "      "))
        .keys(expect_text(21, 2, "Enter month number, row of data to edit: __,__"))
        .keys(expect_text(23, 18, "('P' for next page / 'N' for next record)"))
        .keys(expect_role(23, 20, shared::role::highlight))  // the key letters stand out
        .keys(expect_role(23, 23, shared::role::normal))
        .keys(keys("P"))
        .keys(expect_text(6, 5, bar + "  JUL[7]  " + bar + "  AUG[8]  " + bar + "  SEP[9]  " + bar + "  OCT[10] " + bar))
        .keys(expect_cells(3, 1, "      "))
        .keys(keys("{Esc}{Esc}"));
    f.run("");
}

TEST(AttendanceGrid, DeletingADayMovesTheRowsBelowUpAndNWritesTheGridBackInCalendarOrder) {
    GridFixture f;
    f.h.keys(keys("1{Enter}8,"))  // August is not in the half shown: the prompt again
        .keys(expect_text(21, 43, "__,__"))
        .keys(keys("3,2{Enter}"))
        .keys(expect_text(21, 30, "('D' to delete entry)"))
        .keys(keys("D"))
        .keys(expect_cells(3, 1, " 317  "))
        .keys(keys("N"))  // the next person on file: SMITH, MARY
        .keys(expect_text(4, 11, "RECORD NUMBER: 00002     NAME: SMITH, MARY"))
        .keys(keys("{Esc}{Esc}"));
    f.run("");
    EXPECT_EQ(f.main_record(1, 1), att_record({"0303", "0317"}, "0"));
    EXPECT_EQ(f.main_record(2, 1), att_record({"0301"}, "0"));
}

TEST(AttendanceGrid, EscAtTheRowPromptLeavesTheFileAloneAndEscAtTheMonthPromptWrites) {
    GridFixture f;
    const std::string before = f.main_record(1, 1);
    // Row 1 of March: worship 3 becomes 25 (taken at the second digit), communion kept with
    // Enter; then Esc at the row prompt of the next edit.
    f.h.keys(keys("1{Enter}3,1{Enter}"))
        .keys(keys("0"))  // a day of 0 is refused
        .keys(keys("4{Backspace}25"))
        .keys(expect_cells(3, 1, "251017"))
        .keys(keys("{Enter}3,{Esc}{Esc}"));
    f.run("");
    EXPECT_EQ(f.main_record(1, 1), before);

    f.choose(3);
    f.h.keys(keys("1{Enter}3,1{Enter}"))
        .keys(keys("4"))
        .keys(keys("5"))  // 45 is no day
        .keys(expect_cells(3, 1, " 41017"))
        .keys(keys("{Enter}{Enter}{Esc}{Esc}"));
    f.run("");
    EXPECT_EQ(f.main_record(1, 1), att_record({"0304", "0310", "0317"}, "0"));
}

// Leaving krvatt from the grid with exceptions waiting: the question stands on a row of its own,
// nothing of the grid's row 19 left beside it.
TEST(AttendanceGrid, TheExceptionReportQuestionClearsTheGridsRowFirst) {
    GridFixture f;
    shared::ExceptionSpool spool(f.h.folder(), "", "wor");
    spool.add({"0310", 1, 100, 70, 14, "SMITH", "JOHN", " "});
    spool.save_count();
    f.h.keys(keys("1{Enter}{Esc}{Esc}"))
        .keys(expect_text(19, 1, shared::left_justified("Print attendance exception report? [Y/N]: _", 80)))
        .keys(keys("N"));
    f.run("");
}

TEST(AttendanceGrid, ByNameFromTheFirstMatchOnThroughTheRestOfTheIndex) {
    GridFixture f;
    // Agreed to earlier in the run: with no spool lines nothing is printed or asked at the end.
    f.h.block().exception_report_agreed = 1;
    f.h.keys(keys("SMITH{Enter}MA{Enter}"))
        .keys(expect_text(4, 11, "RECORD NUMBER: 00002     NAME: SMITH, MARY"))
        .keys(keys("N"))
        .keys(expect_text(4, 11, "RECORD NUMBER: 00003     NAME: TAYLOR, ANN"))
        .keys(keys("N"))
        .keys(expect_text(21, 2, "Enter number or name of person: _____"))
        .keys(keys("smith{Enter}ma{Enter}"))  // arrives as "Smith", "ma": found all the same
        .keys(expect_text(4, 11, "RECORD NUMBER: 00002     NAME: SMITH, MARY"))
        .keys(keys("{Esc}"))
        .keys(expect_text(21, 2, "Enter number or name of person: _____"))
        .keys(keys("ZZ{Enter}{Enter}"))  // nobody: the prompt again
        .keys(expect_text(21, 2, "Enter number or name of person: _____"))
        .keys(keys("{Esc}"));
    f.run("");
}

// February of a year that is not a leap year (today's) has no day 29 in the grid: the message
// and the cell again; a day the month has is taken.
TEST(AttendanceGrid, ADayPastTheMonthsLengthIsRefused) {
    GridFixture f;
    f.write_main(1, 1, att_record({"0207"}));
    f.h.keys(keys("1{Enter}2,1{Enter}29"))
        .keys(expect_text(25, 25, "** INVALID DATE - PLEASE RE-ENTER **"))
        .keys(expect_cells(2, 1, " 7    "))
        .keys(keys("3{Enter}"))
        .keys(expect_text(25, 1, std::string(80, ' ')))
        .keys(expect_cells(2, 1, " 3    "))
        .keys(keys("{Esc}{Esc}"));
    f.run("");
    EXPECT_EQ(f.main_record(1, 1), att_record({"0203"}, "0"));
}

// The dates go back in calendar order whatever the row they were typed into, and December of last
// year before this January: the files hold about a year, so a date later than today is last year's.
TEST(AttendanceGrid, TheDatesAreWrittenBackInCalendarOrderAcrossNewYear) {
    struct Case {
        const char* today;
        std::vector<std::string> before;
        const char* keys;
        std::vector<std::string> after;
    } cases[] = {
        {"021527", {"0104", "0111", "0118", "0125"}, "1,1{Enter}28", {"0111", "0118", "0125", "0128"}},
        {"011027", {"1220", "1227", "0103"}, "", {"1220", "1227", "0103"}},
        {"011027", {"0103", "1227", "0110", "1220"}, "", {"1220", "1227", "0103", "0110"}},
        {"011027", {"1227", "0103"}, "1,1{Enter}9{Enter}", {"1227", "0109"}},
    };
    for (const Case& c : cases) {
        GridFixture f;
        f.h.block().today = c.today;
        f.write_main(1, 1, att_record(c.before));
        f.run(std::string("1{Enter}") + c.keys + "{Esc}{Esc}");
        EXPECT_EQ(f.main_record(1, 1), att_record(c.after, "0")) << c.today << " " << c.keys;
    }
}
