// Attendance entry driven through krvatt headless: the date prompt, persons by number and by
// name, the overflow records, the erasing of a month, the exception spool and its report.
#include "attendance_fixture.hpp"
#include "platform/printer.hpp"
#include "runner/runner.hpp"

using namespace attendance_fixture;

namespace {

// Six dates seven days apart, the least the exception check works from: the average interval is 7
// days, so 0212 would fit and a date nine or more days after 0205 is written to the spool.
const std::vector<std::string> six_weeks = {"0101", "0108", "0115", "0122", "0129", "0205"};

// Takes the dates by value, so the shared constant stays as it is. The new dates go at the end,
// because an entry is stored in the order it was made, not sorted by date.
std::vector<std::string> plus(std::vector<std::string> dates, std::initializer_list<const char*> more) {
    for (const char* d : more) dates.emplace_back(d);
    return dates;
}

// Builds one spool record of 55 characters: date 4, person 5, three numbers of 5 each, two names
// of 15 and the initial. The numbers must arrive already padded to 5, as in " -100" or "    7"; a
// shorter text would shift every field after it.
std::string spool_line(const char* date, long person, const char* deviation, const char* average, const char* current,
                        const char* last, const char* first, const char* initial) {
    return std::string(date) + shared::right_justified(std::to_string(person), 5) + deviation + average + current +
           shared::left_justified(last, 15) + shared::left_justified(first, 15) + initial;
}

}  // namespace

TEST(AttendanceEntry, TheDatePromptAsksToEraseInTheFirstWeekAndRefusesImpossibleMonths) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");
    f.choose(1);
    f.h.keys(keys("0205"))
        .keys(expect_text(21, 2, "Erase all previous entries for FEB? [Y/N]: _"))
        .keys(platform::Script{}.check([](const platform::Screen& screen) {
            // Y of [Y/N] in the highlight colour (the prompt routine's own background).
            const int highlight = shared::ColourTable::installed_default()(shared::scheme::lists, shared::role::highlight);
            EXPECT_EQ(platform::foreground_of(screen.at(21, 39).attr), highlight);
        }))
        .keys(keys("x7N"))
        .keys(expect_text(9, 20, "ENTERING Worship INFORMATION  (FEB 05)"))
        .keys(expect_text(19, 1, "Enter number or name of person: "))
        .keys(keys("{Esc}0208"))
        .keys(expect_text(9, 20, "ENTERING Worship INFORMATION  (FEB 08)"))  // nothing asked
        .keys(keys("{Esc}13115"))
        .keys(expect_text(9, 20, "ENTERING Worship INFORMATION  (NOV 15)"))  // the 3 was refused
        .keys(keys("{Esc}0"))
        .keys(expect_text(21, 2, "Enter date of attendance: 0_/__"))
        .keys(expect_role(21, 28, shared::role::data))  // what is typed, in the input colour
        .keys(keys("228"))
        .keys(expect_text(9, 20, "ENTERING Worship INFORMATION  (FEB 28)"))
        .keys(keys("{Esc}{Esc}"));
    f.run("");
    EXPECT_TRUE(f.main_dates(1, 1).empty());
}

// A day past its month's length is refused with the message and the date asked again; February
// has 29 days in a leap year only (the year of today).
TEST(AttendanceEntry, ImpossibleDatesAreRefused) {
    struct Case {
        const char* today;
        const char* date;
        bool taken;
    } cases[] = {
        {"021528", "0229", true}, {"021527", "0229", false}, {"021528", "0230", false},
        {"041527", "0431", false}, {"041527", "0430", true}, {"021500", "0229", true},  // 2000 was a leap year
    };
    for (const Case& c : cases) {
        AttendanceFixture f;
        f.h.block().today = c.today;
        f.add_person("SMITH", "JOHN");
        f.choose(1);
        f.h.keys(keys(c.date));
        if (!c.taken) {
            f.h.keys(expect_text(25, 25, "** INVALID DATE - PLEASE RE-ENTER **"))
                .keys(expect_text(21, 2, "Enter date of attendance: __/__"))
                .keys(keys("0"))
                .keys(expect_text(25, 1, std::string(80, ' ')))  // gone at the next key
                .keys(keys("310"));
        }
        f.h.keys(keys("1{Enter}{Esc}{Esc}"));
        f.run("");
        EXPECT_EQ(f.main_dates(1, 1), (std::vector<std::string>{c.taken ? c.date : "0310"})) << c.today << " " << c.date;
    }
}

TEST(AttendanceEntry, PersonsByNumberAreRecordedAtOnceAndChecked) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN", "Q");
    f.add_person("JONES", "MARY");
    f.add_person("GONE", "GARY");
    // Number 3 keeps its place in the person file but is deleted, so entry must refuse it just as
    // it refuses 9, which was not given out at all.
    f.delete_person(3);
    f.write_main(1, 1, att_record(six_weeks));
    f.choose(1);
    // The number at row 4, column 76 is that of the entry about to be made, so it rises after
    // person 1 is recorded. Near the end, the second {Backspace} meets an empty field and must do
    // no harm; the first {Esc} leaves entry and the second leaves the date prompt.
    f.h.keys(keys("0219"))
        .keys(expect_text(4, 76, "   1"))
        .keys(keys("1{Enter}"))
        .keys(expect_text(14, 26, "00001 SMITH, JOHN         "))
        .keys(expect_text(4, 76, "   2"))
        .keys(keys("2{Enter}3{Enter}"))
        .keys(expect_text(21, 21, "NO CORRESPONDING PERSON FOR NUMBER 3 "))
        .keys(expect_text(21, 1, std::string(20, ' ')))  // the date prompt went with the heading
        .keys(keys("9{Enter}"))
        .keys(expect_text(21, 21, "NO CORRESPONDING PERSON FOR NUMBER 9 "))
        .keys(keys("1{Backspace}{Backspace}{Esc}{Esc}"))
        .keys(expect_text(19, 1, "Print attendance exception report? [Y/N]: _"))
        .keys(keys("N"));
    f.run("");
    EXPECT_EQ(f.main_dates(1, 1), plus(six_weeks, {"0219"}));
    // Mary has no earlier dates, so her date is stored without an exception check and the spool
    // holds just John's line.
    EXPECT_EQ(f.main_dates(1, 2), (std::vector<std::string>{"0219"}));
    // The first spool record holds the number of lines, right-justified in 5 characters and padded
    // to the record length; the lines themselves start at record 2.
    EXPECT_EQ(f.spool_record(1, 1), shared::left_justified("    1", 55));
    // From 0205 to 0219 is 14 days against an average of 7, so the deviation is (7 - 14) / 7, or
    // -100 percent.
    EXPECT_EQ(f.spool_record(1, 2), spool_line("0219", 1, " -100", "    7", "   14", "SMITH", "JOHN", "Q"));
    EXPECT_EQ(f.h.block().exception_report_agreed, 0);
    EXPECT_EQ(f.printed(), "");
}

// January: twelve weekly attenders whose year runs from February to December, and one who has
// been away since December 6th. Only the one away is an exception, on the first Sunday and the
// second alike.
TEST(AttendanceEntry, NewYearGivesNoExceptionsForWeeklyAttenders) {
    AttendanceFixture f;
    f.h.block().today = "011027";
    for (int i = 1; i <= 13; ++i) f.add_person("P" + std::to_string(i), "X");
    for (int i = 1; i <= 12; ++i) f.write_main(1, i, att_record(weekly(48, 2, 1)));  // 0201 ... 1227
    f.write_main(1, 13, att_record(weekly(45, 2, 1)));                               // 0201 ... 1206
    f.choose(1);
    std::string keys = "0103N";
    for (int i = 1; i <= 13; ++i) keys += std::to_string(i) + "{Enter}";
    keys += "{Esc}0110";
    for (int i = 1; i <= 13; ++i) keys += std::to_string(i) + "{Enter}";
    f.run(keys + "{Esc}{Esc}N");
    EXPECT_EQ(f.spool_record(1, 1), shared::left_justified("    2", 55));
    EXPECT_EQ(f.spool_record(1, 2), spool_line("0103", 13, " -300", "    7", "   28", "P13", "X", " "));
    EXPECT_EQ(f.spool_record(1, 3), spool_line("0110", 13, "   37", " 11.2", "    7", "P13", "X", " "));
}

TEST(AttendanceEntry, TheExceptionReportIsPrintedOnceAgreedAndItsSpoolDeletedAfterwards) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN", "Q");
    f.write_main(1, 1, att_record(six_weeks));
    f.choose(1);
    // The date 0214 is followed at once by person 1. Nine days against an average of 7 give (7 -
    // 9) / 7, rounded to -29, which the report prints as 29- with the sign behind.
    f.h.keys(keys("02141{Enter}{Esc}{Esc}"))
        .keys(expect_text(19, 1, "Print attendance exception report? [Y/N]: _"))
        .keys(keys("Y"))
        .keys(expect_text(19, 1, "Restart printing of report? [Y/N]: _"))
        .keys(keys("YN"));
    f.run("");
    const std::string page =
        "\r\n"
        " 02/15/26          Worship ATTENDANCE EXCEPTION REPORT               PAGE 1 \r\n" +
        std::string(79, '-') + "\r\n" +
        "        RECORD                                          %     AVERAGE  CURRENT\r\n"
        "  DATE  NUMBER               NAME                     OF DEV. INTERVAL INTERVAL\r\n" +
        std::string(79, '-') + "\r\n" + "\r\n" + "\r\n" +
        " 02/14: 00001  SMITH, JOHN Q                            29-      7.0      9\r\n"
        "\f";
    // Y at the restart question prints the whole report again from page 1, and N ends it, so the
    // same page appears twice.
    EXPECT_EQ(f.printed(), page + page);
    EXPECT_EQ(f.h.block().exception_report_agreed, 1);
    // The spool may go only after the last restart question is answered N, because a reprint reads
    // it again.
    EXPECT_FALSE(std::filesystem::exists(f.h.file("ATTwor.SPL")));

    // Agreed once, later runs print without asking.
    f.choose(1);
    // The latest six dates are now 0108 to 0214, with an average of 7.4 days. 0228 comes 14 days
    // later, so there is a new exception to print, and the next question must already be the one
    // about restarting.
    f.h.keys(keys("02281{Enter}{Esc}{Esc}"))
        .keys(expect_text(19, 1, "Restart printing of report? [Y/N]: _"))
        .keys(keys("N"));
    f.run("");
}

TEST(AttendanceEntry, TheSixtyThirdDateOpensAnOverflowRecordAndTheHundredTwentyFifthIsRefused) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");
    f.add_person("JONES", "MARY");
    const auto full = weekly(62, 1, 1);
    f.write_main(1, 1, att_record(full));
    // Two overflow records are in use already although the counter was never saved.
    f.write_main(1, 2, att_record(full, "1"));
    f.write_overflow(1, 1, att_record(full, "0"));
    f.write_overflow(1, 2, att_record({"0101"}, "0"));
    f.choose(1);
    f.h.keys(keys("03101{Enter}2{Enter}"))
        .keys(expect_text(21, 11, "MAXIMUM NUMBER OF ENTRIES MADE...PRESS [SPACE] TO CONTINUE"))
        .keys(keys("x "))
        .keys(expect_text(21, 11, std::string(58, ' ')))
        .keys(keys("{Esc}{Esc}"));  // weekly on past New Year into March: no exception
    f.run("");
    EXPECT_EQ(f.main_record(1, 1).substr(248), "    3");
    EXPECT_EQ(f.overflow_record(1, 3), "0310" + std::string(249, ' '));
    EXPECT_EQ(f.system_record(11), "     4");
    EXPECT_EQ(f.overflow_record(1, 1), att_record(full, "0"));  // nothing stored for the full person
    EXPECT_EQ(f.main_record(1, 2), att_record(full, "1"));
}

TEST(AttendanceEntry, NamesAreMatchedWhenEntryEndsEachWithItsOwnDate) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");     // 1
    f.add_person("SMITHERS", "JOAN");  // 2
    f.add_person("LI", "AL");          // 3: a short last name is found by its padded key
    f.add_person("BROWN", "ANN", "A");  // 4
    f.add_person("BROWN", "ANN", "B");  // 5: the same name twice: both are offered
    f.choose(1);
    // Names are queued with the date in force when they were typed, and the queue lives on when
    // {Esc} leads to another date. So LI and SMITH keep 0208 while BROWN and NOBODY get 0215,
    // although all are matched after the last {Esc}. SMITH with JO fits the start of two persons'
    // names, so each is offered until Y. LI, AL fits one person exactly and is recorded without a
    // question.
    f.h.keys(keys("0208LI{Ctrl-A}{Enter}AL{Enter}"))  // a control character is not taken into a name
        .keys(expect_text(14, 26, "LI, AL"))
        .keys(expect_text(4, 76, "   2"))
        .keys(keys("SMITH{Enter}JO{Enter}{Esc}0215BROWN{Enter}ANN{Enter}NOBODY{Enter}{Enter}{Esc}{Esc}"))
        .keys(expect_text(14, 10, "PROCESSING ENTRY: SMITH, JO"))
        .keys(expect_text(23, 1, "00002 SMITHERS, JOAN"))
        .keys(expect_text(20, 1, "Correct person? [Y/N]: _"))
        .keys(keys("N"))
        .keys(expect_text(23, 1, "00001 SMITH, JOHN"))
        .keys(keys("Y"))
        .keys(expect_text(23, 1, "00004 BROWN, ANN A"))
        .keys(keys("N"))
        .keys(expect_text(23, 1, "00005 BROWN, ANN B"))
        .keys(keys("Y"))
        .keys(expect_text(19, 1, "MATCHES NOT FOUND...PRINT SUMMARY LIST? [Y/N]: _"))
        .keys(keys("Y"));
    f.run("");
    EXPECT_EQ(f.main_dates(1, 3), (std::vector<std::string>{"0208"}));
    EXPECT_EQ(f.main_dates(1, 1), (std::vector<std::string>{"0208"}));
    // The persons answered with N must be left untouched, even though they were offered first.
    EXPECT_TRUE(f.main_dates(1, 2).empty());
    EXPECT_TRUE(f.main_dates(1, 4).empty());
    EXPECT_EQ(f.main_dates(1, 5), (std::vector<std::string>{"0215"}));
    // NOBODY was entered with an empty first name and fits no one, so the list shows it under the
    // date it was typed for.
    EXPECT_EQ(f.printed(), "MATCH NOT FOUND FOR FOLLOWING ENTRIES:\r\n\r\n    02/15:  NOBODY" + std::string(24, ' ') +
                               "\r\n\f");
}

// Names are taken as typed (the first letter raised): "brown" arrives as "Brown" and still
// finds BROWN, and SMITH finds a Smith, even where other keys stand between them in the index.
TEST(AttendanceEntry, QueuedNamesAreMatchedWhateverTheirCapitals) {
    AttendanceFixture f;
    f.add_person("BROWN", "ANN");  // 1
    // Capitals sort before small letters, so Z comes before r and the index runs BROWN, BZURA,
    // Brown. A search that started at "Brown" and looked just at its neighbours would miss BROWN.
    f.add_person("BZURA", "ED");   // 2: sorts between BROWN and Brown
    f.add_person("Smith", "John"); // 3
    f.choose(1);
    // The script holds no Y or N: a full match that differs only in capitals has to be recorded
    // without asking.
    f.run("0208brown{Enter}ann{Enter}SMITH{Enter}JOHN{Enter}{Esc}{Esc}");
    EXPECT_EQ(f.main_dates(1, 1), (std::vector<std::string>{"0208"}));
    EXPECT_TRUE(f.main_dates(1, 2).empty());
    EXPECT_EQ(f.main_dates(1, 3), (std::vector<std::string>{"0208"}));
    EXPECT_EQ(f.printed(), "");
}

// A last name typed shorter than four letters is the beginning of the name, with a first name
// or without: "EV" offers every EVANS and EVE.
TEST(AttendanceEntry, AShortLastNameFindsEveryNameItBegins) {
    AttendanceFixture f;
    f.add_person("EVANS", "ANN");  // 1
    f.add_person("EVANS", "BOB");  // 2
    f.add_person("EVANS", "CAL");  // 3
    f.add_person("EVE", "ADAM");   // 4
    f.choose(1);
    f.h.keys(keys("0208EV{Enter}{Enter}EV{Enter}C{Enter}EVE{Enter}{Enter}{Esc}{Esc}"))
        .keys(expect_text(23, 1, "00001 EVANS, ANN"))
        .keys(keys("N"))
        .keys(expect_text(23, 1, "00002 EVANS, BOB"))
        .keys(keys("Y"))
        .keys(expect_text(23, 1, "00003 EVANS, CAL"))
        .keys(keys("Y"))
        .keys(expect_text(23, 1, "00004 EVE, ADAM"))
        .keys(keys("Y"));
    f.run("");
    EXPECT_TRUE(f.main_dates(1, 1).empty());
    for (long n : {2, 3, 4}) EXPECT_EQ(f.main_dates(1, n), (std::vector<std::string>{"0208"})) << n;
    EXPECT_EQ(f.printed(), "");
}

TEST(AttendanceEntry, TheListOfNamesNotFoundIsPrintedOnlyOnYes) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");
    f.choose(2);
    // The empty {Enter} after ZED is the first name. The two {Esc} then leave entry and the date
    // prompt, which is when the queue is matched.
    f.h.keys(keys("0210ZED{Enter}{Enter}{Esc}{Esc}"))
        .keys(expect_text(19, 1, "MATCHES NOT FOUND...PRINT SUMMARY LIST? [Y/N]: _"))
        .keys(keys("N"));
    f.run("");
    EXPECT_EQ(f.printed(), "");
}

TEST(AttendanceEntry, ErasingAMonthRemovesItsDatesFromEveryKindAndMovesTheRestForward) {
    AttendanceFixture f;
    for (int i = 0; i < 3; ++i) f.add_person("P" + std::to_string(i), "X");
    // The February dates stand between others, so the dates behind them must close up: 0104, 0111
    // with no gap.
    f.write_main(1, 1, att_record({"0104", "0201", "0111", "0208"}));
    std::vector<std::string> main(57, "0101");
    for (int i = 0; i < 5; ++i) main.push_back("0201");
    // A full main record of 57 January and 5 February dates, linked to overflow record 1. Erasing
    // frees 5 places, enough for the three overflow dates: 57 + 3 = 60, and the link goes back to
    // 0.
    f.write_main(1, 2, att_record(main, "1"));
    f.write_overflow(1, 1, att_record({"0301", "0302", "0303"}, "0"));
    // Here the main record has no February date and stays full, so the overflow record is still
    // needed: it loses 0201, keeps 0301, and the link 2 remains.
    f.write_main(1, 3, att_record(std::vector<std::string>(62, "0101"), "2"));
    f.write_overflow(1, 2, att_record({"0201", "0301"}, "0"));
    // The month is erased from the second kind as well, though the menu choice was for entering
    // the first.
    f.write_main(2, 1, att_record({"0201", "0301"}));
    f.choose(1);
    f.h.keys(keys("0205"))
        .keys(keys("Y"))
        .keys(expect_text(9, 20, "ENTERING Worship INFORMATION  (FEB 05)"))
        .keys(keys("{Esc}{Esc}"));
    f.run("");
    EXPECT_EQ(f.main_record(1, 1), att_record({"0104", "0111"}, "0"));
    EXPECT_EQ(f.main_record(1, 2), att_record(plus(std::vector<std::string>(57, "0101"), {"0301", "0302", "0303"}), "0"));
    EXPECT_EQ(f.main_record(1, 3), att_record(std::vector<std::string>(62, "0101"), "2"));
    EXPECT_EQ(f.overflow_record(1, 2), att_record({"0301"}, "0"));
    EXPECT_EQ(f.main_record(2, 1), att_record({"0301"}, "0"));
}

// The first Sunday of January, three kinds: the question comes once, says what is on file, and
// its Y erases last January for every kind; worship entered before Sunday school stays. Later
// that month nothing is asked, and the next January asks again.
TEST(AttendanceEntry, TheMonthIsErasedOnceAYearForEveryKind) {
    AttendanceFixture f;
    auto& b = f.h.block();
    b.attendance_types[2] = "Church school  Schr";
    b.attendance_type_count = 3;
    for (int i = 1; i <= 3; ++i) f.add_person("P" + std::to_string(i), "X");
    f.write_main(1, 1, att_record({"0104", "0111", "1227"}));
    f.write_main(2, 1, att_record({"0104"}));
    f.write_main(3, 2, att_record({"0111", "0118"}));
    const auto enter = [&](const char* today, int kind, const platform::Script& keys) {
        b.today = today;
        f.choose(kind);
        f.run(keys);
    };
    const auto heading = [](const char* kind_and_date) {
        return expect_text(9, 20, std::string("ENTERING ") + kind_and_date);
    };
    const std::string three_persons = "1{Enter}2{Enter}3{Enter}";
    enter("010327", 1, keys("0103")
                           .append(expect_text(21, 2, "Erase all previous entries for JAN? [Y/N]: _"))
                           .append(expect_text(25, 1, "Dates of JAN on file: Worship 2  Communion 1  Church school 2 "))
                           .append(keys("Y"))
                           .append(heading("Worship INFORMATION  (JAN 03)"))
                           .append(expect_text(25, 1, std::string(80, ' ')))
                           .append(keys(three_persons + "{Esc}{Esc}")));
    EXPECT_EQ(f.system_record(2), "012027");
    EXPECT_EQ(f.main_dates(1, 1), (std::vector<std::string>{"1227", "0103"}));
    EXPECT_TRUE(f.main_dates(2, 1).empty());
    EXPECT_TRUE(f.main_dates(3, 2).empty());
    enter("010327", 3, keys("0103").append(heading("Church school INFORMATION  (JAN 03)")).append(keys(three_persons + "{Esc}{Esc}")));
    enter("010327", 2, keys("0103").append(heading("Communion INFORMATION  (JAN 03)")).append(keys(three_persons + "{Esc}{Esc}")));
    enter("010627", 1, keys("0106").append(heading("Worship INFORMATION  (JAN 06)")).append(keys("1{Enter}{Esc}{Esc}")));
    for (int kind = 1; kind <= 3; ++kind)
        for (long p = 1; p <= 3; ++p) EXPECT_EQ(f.main_dates(kind, p).at(kind == 1 && p == 1 ? 1 : 0), "0103") << kind << " " << p;
    EXPECT_EQ(f.main_dates(1, 1).back(), "0106");

    enter("010228", 1, keys("0102")
                           .append(expect_text(25, 1, "Dates of JAN on file: Worship 4  Communion 3  Church school 3 "))
                           .append(keys("Y"))
                           .append(heading("Worship INFORMATION  (JAN 02)"))
                           .append(keys("{Esc}{Esc}")));
    EXPECT_EQ(f.system_record(2), "012028");
    EXPECT_EQ(f.main_dates(1, 1), (std::vector<std::string>{"1227"}));
}

// N keeps the month and asks again at the next date; a late date of last year's first week (a
// December Sunday typed in January) asks nothing, as erasing would take this December's dates. A
// month remembered from a year still to come (a login date mistyped once) silences nothing.
TEST(AttendanceEntry, NoKeepsTheMonthAndALateDateOfLastYearAsksNothing) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");
    f.write_main(1, 1, att_record({"0207", "1206"}));
    shared::open_system_file(f.h.folder()).write_left(2, "022037");
    f.h.block().today = "020327";
    f.choose(1);
    f.run(keys("0201")
              .append(expect_text(21, 2, "Erase all previous entries for FEB? [Y/N]: _"))
              .append(keys("N{Esc}0202"))
              .append(expect_text(21, 2, "Erase all previous entries for FEB? [Y/N]: _"))
              .append(keys("N{Esc}{Esc}")));
    EXPECT_EQ(f.system_record(2), "022037");
    f.h.block().today = "011027";
    f.choose(1);
    f.run(keys("1206").append(expect_text(9, 20, "ENTERING Worship INFORMATION  (DEC 06)")).append(keys("{Esc}{Esc}")));
    EXPECT_EQ(f.main_dates(1, 1), (std::vector<std::string>{"0207", "1206"}));
}

TEST(AttendanceEntry, ARunTimeErrorFirstRecordsTheQueuedNamesThenShowsTheErrorScreen) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");
    f.add_person("JONES", "MARY");
    f.choose(1);
    // JO is just the start of JOHN, so matching the queued name has to ask. That puts a stop
    // inside the error handler, where the write failure can be lifted before Y records the date.
    f.h.keys(keys("0210SMITH{Enter}JO{Enter}"))
        .keys(platform::Script{}.check([](const platform::Screen&) { shared::write_seam::arm(1, shared::write_seam::Cut::fail); }))
        .keys(keys("2{Enter}"))  // the disk is full: error 61
        .keys(expect_text(20, 1, "Correct person? [Y/N]: _"))
        .keys(platform::Script{}.check([](const platform::Screen&) { shared::write_seam::reset(); }))
        .keys(keys("Y"))
        .keys(platform::Script{}.check([](const platform::Screen& s) {
            EXPECT_NE(s.dump().find("ERROR NUMBER 61 IN LINE"), std::string::npos) << s.dump();
            EXPECT_NE(s.dump().find("PRESS [SPACE] TO CONTINUE"), std::string::npos) << s.dump();
        }))
        .keys(keys("x "));
    f.run("");
    // The queued name is saved after the failure, while the entry whose write failed leaves
    // nothing behind for person 2.
    EXPECT_EQ(f.main_dates(1, 1), (std::vector<std::string>{"0210"}));
    EXPECT_TRUE(f.main_dates(1, 2).empty());
}

TEST(AttendanceEntry, ASecondFailureInTheErrorHandlerShowsTheNamesStillQueued) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");
    f.choose(1);
    f.h.keys(keys("0210SMITH{Enter}JOHN{Enter}"))
        .keys(platform::Script{}.check([](const platform::Screen&) { shared::write_seam::arm(1, shared::write_seam::Cut::fail); }))
        .keys(keys("1{Enter}"))
        .keys(platform::Script{}.check([](const platform::Screen& s) {
            shared::write_seam::reset();
            EXPECT_NE(s.dump().find("02/10 SMITH, JOHN"), std::string::npos) << s.dump();
            EXPECT_NE(s.dump().find("ERROR NUMBER 61 IN LINE"), std::string::npos) << s.dump();
        }))
        .keys(keys(" "));
    f.run("");
    shared::recover_cut_action(f.h.folder());
    EXPECT_TRUE(f.main_dates(1, 1).empty());
}

// A print command gets its job when the report is complete: the sheets are out before the
// question whether to print them again, and a reprint is a job of its own.
TEST(AttendanceEntry, WithAPrintCommandTheReportIsSentBeforeTheReprintQuestion) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN", "Q");
    {
        // The inner block ends the spool object before krvatt opens the same file. The values are
        // the deviation in percent, the average in tenths of a day (70 is 7.0) and the current
        // interval in half days (28 is 14 days).
        shared::ExceptionSpool spool(f.h.folder(), "", "wor");
        spool.add({"0219", 1, -100, 70, 28, "SMITH", "JOHN", "Q"});
    }
    const auto jobs = f.h.folder() / "jobs";
    // The command appends a JOB line and then the sheets it gets on standard input, so the number
    // of JOB lines is the number of times it was started.
    testing_support::write_file_bytes(f.h.folder() / "print.sh", "echo JOB >> \"$1\"; cat >> \"$1\"\n");
    platform::Settings settings;
    settings.printer_command = "sh \"" + (f.h.folder() / "print.sh").string() + "\" \"" + jobs.string() + "\"";
    platform::Printer printer(f.h.folder(), settings);
    // A session of its own carries the command printer while sharing the fixture's block, console
    // and programs; the run below must use this one.
    shared::Session session(f.h.block(), f.h.console(), settings, f.h.folder(), printer, f.h.session().programs);
    // Reads the file afresh at each call, since it is asked in the middle of the run. Before the
    // first job there is no file, which counts as 0.
    auto job_count = [&] {
        const std::string text = std::filesystem::exists(jobs) ? testing_support::read_file_bytes(jobs) : "";
        std::size_t n = 0;
        for (auto at = text.find("JOB\n"); at != std::string::npos; at = text.find("JOB\n", at + 1)) ++n;
        return n;
    };
    f.choose(3);  // DISPLAY/edit: nothing done, the waiting report is offered at the end
    f.h.keys(keys("{Esc}Y"))
        .keys(expect_text(19, 1, "Restart printing of report? [Y/N]: _"))
        .keys(platform::Script{}.check([&](const platform::Screen&) { EXPECT_EQ(job_count(), 1u); }))
        .keys(keys("Y"))
        .keys(expect_text(19, 1, "Restart printing of report? [Y/N]: _"))
        .keys(platform::Script{}.check([&](const platform::Screen&) { EXPECT_EQ(job_count(), 2u); }))
        .keys(keys("N"));
    shared::run_programs(session, "krvatt");
    EXPECT_TRUE(f.h.console().script_done());
    // Answering N must not send a third, empty job when the program ends.
    EXPECT_EQ(job_count(), 2u);
    EXPECT_NE(testing_support::read_file_bytes(jobs).find(" 02/19: 00001  SMITH, JOHN Q"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(f.h.file("ATTwor.SPL")));
}

TEST(AttendanceEntry, APrinterFaultOnTheExceptionReportIsRetriedOrKeepsTheSpoolOnEsc) {
    for (const bool retry : {true, false}) {
        AttendanceFixture f;
        f.add_person("SMITH", "JOHN", "Q");
        {
            shared::ExceptionSpool spool(f.h.folder(), "", "wor");
            spool.add({"0219", 1, -100, 70, 28, "SMITH", "JOHN", "Q"});
        }
        // A folder under the printer file's name makes opening it fail until the folder is
        // removed.
        std::filesystem::create_directory(f.h.folder() / "LPT1.PRN");  // the printer cannot be opened
        f.choose(3);  // DISPLAY/edit: nothing done, the waiting report is offered at the end
        f.h.keys(keys("{Esc}Y"))
            .keys(expect_text(25, 1, "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING"));
        if (retry) {
            // The folder goes before the key is pressed, so the retry finds the way free and the
            // report runs through to its usual restart question.
            f.h.keys(platform::Script{}.check([&](const platform::Screen&) { std::filesystem::remove(f.h.folder() / "LPT1.PRN"); }))
                .keys(keys("{Enter}"))
                .keys(expect_text(19, 1, "Restart printing of report? [Y/N]: _"))
                .keys(keys("N"));
        } else {
            f.h.keys(keys("{Esc}"));
        }
        f.run("");
        // After a completed report the spool is deleted; after {Esc} it stays, so the exceptions
        // can still be printed later.
        EXPECT_EQ(std::filesystem::exists(f.h.file("ATTwor.SPL")), !retry) << retry;
        if (retry) {
            EXPECT_NE(f.printed().find(" 02/19: 00001  SMITH, JOHN Q"), std::string::npos) << f.printed();
        }
    }
}

// An attendance file that cannot be opened (a folder in its place, as a copy between machines
// may leave) gets the error screen and the way back to KIRV, not an error past the program.
TEST(AttendanceEntry, AnAttendanceFileThatCannotBeOpenedShowsTheErrorScreen) {
    AttendanceFixture f;
    f.add_person("SMITH", "JOHN");
    // The file has to go first, because a folder cannot be created under a name that a file still
    // holds.
    std::filesystem::remove(f.h.file(f.file_of(1, '1')));
    std::filesystem::create_directory(f.h.file(f.file_of(1, '1')));
    f.choose(1);
    // The check comes before any key: the error appears as krvatt starts, ahead of the date
    // prompt, and the space then leaves the screen.
    f.run(platform::Script{}
              .check([](const platform::Screen& s) {
                  EXPECT_NE(s.dump().find("ERROR NUMBER 75 IN LINE"), std::string::npos) << s.dump();
              })
              .type(" "));
}
