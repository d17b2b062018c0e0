// The master menu and its dispatch, and the way back into it from a job program.
#include <gtest/gtest.h>

#include "kirv_scripts.hpp"
#include "data/system_file.hpp"
#include "support/harness.hpp"

using platform::Screen;
using platform::Script;
using testing_support::Harness;
using namespace kirv_scripts;

namespace {

// An installed church, logged in with the master password and the date taken.
void logged_in(Harness& h) {
    // The keys are only queued here and are taken when the test calls run(), so a test can still
    // change the church's files after this call.
    kirv_scripts::install(h.folder());
    h.keys(Script{}.type(kirv_scripts::master_password).key("Enter"));
}

// The file holds three slots of 19 bytes (name 15, identifier 1, file code 3), so 57 blanks are
// three slots without a kind. Call it after the installation, which brings three default kinds.
void no_attendance_kinds(Harness& h) { testing_support::write_file_bytes(h.file("attdefn.dat"), std::string(57, ' ')); }

}  // namespace

TEST(MasterMenu, TheScreenAndTheMembershipList) {
    Harness h;
    logged_in(h);
    h.keys(Script{}.check([](const Screen& s) {
        EXPECT_EQ(s.at(1, 1).ch, 0xDA);
        EXPECT_EQ(s.at(1, 80).ch, 0xBF);
        EXPECT_EQ(s.at(1, 1).attr, 11);  // scheme 1 role 4 as a whole attribute
        EXPECT_EQ(s.text_at(2, 2, 78),
                  "  MEMBERSHIP    ATTENDANCE    CONTRIBUTIONS    ACCOUNTING      EXIT           ");
        EXPECT_TRUE(highlighted(s, 2, 3));
        EXPECT_EQ(s.at(2, 20).attr, 30);
        EXPECT_EQ(s.at(20, 70).ch, 0xB0);
        EXPECT_EQ(s.at(20, 70).attr, 15);
        EXPECT_EQ(s.text_at(25, 4, 17), " to choose module");
        EXPECT_EQ(s.text_at(25, 26, 8), "Kirvanta");
        EXPECT_EQ(s.at(25, 26).attr, 14);
        EXPECT_EQ(s.text_at(25, 66, 14), " for selection");
        // the list: frame from column 2 to 37, rows 4 to 11, with its shadow
        EXPECT_EQ(s.at(4, 2).ch, 0xC9);
        EXPECT_EQ(s.at(11, 37).ch, 0xBC);
        // Item n stands on row 4 + n, inside the frame's rows 4 and 11: item 1 on row 5, item 6 on
        // row 10. The tests below find items by this rule.
        EXPECT_EQ(s.text_at(5, 4, 31), " ENTER personal info           ");
        EXPECT_TRUE(highlighted(s, 5, 4));
        EXPECT_EQ(s.text_at(10, 4, 19), " Special Functions ");
        EXPECT_EQ(s.at(10, 4).attr, 30);
        EXPECT_EQ(s.at(6, 38).attr, 7);
        EXPECT_EQ(s.at(12, 3).attr, 7);
    }));
    h.keys(exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
    EXPECT_TRUE(h.session().images.empty());  // no scratch image is left
}

TEST(MasterMenu, ArrowsPassOverAttendanceWithoutKinds) {
    Harness h;
    logged_in(h);
    no_attendance_kinds(h);
    h.keys(Script{}
               .key("Right")
               .check([](const Screen& s) {
                   // MEMBERSHIP, ATTENDANCE, CONTRIBUTIONS and EXIT start in columns 3, 17, 31 and
                   // 64. Right from column 3 lands on 31, not 17, as no kind is defined. Below,
                   // Left from MEMBERSHIP wraps round to EXIT, and Right from EXIT wraps back.
                   EXPECT_TRUE(highlighted(s, 2, 31));
                   EXPECT_EQ(s.text_at(2, 31, 15), " CONTRIBUTIONS ");
               })
               .key("Left")
               .check([](const Screen& s) { EXPECT_TRUE(highlighted(s, 2, 3)); })
               .key("Left")
               .check([](const Screen& s) {
                   EXPECT_TRUE(highlighted(s, 2, 64));
                   EXPECT_EQ(s.text_at(25, 34, 7), "[ENTER]");
                   EXPECT_EQ(s.text_at(25, 42, 7), "to exit");
               })
               .key("Esc")  // Esc in EXIT keeps EXIT
               .check([](const Screen& s) { EXPECT_TRUE(highlighted(s, 2, 64)); })
               .key("Right")
               .check([](const Screen& s) { EXPECT_TRUE(highlighted(s, 2, 3)); }));
    h.keys(exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
}

TEST(MasterMenu, ItemsThatNeedPersonsAreDeniedWhileThereAreNone) {
    Harness h;
    logged_in(h);
    h.stub_programs({"krvinp"});
    h.keys(Script{}
               .key("Down")
               .key("Enter")
               .check([](const Screen& s) {
                   EXPECT_EQ(s.text_at(13, 8, 19), "** Access Denied **");
                   EXPECT_TRUE(platform::blinks(s.at(13, 8).attr));
                   EXPECT_FALSE(platform::blinks(s.at(13, 11).attr));
                   EXPECT_TRUE(highlighted(s, 6, 4));  // the same item
               })
               .type("5")
               .check([](const Screen& s) { EXPECT_EQ(s.text_at(13, 8, 19), "** Access Denied **"); })
               .key("Up")
               .key("Up")
               .key("Up")
               .key("Up")  // item 1
               .key("Enter"));
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.session().current_program, "krvinp");  // entering persons needs none on file
    // Record 27 keeps the place in the menu as digits in six characters, module first, then item:
    // 11 is MEMBERSHIP item 1. The refused 5 had still moved the highlight to item 5, so it took
    // four Ups to reach item 1.
    EXPECT_EQ(record(h, 27), "11    ");
}

TEST(MasterMenu, TheMessageOfARefusedChoiceGoesWithTheNextKey) {
    // Each refusal shows its message at (row, col); the key after it (after the acknowledgement
    // of the CAPS LOCK line) gives the menu background back there.
    struct Case {
        const char* refusal;
        Script keys;
        int row, col;
        std::string message;
    } cases[] = {
        {"no persons on file", std::move(Script{}.key("Down").key("Enter")), 13, 8, "** Access Denied **"},
        {"Esc at the password", std::move(Script{}.keys({"Right", "Right", "Enter", "Esc"})), 12, 31, "Password: "},
        {"five wrong passwords", std::move(Script{}.keys({"Right", "Right", "Enter"}).type("WRONG").key("Enter")
                                              .type("WRONG").key("Enter").type("WRONG").key("Enter")
                                              .type("WRONG").key("Enter").type("WRONG").key("Enter").key("Enter")),
         24, 12, "-- CAPS LOCK key may be off ... "},
    };
    // WRONG has five letters for a field of six, so each try needs its Enter; the last Enter of
    // the third case answers the CAPS LOCK line.
    for (auto& c : cases) {
        Harness h;
        logged_in(h);
        // The menu background is the character 0xB0 with attribute 15, as the first test finds it
        // at row 20, column 70. The string is as long as the message, so a leftover at either end
        // would show.
        const std::string shade(c.message.size(), '\xB0');
        h.keys(c.keys)
            .keys(Script{}.check([&](const Screen& s) {
                EXPECT_EQ(s.text_at(c.row, c.col, static_cast<int>(c.message.size())), c.message) << c.refusal;
            }))
            .keys(Script{}.key("Down").check([&](const Screen& s) {
                EXPECT_EQ(s.text_at(c.row, c.col, static_cast<int>(c.message.size())), shade) << c.refusal;
                EXPECT_EQ(s.at(c.row, c.col).attr, 15) << c.refusal;
            }));
        h.keys(exit_kirv());
        EXPECT_EQ(h.run(), 0) << c.refusal;
        EXPECT_TRUE(h.console().script_done()) << c.refusal;
    }
}

TEST(MasterMenu, ContributionsAndMembershipAskForTheirPasswords) {
    Harness h;
    logged_in(h);
    // With the default kinds Right stops at ATTENDANCE too, so CONTRIBUTIONS takes two. Each
    // password typed here has six letters and fills its field, so no Enter follows it; after
    // PASTOR is refused the field takes GIVING from the start.
    h.keys(Script{}
               .keys({"Right", "Right", "Enter"})
               .check([](const Screen& s) { EXPECT_EQ(s.text_at(12, 31, 16), "Password: ______"); })
               .type("PASTOR")  // the master password does not open CONTRIBUTIONS
               .type("GIVING")
               .check([&](const Screen& s) {
                   // Read while the run is still going on: the record changes as soon as a
                   // password is accepted, to 3 for GIVING and to 1 for PASTOR below. After
                   // GIVING, Special Functions asks for a password, which it does not do straight
                   // after the master login.
                   EXPECT_EQ(record(h, 14), "3     ");
                   EXPECT_EQ(s.text_at(19, 15, 30), "No envelope numbers entered...");
                   EXPECT_EQ(s.text_at(19, 46, 8), " [ENTER]");
               })
               .type("x")
               .key("Enter")
               .keys({"Left", "Left"})
               .type("6")  // Special Functions, as the master-password user again
               .check([](const Screen& s) { EXPECT_EQ(s.text_at(13, 3, 16), "Password: ______"); })
               .type("PASTOR")
               .check([&](const Screen& s) {
                   EXPECT_EQ(record(h, 14), "1     ");
                   EXPECT_EQ(s.text_at(9, 20, 19), " Special functions ");
               })
               .key("Esc"));
    h.keys(exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
}

TEST(MasterMenu, DigitsChooseAtOnce) {
    Harness h;
    logged_in(h);
    set_record(h, 3, "     5");
    h.stub_programs({"krvved"});
    // The list has six items, so 7 must be passed over; 3 starts its program without an Enter.
    h.keys(Script{}.type("7").type("3"));
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.session().current_program, "krvved");
    EXPECT_EQ(record(h, 27), "13    ");
    EXPECT_EQ(h.block().attendance_type_count, 3);
    // The menu's image stays in the session when a job program is started, while the first test
    // finds no image left after leaving by EXIT.
    EXPECT_TRUE(h.session().images.count("menu.bin"));
}

// The contributions and accounting programs are not part of this installation: each of their
// items, once its password is given, says so on the bottom row and the menu stays; the next key
// brings the hint row back.
TEST(MasterMenu, ContributionsAndAccountingSayTheyAreNotInstalledAndTheMenuStays) {
    struct Case {
        // Pressed twice from MEMBERSHIP: Right goes by ATTENDANCE to CONTRIBUTIONS, Left wraps to
        // EXIT and goes on to ACCOUNTING.
        const char* module_keys;
        const char* password;
        int items;
        const char* message;
    } cases[] = {
        {"Right", "GIVING", 5, "Contributions are not part of this installation"},
        {"Left", "LEDGER", 6, "Accounting is not part of this installation"},
    };
    for (const Case& c : cases) {
        for (int item = 1; item <= c.items; ++item) {
            Harness h;
            logged_in(h);
            // With no envelope count, contributions item 1 stops at the line about missing
            // envelope numbers instead of the message looked for here.
            set_record(h, 4, "     3");  // envelopes on file
            const std::string where = std::string(c.message) + ", item " + std::to_string(item);
            Script s;
            s.key(c.module_keys).key(c.module_keys).type(std::to_string(item)).type(c.password);
            s.check([&](const Screen& screen) {
                const std::string message(c.message);
                // Centres the message on 80 columns counted from 1. The contributions text has 47
                // characters: (80 - 47) / 2 is 16 in whole numbers, plus 1 gives column 17.
                const int col = (80 - static_cast<int>(message.size())) / 2 + 1;
                EXPECT_EQ(screen.text_at(25, col, static_cast<int>(message.size())), message) << where;
                EXPECT_EQ(screen.text_at(2, 2, 13), "  MEMBERSHIP ") << where;
            });
            s.key("Down").check([&](const Screen& screen) {
                EXPECT_EQ(screen.text_at(25, 26, 8), "Kirvanta") << where;
            });
            h.keys(s).keys(exit_kirv());
            EXPECT_EQ(h.run(), 0) << where;
            EXPECT_TRUE(h.console().script_done()) << where;
            EXPECT_EQ(h.session().closing_message, "") << where;
            EXPECT_EQ(h.console().beeps(), 1) << where;
        }
    }
}

TEST(MasterMenu, AReturnOpensTheRememberedModuleAndItem) {
    struct Case {
        // In the form of record 27: module digit, then item digit. In 23 the item is 3, on row 4 +
        // 3 = 7; in 19 the 9 is past the six items and is brought down to 6, on row 10.
        std::string position;
        int row, col;  // the module name on the bar
        int item_row, item_col;
    } cases[] = {
        {"23", 2, 17, 7, 18},  // ATTENDANCE, item 3
        {"19", 2, 3, 10, 4},   // an item past the list: the last one
        {"", 2, 3, 5, 4},      // blank: MEMBERSHIP item 1
    };
    for (const auto& c : cases) {
        Harness h;
        // No password keys are queued: a return from a job program comes straight to the menu, so
        // the first check already sees it.
        kirv_scripts::install(h.folder());
        set_record(h, 3, "     5");
        h.keys(Script{}.check([&](const Screen& s) {
            EXPECT_TRUE(highlighted(s, c.row, c.col)) << c.position;
            EXPECT_TRUE(highlighted(s, c.item_row, c.item_col)) << c.position;
        }));
        h.keys(exit_kirv());
        EXPECT_EQ(returning(h, c.position), 0);
        EXPECT_TRUE(h.console().script_done()) << c.position;
    }
}

TEST(MasterMenu, AttendanceRememberedWithoutKindsOpensMembership) {
    Harness h;
    kirv_scripts::install(h.folder());
    no_attendance_kinds(h);
    // Row 5 is item 1: the remembered item 3 belonged to ATTENDANCE and is not carried over to
    // MEMBERSHIP.
    h.keys(Script{}.check([](const Screen& s) { EXPECT_TRUE(highlighted(s, 5, 4)); }));
    h.keys(exit_kirv());
    EXPECT_EQ(returning(h, "23"), 0);
}
