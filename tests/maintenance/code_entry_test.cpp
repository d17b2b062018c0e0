// krvmnt: ENTER and DISPLAY/EDIT of the code tables, driven through the menu.
#include <string>

#include "maintenance_fixture.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"

using maintenance_fixture::Maintenance;
using platform::Screen;

namespace {

// The message is 36 characters long and, written from column 22 of row 19, covers the hint at
// columns 34 to 45. The checks read exactly 36 columns, so a changed wording needs their widths
// changed too.
const std::string invalid_entry = "** Invalid entry...please reenter **";

// Both ends are included, and from greater than to gives no keys. The texts stay shorter than the
// 15-character field, so an Enter has to end them.
std::string typed_entries(int from, int to) {
    std::string k;
    for (int i = from; i <= to; ++i) k += "OCC " + std::to_string(i) + "{Enter}";
    return k;
}

}  // namespace

// A page holds 33 codes in three columns of eleven rows (6 to 16), filled downwards. Code 32
// therefore stands in the third column at row 15, code 33 below it, and code 34 opens the next
// page at row 6.
TEST(CodeEntry, AnEmptyTableStartsAtCodeOneAndPageTwoAtCodeThirtyFour) {
    Maintenance m;
    m.keys("A1")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(6, 1, 80), "       1 _______________      __ _______________      __ _______________        ");
            EXPECT_EQ(s.text_at(19, 34, 12), "[ESC] to end");
            EXPECT_EQ(s.cursor_row(), 6);
            EXPECT_EQ(s.cursor_col(), 10);
            // The colours of the data-entry forms: the key highlighted, the code as a value.
            const auto& c = shared::ColourTable::installed_default();
            EXPECT_EQ(s.at(19, 34).attr, c.on(shared::scheme::entry, shared::role::highlight, shared::role::background));
            EXPECT_EQ(s.at(19, 40).attr, c.on(shared::scheme::entry, shared::role::normal, shared::role::background));
            EXPECT_EQ(s.at(6, 8).attr, c.on(shared::scheme::entry, shared::role::data, shared::role::background));
        })
        .keys(typed_entries(1, 32))
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(15, 55, 15), "32 OCC 32______");
            EXPECT_EQ(s.text_at(16, 55, 2), "33");
        })
        .keys(typed_entries(33, 33))
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(6, 7, 18), "34 _______________");
            EXPECT_EQ(s.text_at(7, 7, 2), "__");
            EXPECT_EQ(s.text_at(3, 34, 11), "OCCUPATIONS");
        })
        .keys("{Backspace}{Esc}{Esc}");
    // Up to here keys and checks were just queued on the harness. This call starts krvmnt, which
    // plays them in order, so the expectations that follow see the state after the program has
    // ended.
    m.run("");
    EXPECT_EQ(m.slot('A', 33), "33OCC 33         ");
    EXPECT_EQ(m.slot('A', 34), std::string(17, ' '));
    // Record 54 holds a two-character count per table, A first: "3300" is 33 entries in A and none
    // in B. The block has to agree with it.
    EXPECT_EQ(m.record(54).substr(0, 4), "3300");
    EXPECT_EQ(m.h.block().code_counts.substr(0, 2), "33");
}

// A table left as it was is saved like any other, and a save that changes nothing writes nothing
// and syncs nothing.
TEST(CodeEntry, LeavingATableWithoutAChangeWritesNothing) {
    Maintenance m;
    m.write_numbered('A', 5);
    const std::string before = m.h.bytes("MAINTFL.DAT");
    // The counters are reset inside a check, once A1 has opened the table. A reset before the run
    // would also count whatever krvmnt writes while starting.
    m.keys("A1").then([](const Screen&) { shared::write_seam::reset(); }).keys("{Esc}{Esc}");
    m.run("");
    EXPECT_EQ(shared::write_seam::counted(), 0);
    EXPECT_EQ(shared::write_seam::syncs_counted(), 0);
    EXPECT_EQ(m.h.bytes("MAINTFL.DAT"), before);
    EXPECT_FALSE(std::filesystem::exists(m.h.folder() / shared::journal_file_name));
}

// Slot 99 ends page 3, in the third column at row 16, since 99 - 67 = 32. Filling it returns to
// the menu without Esc. On the full table ENTER offers it again, and the new text replaces the old
// one while the count stays 99.
TEST(CodeEntry, TheLastSlotIsWrittenWithoutEscAndAFullTableKeepsItsCount) {
    Maintenance m;
    m.write_numbered('A', 98);
    m.write_numbered('H', 8, "VISIT ");
    m.keys("A1")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(6, 7, 13), "67 ENTRY 67__");  // page 3 begins at 67
            EXPECT_EQ(s.text_at(16, 55, 2), "99");
            EXPECT_EQ(s.cursor_row(), 16);
            EXPECT_EQ(s.cursor_col(), 58);
        })
        .keys("LAST ONE{Enter}")
        .then([](const Screen& s) { EXPECT_EQ(s.text_at(3, 31, 16), "MAINTENANCE MENU"); })
        .keys("A1")  // full: slot 99 is offered again
        .then([](const Screen& s) { EXPECT_EQ(s.text_at(16, 55, 11), "99 LAST ONE"); })
        .keys("FINAL{Enter}H1")
        .then([](const Screen& s) {
            // Table H is a single column of nine slots with one-digit codes and 20-character
            // texts, so code 9 stands at row 6 + 8 = 14.
            EXPECT_EQ(s.text_at(14, 29, 22), "9 ____________________");
            EXPECT_EQ(s.row_text(16), std::string(80, ' '));
            EXPECT_EQ(s.row_text(17), std::string(80, '\xC4'));
            EXPECT_EQ(s.text_at(18, 34, 12), "[ESC] to end");
        })
        .keys("NINTH VISIT{Enter}{Esc}");
    m.run("");
    // Fifteen slots of 17 characters fill a 255-byte record. Six records hold codes 1 to 90, so
    // code 99 is the ninth slot of record 7, at 8 * 17 = 136. The six slots after it stay blank: 6
    // * 17 = 102.
    EXPECT_EQ(m.record(7).substr(136, 17), "99FINAL          ");
    EXPECT_EQ(m.record(7).substr(153), std::string(102, ' '));
    EXPECT_EQ(m.record(50).substr(168, 21), "9NINTH VISIT         ");
    EXPECT_EQ(m.record(54).substr(0, 22), "99000000000000 9000000");
}

// A repeated text is refused with the code that already holds it. A partly filled field keeps its
// text, so the S turns TEACHER into the accepted TEACHERS; a field filled to 15 characters ends
// without Enter and is emptied when refused.
TEST(CodeEntry, ADuplicateNamesTheOtherCodeAndTheEditedEntryMayKeepItsText) {
    Maintenance m;
    m.write_table('A', {"FARMER", "TEACHER", "ABCDEFGHIJKLMNO"});
    m.keys("A1TEACHER{Enter}")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(19, 15, 51), "** Duplicate entry of number 2 ...please reenter **");
            EXPECT_EQ(s.cursor_col(), 17);  // reading goes on after the text
        })
        .keys("S{Enter}ABCDEFGHIJKLMNO")
        .then([](const Screen& s) {
            // A full field that repeats another entry is discarded.
            EXPECT_EQ(s.text_at(19, 15, 51), "** Duplicate entry of number 3 ...please reenter **");
            EXPECT_EQ(s.text_at(10, 10, 15), std::string(15, '_'));
            EXPECT_EQ(s.cursor_col(), 10);
        })
        .keys("{Esc}A22{Enter}TEACHER{Enter}{Esc}{Esc}");
    m.run("");
    EXPECT_EQ(m.slot('A', 2), " 2TEACHER        ");
    EXPECT_EQ(m.slot('A', 4), " 4TEACHERS       ");
    EXPECT_EQ(m.slot('A', 5), std::string(17, ' '));
    // TEACHER and ABCDEFGHIJKLMNO beep once each at ENTER; typing TEACHER over code 2 itself adds
    // no beep.
    EXPECT_EQ(m.h.console().beeps(), 2);
}

TEST(CodeEntry, RefusedCharactersBeepWithTheInvalidEntryMessage) {
    Maintenance m;
    // A leading space, a full stop, a second space in a row, and Enter on two characters.
    m.keys("D1 ")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(19, 22, 36), invalid_entry);
            EXPECT_TRUE(platform::blinks(s.at(19, 22).attr));
        })
        .keys("DR")
        .then([](const Screen& s) {
            // The message is gone at the next key; the hint it covered is back.
            EXPECT_EQ(s.text_at(19, 11, 60), std::string(23, ' ') + "[ESC] to end" + std::string(25, ' '));
        })
        .keys(".")
        .then([](const Screen& s) { EXPECT_EQ(s.text_at(19, 22, 36), invalid_entry); })
        .keys("{Enter} A  B{Enter}a/1{Enter}{Esc}{Esc}");
    m.run("");
    // Enter after DR is refused for too few characters, and the second space between A and B is
    // dropped. With the leading space and the full stop that makes the four beeps. The three
    // characters of a/1 are enough.
    EXPECT_EQ(m.slot('D', 1), " 1DR A B         ");
    EXPECT_EQ(m.slot('D', 2), " 2a/1            ");
    EXPECT_EQ(m.h.console().beeps(), 4);
}

// With 40 entries, code 34 is refused on page 1 and taken on page 2. Two digits complete a code
// without Enter, while a single digit needs it. The first key typed into the chosen entry replaces
// the old text, hence N alone in the field.
TEST(CodeEntry, EditTakesOnlyCodesOfTheShownPage) {
    Maintenance m;
    m.write_numbered('A', 40);
    m.keys("A2")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(21, 2, 66), "Enter code of information to be edited: __     ([P] for next page)");
            EXPECT_EQ(s.cursor_col(), 42);
        })
        .keys("34")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(21, 42, 2), "__");  // refused on page 1
            EXPECT_EQ(s.text_at(6, 7, 10), " 1 ENTRY 1");
        })
        .keys("P")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(6, 7, 11), "34 ENTRY 34");
            EXPECT_EQ(s.text_at(12, 7, 11), "40 ENTRY 40");
            EXPECT_EQ(s.text_at(13, 7, 2), "__");
        })
        .keys("34")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(21, 1, 80), std::string(80, ' '));
            EXPECT_EQ(s.cursor_row(), 6);
            EXPECT_EQ(s.cursor_col(), 10);
        })
        .keys("N")
        .then([](const Screen& s) { EXPECT_EQ(s.text_at(6, 10, 15), "N______________"); })
        .keys("EW NAME{Enter}")
        // Enter on nothing keeps an entry, Backspace on nothing asks for it again, Esc keeps it too.
        .keys("35{Enter}P1{Enter}X{Backspace}{Backspace}{Esc}{Esc}");
    m.run("");
    EXPECT_EQ(m.slot('A', 34), "34NEW NAME       ");
    EXPECT_EQ(m.slot('A', 35), "35ENTRY 35       ");
    EXPECT_EQ(m.slot('A', 1), " 1ENTRY 1        ");
    EXPECT_EQ(m.h.block().code_counts.substr(0, 2), "40") << "DISPLAY/EDIT leaves the counts";
}

// With two entries, 3 lies above the count and x is no digit, so both are passed over and 2
// selects without Enter. The new text has 19 of 20 characters and still needs its Enter.
TEST(CodeEntry, ShortTableEditTakesOneDigitUpToItsCount) {
    Maintenance m;
    m.write_table('K', {"BAPTISM", "TRANSFER"});
    m.keys("K2")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(21, 2, 41), "Enter code of information to be edited: _");
            EXPECT_EQ(s.text_at(7, 29, 10), "2 TRANSFER");
        })
        .keys("3x2PROFESSION OF FAITH{Enter}{Esc}{Esc}");
    m.run("");
    EXPECT_EQ(m.record(53).substr(0, 42), shared::short_slot(1, "BAPTISM") + shared::short_slot(2, "PROFESSION OF FAITH"));
}

// A single digit is padded, 5 to "05", and one star fills both positions. A refused 0 stays in the
// field, so the later 3 completes "03". Esc halfway through the number of ELDERS drops the name
// too, leaving three entries.
TEST(CodeEntry, GroupNumbersAreTwoDigitsOrStars) {
    Maintenance m;
    m.keys("G1")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(6, 1, 80), "       1 _____________ __     __ _____________ __     __ _____________ __       ");
        })
        .keys("CHOIR{Enter}5{Enter}MEN{Enter}0{Enter}")
        .then([](const Screen& s) {
            EXPECT_EQ(s.text_at(6, 24, 2), "05") << "shown as stored";
            EXPECT_EQ(s.text_at(19, 22, 36), invalid_entry);
            EXPECT_EQ(s.text_at(7, 24, 2), "0_");
        })
        .keys("0")  // "00" cannot be entered
        .keys("3YOUTH{Enter}*ELDERS{Enter}1{Esc}{Esc}");
    m.run("");
    EXPECT_EQ(m.slot('G', 1), " 1CHOIR        05");
    EXPECT_EQ(m.slot('G', 2), " 2MEN          03");
    EXPECT_EQ(m.slot('G', 3), " 3YOUTH        **");
    EXPECT_EQ(m.slot('G', 4), std::string(17, ' '));
    EXPECT_EQ(m.record(54).substr(12, 2), " 3");
    EXPECT_EQ(m.h.console().beeps(), 2);
}
