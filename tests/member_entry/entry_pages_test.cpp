// Member entry, the pages: what the form shows, how the fields take their values, the kept
// values of a family, going back, the early ends, and the ways out.
#include <gtest/gtest.h>

#include "entry_fixture.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"

using entry_fixture::EntryFixture;
using entry_fixture::family;
using entry_fixture::keys;
using entry_fixture::Person;
using entry_fixture::page_one_start;
using entry_fixture::skip;
using entry_fixture::whole_person;
using platform::Screen;
using shared::get;
namespace p1 = shared::page1;
namespace p2 = shared::page2;

namespace {

constexpr platform::Attribute blink = 0x80;

// The check follows an empty key list, so it sees the form before the first key is taken. It runs
// inside f.run, while f is still alive, which is what lets it capture f by reference and read the
// block's own colours.
TEST(EntryPageOne, TheEmptyFormWithTheNextRecordNumber) {
    EntryFixture f;
    f.h.keys(keys("").check([&](const Screen& s) {
        EXPECT_EQ(s.text_at(2, 1, 23), "   RECORD NUMBER: 00001");
        EXPECT_EQ(s.at(2, 19).attr, f.h.block().colours.on(5, 3, 2));  // the highlight colour
        EXPECT_EQ(s.at(1, 1).ch, 0xCD);
        EXPECT_EQ(s.at(17, 80).ch, 0xC4);
        EXPECT_EQ(s.at(22, 40).attr, f.h.block().colours.on(5, 6, 2));  // the line colour
        EXPECT_EQ(s.text_at(3, 50, 30), "home ph: (___) ___-____ pub: _");
        EXPECT_EQ(s.text_at(14, 50, 24), "membership:   __/__/__ _");
        EXPECT_EQ(s.text_at(15, 50, 12), "BAPTISM DAY:");  // the user-defined labels of the profile
        EXPECT_EQ(s.text_at(16, 50, 7), "TALENT:");
        EXPECT_EQ(s.text_at(19, 1, 38), "__ __/__  __ __/__  __ __/__  __ __/__");
        EXPECT_EQ(s.text_at(21, 66, 14), "__  __  __  __");
        EXPECT_EQ(s.text_at(25, 14, 57), "^ enter personal data or [ESC] to return to master menu ^");
        EXPECT_EQ(s.at(25, 39).attr, platform::make_attribute(15, 0));  // "[ESC]" in scheme 1 role 3
        EXPECT_EQ(s.cursor_row(), 3);
        EXPECT_EQ(s.cursor_col(), 17);
    }));
    f.run(EntryFixture::leave());
    EXPECT_TRUE(f.h.console().script_done());
}

// With no person saved, krvinp starts KIRV instead of SORT, leaves its own name in the block as
// the program returned from, and writes nothing to the person file.
TEST(EntryPageOne, EscOnTheStatusCodeReturnsToTheMasterMenu) {
    EntryFixture f;
    EXPECT_EQ(f.run("{Esc}"), 0);
    EXPECT_EQ(f.h.session().current_program, "KIRV");  // nothing to sort
    EXPECT_EQ(f.screen().text_at(25, 26, 30), "-- RETURNING TO MASTER MENU --");
    EXPECT_EQ(f.h.block().return_program, "krvinp");
    EXPECT_EQ(f.h.bytes("MASFL.DAT"), "");
}

// Esc on the first name empties the form but not the remembered last name, which an Enter on the
// blank field brings back. The address had not been typed yet, so the second attempt has to enter
// it in full.
TEST(EntryPageOne, EscOnTheFirstNameGivesUpThePersonButKeepsTheLastName) {
    EntryFixture f;
    f.h.keys(keys("AVAN DER BERG{Enter}{Esc}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(4, 15, 30), std::string(30, '_'));  // an empty form again
        EXPECT_EQ(s.cursor_row(), 3);
    }));
    f.h.keys(keys("A{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(4, 15, 14), "VAN DER BERG__");  // Enter reprinted the kept last name
        EXPECT_EQ(s.cursor_row(), 5);
    }));
    f.run(keys("ANN{Enter}{Enter}{Enter}100 MAIN STREET{Enter}{Enter}SPRINGFIELD{Enter}OH45501{Enter}"
               "{Enter}{Enter}FSH{Ctrl-P}{Ctrl-P}{Esc}"));
    // The stored last name is padded to 30 characters, 12 typed and 18 blanks, and the first name
    // to 12.
    EXPECT_EQ(get(f.page1(1), p1::last_name), "VAN DER BERG" + std::string(18, ' '));
    EXPECT_EQ(get(f.page1(1), p1::first_name), "ANN         ");
}

// An empty last_name makes page_one_start press Enter on the last name, the address, the city, the
// state and the ZIP code, so those values can come only from the person before. The first name is
// typed afresh, as are sex, marital status and household code.
TEST(EntryPageOne, TheNextPersonKeepsTheFamilysLastNameAndAddress) {
    EntryFixture f;
    Person husband;
    Person wife;
    wife.last_name.clear();
    wife.first_name = "MARY";
    wife.sex = "F";
    wife.household = "S";
    f.h.keys(keys(whole_person(husband)));
    f.h.keys(keys(page_one_start(wife)).check([](const Screen& s) {
        EXPECT_EQ(s.text_at(2, 19, 5), "00002");
        EXPECT_EQ(s.text_at(11, 14, 10), "45501-0000");  // a kept ZIP shows all nine digits
        EXPECT_EQ(s.text_at(10, 11, 2), "OH");
    }));
    f.run(keys("{Ctrl-P}{Ctrl-P}{Esc}"));
    const std::string wife_record = f.page1(2);
    EXPECT_EQ(get(wife_record, p1::last_name).substr(0, 6), "SMITH ");
    // Comparing with the husband's record proves that the address was carried over, without
    // repeating its padded text here.
    EXPECT_EQ(get(wife_record, p1::address_one), get(f.page1(1), p1::address_one));
    EXPECT_EQ(get(wife_record, p1::city), "SPRINGFIELD    ");
    EXPECT_EQ(get(wife_record, p1::zip), "455010000");
    EXPECT_EQ(get(wife_record, p1::first_name), "MARY        ");
}

// After AL, the first Enter ends the first name and six more pass the initial, title, both address
// lines, city and state, which leaves the cursor on the ZIP code. Typing there replaces the kept
// number; 455021 has six digits, neither five nor nine, so the field is emptied and asked again.
TEST(EntryPageOne, AKeptZipCodeTakesFiveOrNineDigitsTyped) {
    EntryFixture f;
    Person second;
    second.last_name.clear();
    f.h.keys(keys(whole_person(Person{})));
    // The second person types a new ZIP code: six digits are refused as they are without a kept one.
    f.h.keys(keys("AJONES{Enter}AL{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}455021{Enter}")
                 .check([](const Screen& s) {
                     EXPECT_EQ(s.text_at(25, 23, 39), "** INVALID ZIP CODE- PLEASE RE-ENTER **");
                     EXPECT_EQ(s.text_at(11, 14, 10), "_____-____");
                 }));
    f.run(keys("45502{Enter}{Enter}{Enter}MSH{Ctrl-P}{Ctrl-P}{Esc}"));
    // Five typed digits are stored as nine, with zeros for the last four: 45502 becomes 455020000.
    // None of the kept 45501 may remain.
    EXPECT_EQ(get(f.page1(2), p1::zip), "455020000");
}

// The question mark is a request for the list, not a code: the bottom row shows the choices with
// the letter to type highlighted, and the same field is asked again.
TEST(EntryPageOne, StatusAndHouseholdListsOnTheBottomRow) {
    EntryFixture f;
    f.h.keys(keys("?").check([&](const Screen& s) {
        EXPECT_EQ(s.text_at(25, 5, 74), "Active / Inactive / Potential / aSsociate / Child / Mailing / Hold / Other");
        EXPECT_EQ(s.at(25, 5).attr, platform::make_attribute(15, 0));   // "A" in the highlight colour
        EXPECT_EQ(s.at(25, 6).attr, platform::make_attribute(14, 0));   // "c" in the normal colour
        EXPECT_EQ(s.at(25, 57).attr, platform::make_attribute(15, 0));  // "M" of Mailing
        EXPECT_EQ(s.cursor_col(), 17);                                   // the status asked again
    }));
    std::string to_household = page_one_start(Person{});
    // The keys end with the household letter, so dropping the last character stops the script just
    // before that field. This holds for a status other than M, whose keys end earlier.
    to_household.pop_back();
    f.h.keys(keys(to_household + "?").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(25, 17, 38), "Head / Spouse / Parent / Child / Other");
        // The list ends at column 54 while the hint it replaces runs to column 70. The blank
        // columns 56 to 80 show that the rest of the row was cleared.
        EXPECT_EQ(s.row_text(25).substr(55), std::string(25, ' '));
        EXPECT_EQ(s.cursor_row(), 16);
    }));
    f.run(keys("H{Esc}{Esc}"));
    EXPECT_EQ(f.h.bytes("MASFL.DAT"), "");
}

// The mono segment in the block must override the colour table for the bottom row. Attribute 112
// is 7 * 16, black on white, and it also replaces the separate highlight of "[ESC]" and of the
// letters in the status list.
TEST(EntryPageOne, OnAMonochromeDisplayTheBottomRowIsBlackOnWhite) {
    EntryFixture f;
    f.h.block().mono_display = shared::mono_segment;
    f.h.keys(keys("").check([](const Screen& s) {
        EXPECT_EQ(s.at(25, 14).attr, 112);
        EXPECT_EQ(s.at(25, 39).attr, 112);  // "[ESC]" too
    }));
    f.h.keys(keys("?").check([](const Screen& s) {
        EXPECT_EQ(s.at(25, 5).attr, 112);  // the status codes plainly
        EXPECT_EQ(s.at(25, 6).attr, 112);
    }));
    f.run(EntryFixture::leave());
}

// The setting has to be in place before the run. After LEXINGTON the first Enter ends the city and
// the second accepts the offered state, so KY reaches the record without being typed.
TEST(EntryPageOne, TheInstallationsStateIsOfferedToTheFirstPerson) {
    EntryFixture f;
    f.h.settings().default_state = "KY";
    f.run(keys("ASMITH{Enter}JOHN{Enter}{Enter}{Enter}100 MAIN STREET{Enter}{Enter}LEXINGTON{Enter}{Enter}40502{Enter}"
               "{Enter}{Enter}MMH{Ctrl-P}{Ctrl-P}{Esc}"));
    EXPECT_EQ(get(f.page1(1), p1::state), "KY");
}

// Enter alone gives 03 and one digit is padded, 7 to 07. Two digits end the field without Enter,
// so in "2914" the 29 is refused and cleared and the 14 then fills the empty field.
TEST(EntryPageOne, AddressConfiguration) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"{Enter}", "03"}, {"7{Enter}", "07"}, {"2914", "14"}, {"29", ""}};
    for (const Case& c : cases) {
        EntryFixture f;
        const std::string start = "ASMITH{Enter}JOHN{Enter}{Enter}{Enter}100 MAIN STREET{Enter}{Enter}SPRINGFIELD{Enter}"
                                  "OH45501{Enter}{Enter}";
        // An empty expected value marks the case that stays refused. The person cannot be
        // completed from there, so it is given up with Esc and no record is read.
        if (std::string(c.stored).empty()) {
            // 29 is refused: the field is cleared and asked again.
            f.h.keys(keys(start + c.typed).check([](const Screen& s) {
                EXPECT_EQ(s.text_at(13, 27, 2), "__");
                EXPECT_EQ(s.cursor_row(), 13);
            }));
            f.run(keys("{Esc}{Esc}"));
            continue;
        }
        // The check runs within the f.run that follows, in the same turn of the loop, so the
        // captured case is still the right one.
        f.h.keys(keys(start + c.typed).check([&](const Screen& s) { EXPECT_EQ(s.text_at(13, 27, 2), c.stored); }));
        f.run(keys("MMH{Ctrl-P}{Ctrl-P}{Esc}"));
        EXPECT_EQ(get(f.page2(1), p2::address_configuration), c.stored) << c.typed;
    }
}

// The message is searched for in the whole bottom row, so its column is not part of what this test
// fixes.
TEST(EntryPageOne, AZeroAddressConfigurationIsRefusedByTheFieldInput) {
    EntryFixture f;
    f.h.keys(keys("ASMITH{Enter}JOHN{Enter}{Enter}{Enter}100 MAIN STREET{Enter}{Enter}SPRINGFIELD{Enter}"
                  "OH45501{Enter}{Enter}0{Enter}")
                 .check([](const Screen& s) {
                     EXPECT_NE(s.row_text(25).find("INVALID ADDRESS CONFIGURATION- PLEASE RE-ENTER"), std::string::npos);
                 }));
    f.run(keys("{Esc}{Esc}"));
}

// The two persons cover both ways. An empty phone skips the publish code, so the cursor lands on
// the maiden name; a phone of ten digits ends without Enter and the next Enter answers the publish
// question with Y. The three Enters after the maiden name check reach the shut-in code, which then
// shows N.
TEST(EntryPageOne, PublishAndShutInDefaults) {
    // Without a home phone the publish code is not asked and stays "N"; with one, Enter gives "Y".
    EntryFixture f;
    f.h.keys(keys(page_one_start(Person{}) + "{Enter}{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 4);  // the maiden name follows the phone
        EXPECT_EQ(s.cursor_col(), 63);
    }));
    f.h.keys(keys("{Enter}{Enter}{Enter}").check([](const Screen& s) { EXPECT_EQ(s.text_at(6, 60, 1), "N"); }));
    f.h.keys(keys("{Ctrl-P}{Ctrl-P}"));
    Person second;
    second.last_name.clear();
    f.h.keys(keys(page_one_start(second) + "{Enter}9375551234{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(3, 59, 21), "(937) 555-1234 pub: Y");
    }));
    // The work phone is offered the area code of the home phone; Enter after it leaves it empty.
    f.h.keys(keys("{Enter}{Enter}{Enter}{Enter}{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(9, 62, 6), "(937) ");
        EXPECT_EQ(s.cursor_col(), 68);
    }));
    // The first Enter leaves the work phone at its offered area code. That counts as no number, so
    // ten blanks are stored and not "937".
    f.run(keys("{Enter}{Ctrl-P}{Ctrl-P}{Esc}"));
    EXPECT_EQ(get(f.page2(1), p2::publish), "N");
    EXPECT_EQ(get(f.page1(1), p1::shut_in), "N");
    EXPECT_EQ(get(f.page2(2), p2::publish), "Y");
    EXPECT_EQ(get(f.page1(2), p1::home_phone), "9375551234");
    EXPECT_EQ(get(f.page2(2), p2::work_phone), std::string(10, ' '));
}

// Twelve Enters pass the fields from the envelope number to the baptism date, and the thirteenth
// leaves the membership date empty. The cursor then skips the membership code, at column 73 of row
// 14, and goes to the user-defined date in row 15.
TEST(EntryPageOne, TheMembershipCodeIsAskedOnlyWithAMembershipDate) {
    EntryFixture f;
    // Envelope to user-defined field, the membership date left empty: the user date follows it.
    const std::string to_membership_date = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
    f.h.keys(keys(page_one_start(Person{}) + to_membership_date + "{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 15);
        EXPECT_EQ(s.cursor_col(), 64);
    }));
    // Backspace at the start of the user date returns to the membership date, as the code between
    // them was skipped. A complete date of six digits needs no Enter, and now the code is asked.
    f.h.keys(keys("{Backspace}031590").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 14);
        EXPECT_EQ(s.cursor_col(), 73);
    }));
    f.run(keys("2{Ctrl-P}{Ctrl-P}{Esc}"));
    EXPECT_EQ(get(f.page1(1), p1::membership_date), "031590");
    EXPECT_EQ(get(f.page2(1), p2::membership), "2");
}

// Short codes are padded with zeros, 12 to 0012 and 3 to 03. A date without its year keeps
// question marks in the year's place, and a date left empty is six question marks.
TEST(EntryPageOne, DatesCodesAndListsAreStoredAsTheRecordHoldsThem) {
    EntryFixture f;
    f.run(keys(page_one_start(Person{}) +
               "12{Enter}{Enter}{Enter}{Enter}{Enter}3{Enter}{Enter}{Enter}{Enter}{Enter}"  // envelope .. school grade
               "0704{Enter}051290{Enter}{Enter}{Enter}"                                      // birth .. user field
               "2{Enter}0399"                               // group 2 since 03/99
               "5{Enter}0100{Enter}"                        // group 5 since 01/00 (2000), then the list ends
               "1{Enter}4{Enter}"                           // talents 1 and 4
               "{Backspace}{Backspace}3{Enter}{Enter}"      // back to the first talent: 3, and the end
               "{Enter}{Ctrl-P}{Esc}"));
    const std::string r1 = f.page1(1);
    const std::string r2 = f.page2(1);
    EXPECT_EQ(get(r1, p1::envelope), "0012");
    EXPECT_EQ(get(r1, p1::occupation), "03");
    EXPECT_EQ(get(r1, p1::birth_date), "0704??");
    EXPECT_EQ(get(r1, p1::baptism_date), "051290");
    EXPECT_EQ(get(r1, p1::membership_date), "??????");
    // A group takes six characters, the code and then month and year: 2 since 03/99 is "020399".
    // There is room for twelve, and the ten unused ones are zeros: 10 * 6 = 60.
    EXPECT_EQ(get(r2, p2::groups), "020399" "050100" + std::string(60, '0'));
    // Going back two talents and ending the list after the new first one drops the old second: 1
    // and 4 become 3 alone. Talent 4 must not survive behind it; eleven unused codes give 22
    // zeros.
    EXPECT_EQ(get(r1, p1::talents), "03" + std::string(22, '0'));
    EXPECT_EQ(get(r2, p2::interests), std::string(24, '0'));
}

// Going back blanks the field returned to, on the screen as well. The first Backspace leads from
// the first name to the last name, the next to the status code, and a third has no field to go to
// and leaves the cursor there.
TEST(EntryPageOne, BackspaceInTheFirstPositionGoesBackOneField) {
    EntryFixture f;
    f.h.keys(keys("ASMYTH{Enter}{Backspace}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(4, 15, 6), "______");  // the last name shown empty again
        EXPECT_EQ(s.cursor_row(), 4);
    }));
    f.h.keys(keys("{Backspace}").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 3);  // the status code
        EXPECT_EQ(s.text_at(3, 17, 1), "_");
    }));
    f.h.keys(keys("{Backspace}").check([](const Screen& s) { EXPECT_EQ(s.cursor_row(), 3); }));  // nothing before it
    f.run(keys("ISMITH{Enter}{Esc}{Esc}"));
}

// For status M the keys end with the Enter on the carrier route, and whole_person adds no Ctrl-P
// because there is no second page to end. The values not asked must still be stored, with address
// configuration 01 where other persons get 03.
TEST(EntryPageOne, AMailingEntrySkipsToTheSaveWithItsDefaults) {
    EntryFixture f;
    Person mailing;
    mailing.status = "M";
    f.h.keys(keys(whole_person(mailing)).check([](const Screen& s) {
        EXPECT_EQ(s.text_at(2, 19, 5), "00002");  // saved: the next empty form
    }));
    f.run(EntryFixture::leave());
    const std::string r1 = f.page1(1);
    const std::string r2 = f.page2(1);
    EXPECT_EQ(get(r1, p1::status), "M");
    EXPECT_EQ(get(r2, p2::address_configuration), "01");
    EXPECT_EQ(get(r2, p2::sex), "M");
    EXPECT_EQ(get(r1, p1::marital_status), "S");
    EXPECT_EQ(get(r1, p1::household), "H");
    EXPECT_EQ(get(r2, p2::include), "3");
}

// ---- page 2 and the potential-member page ----

TEST(EntryPageTwo, TheLayoutAndTheSpouseTakingTheOwnLastName) {
    // The last name has 18 characters on purpose. Page 2 heads the person with the full name, but
    // the spouse's entry takes over just the first 15.
    EntryFixture f;
    Person p;
    p.last_name = "SMITHERSON-WALLACE";
    f.h.keys(keys(page_one_start(p) + "{Ctrl-P}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(1, 2, 20), "RECORD NUMBER: 00001");
        EXPECT_EQ(s.text_at(1, 30, 32), "NAME: SMITHERSON-WALLACE, JOHN  ");
        EXPECT_EQ(s.text_at(3, 4, 27), "spouse:     ____________ _ ");
        EXPECT_EQ(s.text_at(16, 4, 12), "child #10:  ");
        EXPECT_EQ(s.text_at(7, 53, 24), "member term.: __/__/__ _");
        EXPECT_EQ(s.text_at(21, 4, 26), "ALTERNATE MAILING: from __");
        EXPECT_EQ(s.text_at(25, 30, 21), "CTRL-P to save record");
        EXPECT_EQ(s.cursor_row(), 3);
        EXPECT_EQ(s.cursor_col(), 16);
    }));
    f.h.keys(keys(family("JANE")).check([&](const Screen& s) {
        EXPECT_EQ(s.text_at(3, 31, 16), "SMITHERSON-WALL_");
        EXPECT_EQ(s.cursor_row(), 4);  // the father
        // A family name in the block is 43 characters wide: 12 for the first name, 1 for the
        // initial and 30 for the last name. JANE is thus followed by nine blanks before the
        // shortened SMITHERSON-WALL and 15 more after it.
        EXPECT_EQ(f.h.block().member_entry.family_names[0], "JANE         SMITHERSON-WALL" + std::string(15, ' '));
    }));
    f.run(keys("{Ctrl-P}{Esc}"));
    EXPECT_EQ(f.links(1), std::string(65, '0'));  // nobody of that name on file
}

// Three Enters pass the spouse, father and mother, and the fourth leaves the first child empty,
// which ends the children at once instead of asking for ten. The same rule lets an empty
// termination date skip its code.
TEST(EntryPageTwo, NoChildrenThenTheFamilyDatesAndTheIncludeCode) {
    EntryFixture f;
    f.h.keys(keys(page_one_start(Person{}) + "{Ctrl-P}" + skip(3) + "{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 5);  // the marriage date follows an empty first child
        EXPECT_EQ(s.cursor_col(), 67);
    }));
    // Member termination date left empty: no termination code; include code 5 refused.
    f.h.keys(keys("061585{Enter}{Enter}5").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(7, 76, 1), "_");
        EXPECT_EQ(s.text_at(8, 75, 1), "_");
        EXPECT_EQ(s.cursor_row(), 8);
    }));
    f.h.keys(keys("{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(8, 75, 1), "1");
        EXPECT_EQ(s.cursor_row(), 11);  // the pastoral dates
    }));
    f.run(keys("{Ctrl-P}{Esc}"));
    // The first 18 characters are three earlier dates of six characters each. The marriage date
    // comes next, followed by two dates left empty.
    EXPECT_EQ(get(f.page1(1), p1::dates).substr(18), "061585????????????");
    EXPECT_EQ(get(f.page2(1), p2::termination), "0");
    EXPECT_EQ(get(f.page2(1), p2::include), "1");
}

// Here the termination date is filled in, so the 3 goes to its code and the 2 to the include code.
// If the code were not asked, the 3 would land in the include field instead.
TEST(EntryPageTwo, AMemberTerminationDateAsksForItsCode) {
    EntryFixture f;
    f.run(keys(page_one_start(Person{}) + "{Ctrl-P}" + skip(4) + "{Enter}{Enter}123125" + "3" + "2" + "{Ctrl-P}{Esc}"));
    EXPECT_EQ(get(f.page1(1), p1::member_termination_date), "123125");
    EXPECT_EQ(get(f.page2(1), p2::termination), "3");
    EXPECT_EQ(get(f.page2(1), p2::include), "2");
}

// Four Enters pass the family dates and the include code. An entry with a full date ends by
// itself, one without the year needs Enter. The phone likewise ends at its tenth digit, so CALL
// FIRST follows it directly; the last Enter leaves the alternate mailing empty and saves the
// person.
TEST(EntryPageTwo, PastoralDatesAndTheEmergencyContact) {
    EntryFixture f;
    f.run(keys(page_one_start(Person{}) + "{Ctrl-P}" + skip(4) + "{Enter}{Enter}{Enter}{Enter}" +
               "3{Enter}1225{Enter}"  // pastoral code 3 with month and day only
               "5{Enter}010226"       // code 5 on 01/02/26
               "{Enter}"              // the third entry left empty ends the pastoral dates
               "JOE DOE{Enter}5 ELM{Enter}BROTHER{Enter}5135550000CALL FIRST{Enter}{Enter}{Esc}"));
    const std::string r1 = f.page1(1);
    const std::string r2 = f.page2(1);
    EXPECT_EQ(get(r2, p2::pastoral), "031225??05010226" + std::string(16, '0'));
    EXPECT_EQ(get(r1, p1::emergency_name), "JOE DOE" + std::string(19, ' '));
    EXPECT_EQ(get(r1, p1::emergency_address), "5 ELM" + std::string(20, ' '));
    EXPECT_EQ(get(r1, p1::emergency_relation), "BROTHER    ");
    EXPECT_EQ(get(r2, p2::emergency_phone), "5135550000");
    EXPECT_EQ(get(r2, p2::comment), "CALL FIRST" + std::string(54, ' '));
}

// An empty contact name skips the contact's address, relation and phone, so three Enters reach the
// alternate mailing. An empty from month then saves the person at once.
TEST(EntryPageTwo, TheAlternateMailingEndsEarlyWithoutAFromMonth) {
    EntryFixture f;
    f.h.keys(keys(page_one_start(Person{}) + "{Ctrl-P}" + skip(4) + "{Enter}{Enter}{Enter}{Enter}" +
                  "{Enter}{Enter}{Enter}")  // no pastoral dates, no contact, no comment
                 .check([](const Screen& s) {
                     EXPECT_EQ(s.cursor_row(), 21);
                     EXPECT_EQ(s.cursor_col(), 28);
                 }));
    f.h.keys(keys("{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(2, 19, 5), "00002");  // saved, no thru date or address asked
    }));
    f.run(EntryFixture::leave());
    // The alternate dates have no question marks for missing values: an empty from date is stored
    // as four blanks.
    EXPECT_EQ(get(f.page1(1), p1::alternate_from), "    ");
    EXPECT_EQ(get(f.page1(1), p1::alternate_address), std::string(25, ' '));
}

// The from and thru dates are four digits each and need no Enter, so "11010331" is 11/01 to 03/31.
// The second person stands in between to show that declining the alternate mailing stores blanks
// but does not forget the kept address.
TEST(EntryPageTwo, TheAlternateAddressIsKeptForTheNextPersonOnlyWhereAsked) {
    EntryFixture f;
    // Past the family dates, the include code, the pastoral dates, the contact and the comment.
    const std::string to_alternate = "{Ctrl-P}" + skip(4) + skip(7);
    f.h.keys(keys(page_one_start(Person{}) + to_alternate + "11010331" + "12 PALM DRIVE{Enter}NAPLES{Enter}FL34102{Enter}"));
    Person second;
    second.last_name.clear();
    // The second person has no alternate mailing; the third takes the kept one with Enter.
    f.h.keys(keys(page_one_start(second) + to_alternate + "{Enter}"));
    // The dates are typed anew, 12/01 to 02/28, and four Enters accept the kept address, city,
    // state and ZIP code.
    f.run(keys(page_one_start(second) + to_alternate + "12010228{Enter}{Enter}{Enter}{Enter}{Esc}"));
    EXPECT_EQ(get(f.page1(1), p1::alternate_from), "1101");
    EXPECT_EQ(get(f.page2(1), p2::alternate_thru), "0331");
    EXPECT_EQ(get(f.page1(1), p1::alternate_city), "NAPLES         ");
    EXPECT_EQ(get(f.page2(1), p2::alternate_zip), "341020000");
    EXPECT_EQ(get(f.page1(2), p1::alternate_address), std::string(25, ' '));
    EXPECT_EQ(get(f.page2(2), p2::alternate_zip), std::string(9, ' '));
    EXPECT_EQ(get(f.page1(3), p1::alternate_address), get(f.page1(1), p1::alternate_address));
    EXPECT_EQ(get(f.page2(3), p2::alternate_state), "FL");
    EXPECT_EQ(get(f.page2(3), p2::alternate_zip), "341020000");
}

// What Esc does depends on the field. After JANE the cursor is on the father, so Esc redraws page
// 2 with the spouse empty again; a second Esc, now on the spouse, drops the person. The record
// number stays 00001 because nothing was saved.
TEST(EntryPageTwo, EscOnTheSpouseGivesUpThePersonEscElsewhereAsksThePageAgain) {
    EntryFixture f;
    f.h.keys(keys(page_one_start(Person{}) + "{Ctrl-P}" + family("JANE") + "{Esc}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(3, 16, 12), std::string(12, '_'));  // page 2 drawn again
        EXPECT_EQ(s.cursor_row(), 3);
    }));
    f.h.keys(keys("{Esc}").check([](const Screen& s) { EXPECT_EQ(s.text_at(2, 1, 23), "   RECORD NUMBER: 00001"); }));
    f.run(EntryFixture::leave());
    EXPECT_EQ(f.h.bytes("MASFL.DAT"), "");
}

// Status P adds a third page, so Ctrl-P on page 2 leads on instead of saving, and the bottom row
// says so. Only after this page is the person written, with a separate record in POTFL.DAT.
TEST(EntryPotentialPage, APotentialMemberGetsThePageAndAPotentialRecord) {
    EntryFixture f;
    Person p;
    p.status = "P";
    f.h.keys(keys(page_one_start(p) + "{Ctrl-P}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(25, 30, 21), "CTRL-P for next page ");
    }));
    f.h.keys(keys("{Ctrl-P}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(6, 5, 18), "PRESENT MEMBERSHIP");
        EXPECT_EQ(s.text_at(12, 5, 40), "  Date became potential member: __/__/__");
        EXPECT_EQ(s.at(20, 1).ch, 0xC9);
        EXPECT_EQ(s.at(21, 79).ch, 0xBA);
        EXPECT_EQ(s.cursor_row(), 8);
        EXPECT_EQ(s.cursor_col(), 20);
    }));
    // Esc on the church name returns to page 2; the second time the page is filled in.
    f.h.keys(keys("{Esc}").check([](const Screen& s) { EXPECT_EQ(s.text_at(3, 4, 7), "spouse:"); }));
    f.run(keys("{Ctrl-P}GRACE CHAPEL{Enter}DAYTON{Enter}OH120126{Enter}FIRST LINE{Enter}{Enter}{Esc}"));
    const std::string pot = f.record("POTFL.DAT", 180, 1);
    // The fixture returns an empty string for a record that is not in the file. The assertion
    // stops the test there, before fields are cut out of it.
    ASSERT_EQ(pot.size(), 180u);
    EXPECT_EQ(get(pot, shared::potential::record_number), "00001");
    EXPECT_EQ(get(pot, shared::potential::church_name), "GRACE CHAPEL" + std::string(13, ' '));
    EXPECT_EQ(get(pot, shared::potential::church_state), "OH");
    EXPECT_EQ(get(pot, shared::potential::became_potential), "120126");
    EXPECT_EQ(get(pot, shared::potential::comment_line_1), "FIRST LINE" + std::string(40, ' '));
    const std::string mas = f.record("MAS.NDX", 9, 1);
    // The person's index entry points to the potential record, here number 1. System record 6 then
    // stands at 2.
    EXPECT_EQ(shared::get_int16(mas, 4), 1);  // the potential record
    EXPECT_EQ(f.system_record(6), "     2");
}

// Up to the comment of page 2: no family, no family dates, include code 1, no pastoral dates,
// no emergency contact.
const std::string to_the_comment = "{Ctrl-P}" + skip(4) + "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
// From the envelope number of page 1 to the employer.
const std::string to_the_employer = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

// Ctrl-P in the middle of a field must act on the typed text as Enter would, including the
// padding: an envelope number 12 is stored as 0012. The cases on page 1 need a second Ctrl-P for
// page 2, while the comment, already on page 2, needs one.
TEST(EntryCtrlP, WhatIsTypedInTheFieldIsSavedFirst) {
    struct Case {
        const char* name;
        std::string keys;  // from the envelope number, ending with the Ctrl-P that ends the page
        shared::Field field;
        bool on_page1;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"employer", to_the_employer + "ACME{Ctrl-P}{Ctrl-P}", p1::employer, true, "ACME" + std::string(16, ' ')},
        {"envelope", "12{Ctrl-P}{Ctrl-P}", p1::envelope, true, "0012"},
        {"comment", to_the_comment + "CALL FIRST{Ctrl-P}", p2::comment, false, "CALL FIRST" + std::string(54, ' ')},
    };
    for (const Case& c : cases) {
        // The name appears in the message of a failed check, since the cases share the same lines.
        SCOPED_TRACE(c.name);
        EntryFixture f;
        f.run(keys(page_one_start(Person{}) + c.keys + EntryFixture::leave()));
        EXPECT_EQ(get(c.on_page1 ? f.page1(1) : f.page2(1), c.field), c.stored);
    }
}

// A month without a day is refused even when Ctrl-P ends the field. The 03 stays and the cursor
// waits on the day, at column 64 + 3 = 67, so typing 15 completes the date. Month and day are
// enough, and the year is stored as unknown.
TEST(EntryCtrlP, HalfADateIsRefusedAndTheFieldStaysOpen) {
    EntryFixture f;
    const std::string to_the_birth_date = to_the_employer + "{Enter}{Enter}{Enter}{Enter}";
    f.h.keys(keys(page_one_start(Person{}) + to_the_birth_date + "03{Ctrl-P}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(25, 22, 41), "** INVALID BIRTH DATE- PLEASE RE-ENTER **");
        EXPECT_EQ(s.text_at(12, 64, 8), "03/__/__");
        EXPECT_EQ(s.cursor_row(), 12);
        EXPECT_EQ(s.cursor_col(), 67);
    }));
    f.run(keys("15{Ctrl-P}{Ctrl-P}" + EntryFixture::leave()));
    EXPECT_EQ(get(f.page1(1), p1::birth_date), "0315??");
}

// Backspace blanks the field it returns to, and an immediate Ctrl-P must save that blank, not the
// value typed before. The from date is entered in parts: going back from the thru date clears the
// day 01 but keeps the month, hence "05" and two blanks.
TEST(EntryBackspace, AFieldGoneBackToIsSavedAsTheScreenShowsIt) {
    struct Case {
        const char* name;
        std::string keys;  // from the envelope number: a value typed, Backspace back to it, Ctrl-P
        shared::Field field;
        bool on_page1;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"employer", to_the_employer + "ACME{Enter}{Backspace}{Ctrl-P}{Ctrl-P}", p1::employer, true, std::string(20, ' ')},
        {"envelope", "12{Enter}{Backspace}{Ctrl-P}{Ctrl-P}", p1::envelope, true, "    "},
        {"comment", to_the_comment + "CALL FIRST{Enter}{Backspace}{Ctrl-P}", p2::comment, false, std::string(64, ' ')},
        {"contact", "{Ctrl-P}" + skip(4) + "{Enter}{Enter}{Enter}{Enter}{Enter}AUNT MAY{Enter}{Backspace}{Ctrl-P}",
         p1::emergency_name, true, std::string(26, ' ')},
        {"alternate from", to_the_comment + "{Enter}0501{Backspace}{Ctrl-P}",
         p1::alternate_from, true, "05  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f;
        f.run(keys(page_one_start(Person{}) + c.keys + EntryFixture::leave()));
        // The comment lies in the second record of the person's slot and the other cases in the
        // first, so the flag picks the record before the field is cut out.
        EXPECT_EQ(get(c.on_page1 ? f.page1(1) : f.page2(1), c.field), c.stored);
    }
}

// A refused status puts its message over the hint. The next key must bring back both the text and
// the highlight of "[ESC]", so the attribute is checked as well. The 1 typed after J in the first
// name must leave the hint standing.
TEST(EntryPageOne, TheHintComesBackAfterARefusedKey) {
    EntryFixture f;
    const std::string hint = "^ enter personal data or [ESC] to return to master menu ^";
    f.h.keys(keys("X").check([&](const Screen& s) { EXPECT_EQ(s.text_at(25, 22, 18), "** INVALID STATUS "); }));
    f.h.keys(keys("A").check([&](const Screen& s) {
        EXPECT_EQ(s.text_at(25, 14, 57), hint);
        EXPECT_EQ(s.at(25, 39).attr, platform::make_attribute(15, 0));  // "[ESC]" highlighted
    }));
    f.h.keys(keys("SMITH{Enter}J1").check([&](const Screen& s) { EXPECT_EQ(s.text_at(25, 14, 57), hint); }));
    f.run(keys("{Esc}{Esc}"));
}

}  // namespace
