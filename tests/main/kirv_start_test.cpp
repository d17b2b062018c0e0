// Whole starts of KIRV on the headless console: the first-time profile, the title and login,
// the date, the return from another program, and the end of the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kirv_scripts.hpp"
#include "data/code_tables.hpp"
#include "programs.hpp"
#include "runner/colours.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"
#include "data/system_file.hpp"
#include "support/cut_points.hpp"
#include "support/harness.hpp"

using platform::Screen;
using platform::Script;
using testing_support::Harness;
using namespace kirv_scripts;
namespace fs = std::filesystem;

namespace {

}  // namespace

// Plays one whole run, from the profile form through the login to EXIT, and looks at the files
// only after the run has ended.
TEST(KirvStart, FirstTimeProfileSavesEveryRecordOfANewInstallation) {
    Harness h;
    // The name has to be there before the run, because a folder without a church ends it at once.
    shared::write_church_name(h.folder(), "FIRST CHURCH OF SPRINGFIELD");
    Script s;
    // This check stands before the Enter that confirms, so it sees the filled form with the
    // default answer Y still waiting.
    kirv_scripts::type_first_profile(s)
        .check([](const Screen& screen) {
            EXPECT_EQ(screen.text_at(1, 31, 14), "CHURCH PROFILE");
            EXPECT_EQ(screen.text_at(3, 21, 27), "FIRST CHURCH OF SPRINGFIELD");
            EXPECT_EQ(screen.text_at(24, 2, 33), "All information correct? [Y/N]: Y");
            EXPECT_EQ(screen.text_at(14, 8, 37), "Flag contribution deviations [Y/N]; Y");
        })
        .key("Enter")                         // all correct
        .type(kirv_scripts::master_password)  // the title's password prompt
        .key("Enter");                        // the date is right
    h.keys(s).keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);

    // Record n is the six bytes from (n - 1) * 6. Longer values run on into the next record:
    // BAPTISM DAY is BAPTIS in 36 and "M DAY " in 37. In record 31, YY52LY, the 5 is the left
    // margin, the 2 the family spacing and the L the phone side. Records 1, 14 and 27 are blank
    // because the end of the run blanks them.
    struct Expect {
        int record;
        std::string bytes;
    } expected[] = {
        {1, "      "},  {5, "     1"},  {6, "     1"},  {7, "     1"},  {8, "     1"},  {9, "01    "},  {10, "  2026"},
        {14, "      "}, {15, "PASTOR"}, {16, "LEDGER"}, {20, "N     "}, {21, "KIRV  "}, {22, "  2026"}, {23, "  2026"},
        {24, "     1"}, {25, "  2026"}, {26, "Y     "}, {27, "      "}, {30, "5.0   "}, {31, "YY52LY"}, {32, "YNNN  "},
        {33, "GIVING"}, {34, "TALENT"}, {35, "      "}, {36, "BAPTIS"}, {37, "M DAY "}, {40, "      "},
    };
    for (const auto& e : expected) EXPECT_EQ(record(h, e.record), e.bytes) << "record " << e.record;
    // The street takes 40 bytes after the 40 of the name: 15 characters and 25 blanks of padding.
    EXPECT_EQ(h.bytes("church.dat").substr(40, 40), "100 MAIN STREET" + std::string(25, ' '));
    EXPECT_EQ(h.bytes("church.dat").substr(80, 20), "SPRINGFIELD OH 45501");
    EXPECT_EQ(h.bytes("attdefn.dat"), "attendance-1   aworattendance-2   bcomattendance-3   cchr");
    const std::string accounts = h.bytes("ACCOUNTS.DAT");
    // An assertion that stops the test, since substr throws when its start lies beyond the end of
    // a shorter file.
    ASSERT_EQ(accounts.size(), 8u * 267);
    EXPECT_EQ(accounts.substr(0, 16), "     8    2    5");
    EXPECT_EQ(accounts.substr(267, 36), "100000CASH REPOSITORIES       6    6");
    // The eighth and last record starts at 7 * 267 = 1869.
    EXPECT_EQ(accounts.substr(7 * 267, 16), "103000OTHER ASSE");
    for (auto name : {"ATTEND.VER", "ACCOUNT.VER", "KIRV1.VER"}) EXPECT_EQ(h.bytes(name), "2026") << name;
}

// Goes through the form twice: the first round meets the refusals, the second shows that Enter
// keeps the value already given.
TEST(KirvStart, FirstTimeFieldRulesAndGoingRoundAgain) {
    Script s;
    s.key("Enter")  // the street address needs 10 characters
        .type("100 MAIN STREET").key("Enter").type("SPRINGFIELD OH 45501").key("Enter")
        .type("0")  // a left margin of 0 is refused
        .type("5").type("2").type("L").type("Y").type("Y").type("BAPTISM DAY").key("Enter").type("TALENT").key("Enter")
        .type("N").type("Y").type("Y").type("Y").type("N").type("N").type("01").type("N")
        .type("0000").type("1")  // the fourth zero is refused
        .type("PASTOR").type("GIVING").type("LEDGER")
        .type("n")  // not correct: round again with the values kept
        .check([](const Screen& screen) {
            EXPECT_EQ(screen.text_at(4, 31, 15), "100 MAIN STREET");  // shown first
            EXPECT_EQ(screen.text_at(21, 25, 6), "______");          // passwords never shown
        });
    // The left margin is one character long, so 7 completes it without an Enter.
    s.keys({"Enter", "Enter"}).type("7");     // street and city kept, a new left margin
    // Eighteen fields follow the left margin, from the family spacing to the third password. One
    // Enter too few or too many would shift all the answers after it.
    for (int i = 0; i < 18; ++i) s.key("Enter");  // the rest kept
    // The y confirms the second round; PASTOR and Enter then answer the title's password and the
    // date.
    s.type("y").type("PASTOR").key("Enter");
    Harness h(std::move(s));
    shared::write_church_name(h.folder(), "FIRST CHURCH OF SPRINGFIELD");
    h.keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    // The refusals are the empty street, the margin 0 and the fourth zero of the year; the
    // question beeps once in each of the two rounds.
    EXPECT_EQ(h.console().beeps(), 3 + 2);  // three refusals and two "All information correct?" beeps
    EXPECT_EQ(record(h, 31), "YY72LY");
    EXPECT_EQ(record(h, 10), "  0001");
    // Enter on the empty-looking password fields kept the passwords of the first round.
    EXPECT_EQ(record(h, 15), "PASTOR");
    EXPECT_EQ(record(h, 16), "LEDGER");
}

// The [Y/N] and [L/R] questions take those letters in either case (stored as capitals), and the
// fiscal month a month 01 to 12; other keys beep and are not taken.
TEST(KirvStart, FirstTimeChoicesTakeTheirLettersAndTheFiscalMonthAMonth) {
    Script s;
    s.type("100 MAIN STREET").key("Enter").type("SPRINGFIELD OH 45501").key("Enter")
        .type("5").type("2")
        .type("x").type("r")           // left or right
        .type("E").type("y")           // print work phone
        .type("1").type("n")           // change the area with the address
        .type("BAPTISM DAY").key("Enter").type("TALENT").key("Enter")
        .type("n")                     // suppress the pledge comparison
        .type("E").type("y")           // flag contribution deviations
        .type("Y").type("Y").type("N").type("N")
        .type("W").type("A").type("2").type("1").type("3").key("Backspace").type("0").type("0").type("9")  // fiscal month
        .type("N")
        .type("2026").type("PASTOR").type("GIVING").type("LEDGER")
        .check([](const Screen& screen) {
            EXPECT_EQ(screen.text_at(14, 8, 37), "Flag contribution deviations [Y/N]; Y");
            EXPECT_EQ(screen.text_at(19, 8, 33), "Month that begins fiscal year: 09");
        })
        .key("Enter").type("PASTOR").key("Enter");
    Harness h(std::move(s));
    shared::write_church_name(h.folder(), "FIRST CHURCH OF SPRINGFIELD");
    h.keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
    // x, E, 1, E, W, A, 2 (no month begins with it), 3 (month 13) and the second 0 beep.
    EXPECT_EQ(h.console().beeps(), 9 + 1);
    EXPECT_EQ(record(h, 31), "YY52RY");
    EXPECT_EQ(record(h, 26), "N     ");
    EXPECT_EQ(record(h, 20), "N     ");
    EXPECT_EQ(record(h, 32), "YNNN  ");
    EXPECT_EQ(record(h, 9), "09    ");
}

TEST(KirvStart, EscInTheFirstTimeFormSavesNothing) {
    Harness h(std::move(Script{}.type("100 MAIN STREET").key("Enter").key("Esc")));
    shared::write_church_name(h.folder(), "FIRST CHURCH OF SPRINGFIELD");
    EXPECT_EQ(h.run(), 0);
    // A saved profile puts KIRV in record 21, so its absence shows that the folder does not count
    // as installed.
    EXPECT_NE(record(h, 21).substr(0, 4), "KIRV");
    // SYSFL.DAT may hold blanks and zero bytes but nothing else. The length 2 is needed because
    // the zero byte would otherwise end the literal.
    EXPECT_EQ(h.bytes("SYSFL.DAT").find_first_not_of(std::string(" \0", 2)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(h.file("ACCOUNTS.DAT")));
}

TEST(KirvStart, AFolderWithoutAChurchIsToldHowToMakeOneAndKeepsNothing) {
    Harness h;
    EXPECT_EQ(h.run(), 1) << "a refusal to start";
    EXPECT_EQ(h.session().closing_message,
              "kirv: this folder holds no church; make one with  kirv-setup FOLDER \"CHURCH NAME\"  and start kirv in FOLDER");
    EXPECT_TRUE(std::filesystem::is_empty(h.folder()));

    Harness only_church;  // church.dat alone: a new installation, whose Esc leaves church.dat as it was
    shared::write_church_name(only_church.folder(), "FIRST CHURCH OF SPRINGFIELD");
    const std::string name = only_church.bytes("church.dat");
    only_church.keys(Script{}.key("Esc"));
    EXPECT_EQ(only_church.run(), 0);
    EXPECT_EQ(only_church.bytes("church.dat").substr(0, 40), name.substr(0, 40));
    EXPECT_EQ(only_church.session().closing_message, "");
}

// A person file without SYSFL.DAT is not taken for a new installation: the run returns 1 and
// creates no system file beside it.
TEST(KirvStart, PersonsWithoutASystemFileAreNeverRunOver) {
    Harness h;
    testing_support::write_file_bytes(h.file("MASFL.DAT"), std::string(690, 'X'));
    EXPECT_EQ(h.run(), 1) << "a refusal to start";
    EXPECT_FALSE(std::filesystem::exists(h.file("SYSFL.DAT")));
    EXPECT_NE(h.session().closing_message.find("SYSFL.DAT is missing or damaged"), std::string::npos);
}

TEST(KirvStart, LoginWritesTheLevelAndTheDateAndTheEndOfTheRunBlanksThem) {
    Harness h;
    kirv_scripts::install(h.folder());
    h.keys(Script{}
               .check([](const Screen& screen) {
                   EXPECT_EQ(screen.text_at(13, 19, 20), "Kirvanta  (Ver. 5.0)");
                   // 31 is 1 * 16 + 15, bright white on blue.
                   EXPECT_EQ(screen.at(13, 19).attr, 31);
                   EXPECT_EQ(screen.text_at(22, 2, 22), "Enter password: ______");
               })
               .type("PASTOR")
               .check([&](const Screen& screen) {
                   // PASTOR fills the six places, so the level is written without an Enter and
                   // before the date is answered.
                   EXPECT_EQ(record(h, 14), "1     ");
                   EXPECT_EQ(screen.text_at(22, 1, 33), "Current date: 12/22/26 ? [Y/N]: Y");
                   // The prompt is 33 characters long from column 1, so the cursor stands on the
                   // default Y.
                   EXPECT_EQ(screen.cursor_col(), 33);
               })
               .key("Enter"))
        .keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.block().today, "122226");
    EXPECT_EQ(h.block().current_year, "2026");
    // The date, the access level and the menu position do not outlive the run.
    for (int r : {1, 14, 27}) EXPECT_EQ(record(h, r), "      ") << r;
    EXPECT_EQ(h.screen().at(1, 1).attr, 7);  // white on black
}

TEST(KirvStart, PasswordsAreComparedExactly) {
    struct Case {
        std::string typed;
        std::string record_14;  // while the date is asked
    } cases[] = {
        {"GIVING", "3     "},
        {"LEDGER", "4     "},
    };
    for (const auto& c : cases) {
        Harness h;
        kirv_scripts::install(h.folder());
        // Record 14 has to be read from inside the script, between password and date, because it
        // is blank again once the run ends.
        h.keys(Script{}.type(c.typed).check([&](const Screen&) { EXPECT_EQ(record(h, 14), c.record_14) << c.typed; })
                   .key("Enter"))
            .keys(kirv_scripts::exit_kirv());
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(h.block().current_year, "2026");
    }
}

// The five failures are pastor, the empty Enter, WRONG, NOPE and abc. The Enter after ab is only
// refused as too short, so the entry goes on and c makes it abc.
TEST(KirvStart, FiveWrongPasswordsShowTheCapsLockMessage) {
    Harness h;
    kirv_scripts::install(h.folder());
    Script s;
    s.type("pastor");                               // lower case is wrong
    s.key("Enter");                                 // empty is wrong
    s.type("WRONG").key("Enter").type("NOPE").key("Enter").type("ab").key("Enter").type("c").key("Enter");
    s.check([](const Screen& screen) {
        EXPECT_EQ(screen.text_at(24, 12, 55), "-- CAPS LOCK key may be off ...  [ENTER] to continue --");
        EXPECT_EQ(platform::foreground_of(screen.at(24, 45).attr), shared::ColourTable::installed_default()(1, 3));
    });
    s.type("x");
    h.keys(s);
    EXPECT_EQ(h.run(), 1) << "the login refused";
    EXPECT_EQ(record(h, 14), "      ");
    // The empty Enter counts as a wrong password but does not beep.
    EXPECT_EQ(h.console().beeps(), 2);  // Enter after "ab", and the fifth failure
}

// Leaving by Esc returns 0, unlike the 1 after five wrong passwords, and no date stays in record
// 1.
TEST(KirvStart, EscAtThePasswordOrTheDateEndsTheRun) {
    for (auto script : {Script{}.key("Esc"), Script{}.type("PASTOR").key("Esc")}) {
        Harness h(script);
        kirv_scripts::install(h.folder());
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(record(h, 1), "      ");
    }
}

TEST(KirvStart, DateEntryRefusesImpossibleDates) {
    Harness h;
    kirv_scripts::install(h.folder());
    // Must follow install, which writes 2026 into this record. The leading blanks keep the year at
    // the right end of the six bytes.
    set_record(h, 10, "  1990");  // not a leap year: February has 28 days
    // The day is judged as soon as its second digit comes, before any year is typed, so February's
    // length comes from record 10. The four beeps are the 3 of 13, the 0 of 30, the 9 of 29 and
    // the letter a. Each Backspace takes away the digit left standing before the refused one.
    h.keys(Script{}
               .type("PASTOR")
               .type("n")
               .key("Backspace")     // nothing typed yet: ignored
               .type("13")           // month 13: the 3 is refused
               .check([](const Screen& screen) { EXPECT_EQ(screen.text_at(22, 1, 28), "Enter current date: 1_/__/__"); })
               .key("Backspace")
               .type("02")
               .type("30")           // 30 February: the 0 is refused
               .key("Backspace")
               .type("29")           // 29 February of 1990 is refused too
               .type("8")
               .type("a")            // not a digit
               .type("90")
               .check([](const Screen& screen) { EXPECT_EQ(screen.text_at(22, 1, 24), "Current date: 02/28/90 ?"); })
               .key("Enter"))
        .keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.console().beeps(), 4);
    EXPECT_EQ(h.block().today, "022890");
    // month_days has two characters for each month, so February starts at offset 2.
    EXPECT_EQ(h.block().month_days.substr(2, 2), "28");
}

// In the first case 0, 2 and 3 are taken and 0 is refused; Backspace drops the 3 and 2992
// completes 022992. In the third, 93 is no leap year for 29 February, so the 3 is refused and 2
// makes it 92. The second case ends in 26 yet February keeps 29 days, because month_days follows
// the 1992 of record 10.
TEST(KirvStart, DateEntryDayRulesAndLeapYears) {
    struct Case {
        std::string year;       // membership year, record 10
        Script keys;            // typed after "N"
        std::string today;      // the date taken
        int beeps;
        std::string february;   // month_days characters 3 and 4 afterwards
    } cases[] = {
        {"1992", Script{}.type("0230").key("Backspace").type("2992"), "022992", 1, "29"},  // 30 February
        {"1992", Script{}.type("0100126"), "010126", 1, "29"},  // day 00 refused on the second 0
        {"1992", Script{}.type("0229932"), "022992", 1, "29"},  // 29 February of a year not divisible by 4
        {"1990", Script{}.type("123190"), "123190", 0, "28"},
    };
    for (const auto& c : cases) {
        Harness h;
        kirv_scripts::install(h.folder());
        set_record(h, 10, "  " + c.year);
        // The added Enter accepts the date that is shown again after its last digit.
        h.keys(Script{}.type("PASTOR").type("N")).keys(c.keys).keys(Script{}.key("Enter")).keys(kirv_scripts::exit_kirv());
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(h.block().today, c.today);
        EXPECT_EQ(h.console().beeps(), c.beeps) << c.today;
        EXPECT_EQ(h.block().month_days.substr(2, 2), c.february) << c.today;
    }
}

TEST(KirvStart, AReturnFromAnotherProgramSkipsTitlePasswordAndDate) {
    Harness h(kirv_scripts::exit_kirv());  // no title, password or date
    kirv_scripts::install(h.folder());
    // Level and date are put where a login would have left them, as this run asks for neither.
    set_record(h, 14, "1");
    set_record(h, 1, "070426");
    h.block().key_enter = 13;
    h.block().return_program = "KIRV";
    // The first key is already the Esc for the master menu; a password prompt would take it and
    // end the run there.
    EXPECT_EQ(h.run("SORT"), 0);
    // The date comes from record 1.
    EXPECT_EQ(h.block().today, "070426");
    EXPECT_EQ(h.block().counter_5, 1);
}

// A disk that cannot take the files at the checkpoint of a return to the menu (a sync fails, as
// when it is full) is told as a warning: every save is made, the journal keeps them, the run goes on.
TEST(KirvStart, ACheckpointWhoseSyncsFailIsAWarningAndTheRunGoesOn) {
    Harness h;
    kirv_scripts::install(h.folder());
    {
        auto visits = shared::open_record_file(h.folder(), "MVIS.DAT", 101);
        shared::JournaledAction action(h.folder(), "the visits of person 1");
        action.extends(visits);
        visits.write(1, "A VISIT");
        action.commit();
    }
    shared::write_seam::fail_syncs(true);
    h.keys(Script{}
               .check([](const Screen& s) {
                   EXPECT_EQ(s.text_at(24, 2, 68), "Saved, but not yet all on the disk (error 61): make room on the disk");
                   EXPECT_EQ(s.text_at(25, 2, 19), "[ENTER] to continue");
               })
               .key("Enter")
               .check([](const Screen& s) {
                   EXPECT_NE(s.row_text(2).find("MEMBERSHIP"), std::string::npos) << s.dump();
                   shared::write_seam::fail_syncs(false);  // room again
               })
               .append(exit_kirv()));
    const int status = returning(h, "11");
    shared::write_seam::fail_syncs(false);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(h.console().script_done());
    EXPECT_EQ(h.bytes("MVIS.DAT").substr(0, 7), "A VISIT");
    EXPECT_FALSE(shared::journal_holds_actions(h.folder()));  // the run's end put them on the disk
}

// A swap list of noise (a damaged disk) is no action's name: the start tells the retrieval undone.
TEST(KirvStart, ASwapListOfNoiseIsToldAsTheRetrievalItCanOnlyBe) {
    Harness h;
    kirv_scripts::install(h.folder());
    std::filesystem::create_directory(h.folder() / "RETRIEVE.OLD");
    std::string noise = "\x01\xFE\x1B[2J" + std::string(30, '\x7F') + "\n1\t\x02\x03\tMASFL.DAT\n";
    testing_support::write_file_bytes(h.folder() / "RETRIEVE.OLD" / "SWAP.LST", noise);
    const std::string sys = h.bytes("SYSFL.DAT");
    h.keys(Script{}
               .check([](const Screen& s) {
                   EXPECT_EQ(s.text_at(24, 2, 69), "Retrieval of archived data: cut short when kirv last ran, and undone.");
               })
               .key("Enter")
               .key("Esc"));
    EXPECT_EQ(h.run(), 0);
    EXPECT_FALSE(std::filesystem::exists(h.folder() / "RETRIEVE.OLD"));
    EXPECT_EQ(h.bytes("SYSFL.DAT").substr(36, 200), sys.substr(36, 200));
}

// The level in record 14 counts only on a return from another program; a fresh start asks for the
// password all the same.
TEST(KirvStart, AFreshStartLogsInWhateverRecord14Holds) {
    Harness h(std::move(Script{}.type("PASTOR").key("Enter")));
    h.keys(kirv_scripts::exit_kirv());
    kirv_scripts::install(h.folder());
    set_record(h, 14, "1");  // left from a run that was switched off
    EXPECT_EQ(h.run(), 0);
    // Keys left over would mean that the password or the date had not been asked.
    EXPECT_TRUE(h.console().script_done());
}

TEST(KirvStart, ColourTableFromTheInstallationOrTheBuiltInDefault) {
    {
        Harness h(std::move(Script{}.key("Esc")));
        kirv_scripts::install(h.folder());
        // With the file gone, the run has to fall back on the built-in table.
        std::filesystem::remove(h.file("lcolor.dat"));
        h.run();
        EXPECT_EQ(h.block().colours, shared::ColourTable::installed_default());
    }
    {
        // Esc at the password is enough here, since the colours are loaded before the login.
        Harness h(std::move(Script{}.key("Esc")));
        kirv_scripts::install(h.folder());
        auto table = shared::ColourTable::installed_default();
        table.set(1, 1, 14);
        table.set(1, 2, 1);
        table.set(5, 6, 13);
        shared::save_colour_table(h.folder(), table);
        EXPECT_EQ(h.bytes("lcolor.dat").size(), 100u);
        // A row takes 20 bytes and a value two, so row 5, value 6 lies at 4 * 20 + 5 * 2 = 90.
        EXPECT_EQ(h.bytes("lcolor.dat")[4 * 20 + 10], 13);
        h.run();
        EXPECT_EQ(h.block().colours, table);
        // Foreground 14 from (1, 1) on background 1 from (1, 2) gives 14 + 1 * 16 = 30.
        EXPECT_EQ(h.block().colours.on(1, 1, 2), 30);
    }
}

TEST(KirvStart, AnActionCutShortIsCompletedFirstAndTheUserIsToldWhich) {
    Harness h;
    install(h.folder());
    // A save killed once its record was on the disk, before its write of the membership year.
    ASSERT_TRUE(testing_support::killed_at_change(2, [&] {
        shared::SystemFile sys = shared::open_system_file(h.folder());
        shared::JournaledAction action(h.folder(), "Saving a new person");
        action.overwrites(sys.file(), 10, 1);
        sys.write_right(10, "1999");
        action.commit();
    }));
    EXPECT_EQ(record(h, 10), "  2026");
    // And a SORT of an earlier version cut between its two envelope renames.
    testing_support::write_file_bytes(h.folder() / "ENVNY.SRT", "sorted partner");
    h.keys(Script{}
               .check([](const Screen& s) {
                   EXPECT_EQ(s.text_at(24, 2, 65), "Saving a new person: cut short when kirv last ran, and completed.");
                   EXPECT_EQ(s.text_at(25, 2, 19), "[ENTER] to continue");
               })
               .key("Enter")
               .type(master_password)
               .key("Enter"))
        .keys(exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(record(h, 10), "  1999");
    EXPECT_FALSE(shared::journal_holds_actions(h.folder()));
    EXPECT_EQ(h.bytes("ENVNY.NDX"), "sorted partner");
}

// The first start after the upgrade finds the undo journal that the kirv before it left when a
// save was killed: the save is undone (the old bytes go back, the files are cut to their old
// sizes), the user is told in the same line as then, and the journal goes. One cut short while
// it was written holds no action: it goes unread.
TEST(KirvStart, AnUndoJournalOfTheEarlierVersionIsRolledBackAtTheFirstStart) {
    const fs::path fixture = KIRV_UNDO_JOURNAL_DIR;
    const auto before = testing_support::files_of(fixture / "before");
    const auto cut = testing_support::files_of(fixture / "cut");
    ASSERT_EQ(cut.at(shared::journal_file_name).substr(0, 8), "KIRVJNL1");
    {
        Harness h;
        testing_support::lay_out(h.folder(), cut);
        h.keys(Script{}
                   .check([](const Screen& s) {
                       EXPECT_EQ(s.text_at(24, 2, 62), "Saving a new person: cut short when kirv last ran, and undone.");
                   })
                   .key("Enter")
                   .type(master_password)
                   .key("Enter"))
            .keys(exit_kirv());
        EXPECT_EQ(h.run(), 0);
        EXPECT_FALSE(fs::exists(h.folder() / shared::journal_file_name));
        auto now = testing_support::files_of(h.folder());
        for (int r : {1, 14, 27}) EXPECT_EQ(record(h, r), std::string(6, ' '));  // the run's own records, cleared at its end
        now["SYSFL.DAT"] = before.at("SYSFL.DAT");
        EXPECT_EQ(now, before);
        EXPECT_EQ(record(h, 3), "     2");
    }
    {
        Harness h;
        auto half = cut;
        half[shared::journal_file_name].resize(half[shared::journal_file_name].size() / 2);
        testing_support::lay_out(h.folder(), half);
        h.keys(Script{}.type(master_password).key("Enter")).keys(exit_kirv());
        EXPECT_EQ(h.run(), 0);
        EXPECT_FALSE(fs::exists(h.folder() / shared::journal_file_name));
        EXPECT_EQ(h.bytes("MASFL.DAT"), cut.at("MASFL.DAT"));
    }
}

TEST(KirvStart, CountersThatCannotBeTrustedAndAShortPersonFileStopTheRun) {
    struct Case {
        int record;
        const char* text;
        bool persons;     // MAS.NDX holds a person
        const char* said;  // in the closing line; empty: the run starts
    } cases[] = {
        {3, "    ab", false, "SYSFL.DAT record 3 (the number of persons) holds \"ab\", not a number"},
        {4, "  -2  ", false, "SYSFL.DAT record 4 (the number of envelope entries) is negative"},
        {3, "      ", true, "SYSFL.DAT record 3 (the number of persons) is blank while MAS.NDX holds persons"},
        {3, "     0", true, "SYSFL.DAT record 3 (the number of persons) is 0 while MAS.NDX holds persons"},
        {5, "      ", true, "SYSFL.DAT record 5 (the next free person slot) is blank while MAS.NDX holds persons"},
        {7, "   1x ", false, "SYSFL.DAT record 7 (the next free SVIS.DAT record) holds \"1x\", not a number"},
        {3, "     1", true, "the person file MASFL.DAT is missing (MAS.NDX places persons up to record 2)"},
        {3, "     2", true, "the master index MAS.NDX holds 1 entries while SYSFL.DAT counts 2 persons"},
        {3, "      ", false, ""},  // a new installation
    };
    for (const auto& c : cases) {
        Harness h;
        install(h.folder());
        if (c.persons) {
            testing_support::write_file_bytes(h.file("MAS.NDX"), std::string("\x01\0\x01\0\0\0\0\0" "1", 9));
            shared::open_system_file(h.folder()).write_right(3, "1");
        }
        shared::open_system_file(h.folder()).write_left(c.record, c.text);
        if (*c.said) {
            h.keys(Script{}.type(master_password).key("Enter"));
            EXPECT_EQ(h.run(), 1) << "a refusal to start: " << c.said;
            EXPECT_NE(h.session().closing_message.find(c.said), std::string::npos) << h.session().closing_message;
            EXPECT_NE(h.session().closing_message.find("restore"), std::string::npos);
            EXPECT_EQ(record(h, c.record), c.text);
        } else {
            h.keys(Script{}.type(master_password).key("Enter")).keys(exit_kirv());
            EXPECT_EQ(h.run(), 0);
            EXPECT_TRUE(h.session().closing_message.empty()) << h.session().closing_message;
        }
    }
}

TEST(KirvStart, FilesItOnlyReadsMayBeReadOnly) {
    Harness h;
    kirv_scripts::install(h.folder());
    shared::save_colour_table(h.folder(), shared::ColourTable::installed_default());
    {
        shared::CodeFile codes = shared::open_code_file(h.folder());
        codes.initialise_if_new();
        codes.write_counts(" 3 0 0 0 0 0 0 0 0 0 0");
    }
    const char* read_only[] = {"LCOLOR.DAT", "MAINTFL.DAT", "attdefn.dat", "church.dat"};
    // The run needs a process of its own, since giving up root cannot be taken back and would
    // affect the tests that follow. The child answers through its exit status, because a failed
    // EXPECT in it would not reach the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root may write anything: the run is then made as another user, who owns the files.
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0) {
            // The order matters: once setuid has succeeded, the process may no longer give files
            // away or change its group.
            for (const auto& f : std::filesystem::recursive_directory_iterator(h.folder()))
                if (::chown(f.path().c_str(), nobody, nobody) != 0) ::_exit(3);
            if (::chown(h.folder().c_str(), nobody, nobody) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(3);
        }
        // Comes after the change of user, which works because the child now owns the files.
        for (const char* name : read_only)
            if (::chmod(h.file(name).c_str(), 0444) != 0) ::_exit(4);
        h.keys(Script{}.type(kirv_scripts::master_password).key("Enter")).keys(exit_kirv());
        const int status = h.run();
        // Shows that the counts written above were read from the read-only code file, not merely
        // that the start went on without them.
        const bool counts_read = h.block().code_counts.starts_with(" 3");
        ::_exit(status == 0 && h.console().script_done() && counts_read ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only for a child that ended by exiting, not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the start stopped at a read-only file (3, 4: the set-up failed)";
    for (const char* name : read_only) {
        struct stat st {};
        ASSERT_EQ(::stat(h.file(name).c_str(), &st), 0);
        // The mask drops the file type bits. An unchanged 0444 shows that the run did not get its
        // way by changing the mode.
        EXPECT_EQ(st.st_mode & 0777, 0444u) << name;
    }
}

// Fifteen strings stand for thirteen names: KRVINP and kirv repeat two in the other case, which
// must make no difference.
TEST(ProgramTable, TheThirteenNamesOfTheSuiteWhetherBuiltOrNot) {
    for (const char* name : {"KIRV", "krvinp", "krvedi", "krvved", "krvmnt", "krvatt", "krvarchm", "krvretm", "krvhlp",
                             "krvlst", "krvlst2", "krvlst3", "SORT", "KRVINP", "kirv"})
        EXPECT_TRUE(is_suite_program_name(name)) << name;
    // The whole name has to match: a bare krv, a name with an extra 2 and the empty string all
    // fail.
    for (const char* name : {"krvcon", "memrep", "krv", "krvinp2", ""}) EXPECT_FALSE(is_suite_program_name(name)) << name;
    // This table may be shorter than the thirteen names, but each entry needs a known name and a
    // main function to call.
    for (const auto& p : suite_programs()) {
        EXPECT_TRUE(is_suite_program_name(p.name)) << p.name;
        EXPECT_NE(p.main, nullptr) << p.name;  // only the programs this build holds
    }
}
