// Inquiry and edit, the pages and their fields: every value beside its edit code, the code
// prompt, the fields opened by their codes in the edit form, and the lists whose entries move up
// when one is emptied.
#include <gtest/gtest.h>

#include "edit_fixture.hpp"
#include "screen/edit_screen_texts.hpp"
#include "screen/field_input.hpp"
#include "screen/person_form.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"
#include "records/text.hpp"

using edit_fixture::EditFixture;
using platform::Screen;
using shared::get;
using shared::set;
namespace p1 = shared::page1;
namespace p2 = shared::page2;

using edit_fixture::Family;

namespace {

// Builds the family links field as it is stored: five digits for each person, filled with zeros to
// 65, which is thirteen links. The order is spouse, father, mother, then the children, so {2, 0,
// 0, 3} means wife 2, no parents on file and first child 3. More than thirteen persons must not be
// passed, since the unsigned subtraction would wrap.
std::string links_text(std::initializer_list<long> persons) {
    std::string text;
    for (long p : persons) text += shared::record_number_text(p);
    return text + std::string(65 - text.size(), '0');
}

}  // namespace

TEST(EditPages, EveryValueStandsBesideItsCodeOnPagesOneAndTwo) {
    Family f;
    f.type("1{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(2, 4, 20), "RECORD NUMBER: 00001");
        EXPECT_EQ(s.text_at(3, 1, 17), " 1 status code: A");
        EXPECT_EQ(s.text_at(5, 33, 7), "4 MI: A");
        EXPECT_EQ(s.text_at(3, 47, 33), "17 home ph: (937) 555-0100 pub: N");
        EXPECT_EQ(s.text_at(5, 47, 17), "19 nickname: JACK");
        // Each group takes ten columns, its code and then the month and year it dates from: the
        // stored since value 0199 is shown as 01/99.
        EXPECT_EQ(s.text_at(19, 1, 30), "01 01/99  02 02/99  03 03/99  ");
        EXPECT_EQ(s.text_at(19, 46, 8), "02  03  ");
        EXPECT_EQ(s.text_at(24, 1, 30), "Enter code of data to edit: __");
    });
    f.type("P").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(1, 2, 47), "RECORD NUMBER: 00001        NAME: SMITH, JOHN A");
        // Unfilled places are shown as underscores, which makes the field widths visible: twelve
        // for the first name, one for the middle initial and thirty for the last name (SMITH and
        // 25 underscores).
        EXPECT_EQ(s.text_at(3, 2, 59), "1 spouse:     MARY________ _ SMITH" + std::string(25, '_'));
        EXPECT_EQ(s.text_at(8, 1, 31), " 5 child 2:    BOB_________ _ S");
    });
    // No potential-member page for status A: P comes back to page 1.
    f.type("P").check([](const Screen& s) { EXPECT_EQ(s.text_at(3, 1, 17), " 1 status code: A"); });
    f.type("{Esc}{Esc}").run_edit();
}

// A single digit needs Enter because a second one could follow, while 07 is complete at its second
// digit. The 0{Enter} typed first must leave the prompt ready for the real code.
TEST(EditPages, ACodeOfOneOrTwoDigitsOpensItsFieldAndZeroIsIgnored) {
    for (const char* code : {"7{Enter}", "07"}) {
        Family f;
        f.type(std::string("1{Enter}0{Enter}") + code).check([](const Screen& s) {
            EXPECT_EQ(s.text_at(25, 14, 52), "[TAB] for cursor movement / [DELETE] to delete field");
            EXPECT_EQ(s.cursor_row(), 8);
            EXPECT_EQ(s.cursor_col(), 17);
        });
        // The head's address changed: the family question comes, answered N.
        f.type("APT 4{Enter}{Esc}N{Esc}").run_edit();
        EXPECT_EQ(get(f.page1_of(1), p1::address_two), shared::left_justified("APT 4", 25)) << code;
    }
}

// The name key is made of four letters of the last name, two taken from the first name and the
// middle initial. JOHN A gives SMIT, JH, A, and JON gives JN in the middle, so a change of the
// first name alone also touches NAM.NDX.
TEST(EditPages, TabKeepsTheLastNameAndGoesOnToTheFirstName) {
    Family f;
    const std::string nam = f.h.bytes("NAM.NDX");
    f.type("1{Enter}2{Enter}{Tab}").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 5);
        EXPECT_EQ(s.cursor_col(), 16);
    });
    // Enter closes the field and returns to the code prompt; the first Esc then leaves the person
    // and the second the search screen.
    f.type("JON{Enter}{Esc}{Esc}").run_edit();
    EXPECT_EQ(get(f.page1_of(1), p1::last_name), shared::left_justified("SMITH", 30));
    EXPECT_EQ(get(f.page1_of(1), p1::first_name), shared::left_justified("JON", 12));
    // JON rekeys SMITJHA to SMITJNA in place.
    const std::size_t at = nam.find("SMITJHA");
    // Without the key the replace below would throw, so the test stops here instead.
    ASSERT_NE(at, std::string::npos);
    std::string rekeyed = nam;
    rekeyed.replace(at, 7, "SMITJNA");
    // Comparing the whole file shows that the entry kept its position and that no other entry
    // moved; putting the keys in order is left to SORT.
    EXPECT_EQ(f.h.bytes("NAM.NDX"), rekeyed);
    EXPECT_EQ(f.h.session().current_program, "SORT");
}

TEST(EditPages, TenPhoneDigitsWaitForEnterTabOrEscAndEscRestores) {
    Family f;
    const std::string before = f.h.bytes("MASFL.DAT");
    // The first 1 finds the person, 17 is the code of the home phone, and the ten digits after it
    // are the new number. A full field does not close by itself.
    f.type("1{Enter}179375551234").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(25, 28, 23), "[ENTER], [TAB] or [ESC]");
        EXPECT_EQ(s.text_at(3, 60, 13), "937) 555-1234");
    });
    // Esc restores the phone and leaves the person; found again, he has his old number.
    f.type("{Esc}1{Enter}").check([](const Screen& s) { EXPECT_EQ(s.text_at(3, 59, 14), "(937) 555-0100"); });
    f.type("{Esc}{Esc}").run_edit();
    EXPECT_EQ(f.h.bytes("MASFL.DAT"), before);
}

TEST(EditPages, AnEmptiedHomePhoneSetsThePublishCodeToN) {
    Family f;
    f.type("1{Enter}17{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(3, 59, 22), "(___) ___-____ pub: N ");
        EXPECT_EQ(s.cursor_row(), 4);  // on to the maiden name
    });
    // Enter closes the maiden name unchanged. Leaving the person then raises the family question,
    // because the head's phone has changed, and N answers it.
    f.type("{Enter}{Esc}N{Esc}").run_edit();
    EXPECT_EQ(shared::number_value(get(f.page1_of(1), p1::home_phone)), 0);
    EXPECT_EQ(get(f.page2_of(1), p2::publish), "N");
}

TEST(EditPages, GroupCodeOpensTheFirstEmptySlotAndDeleteThereChangesNothing) {
    Family f;
    const std::string groups = get(f.page2_of(1), p2::groups);
    f.type("1{Enter}31").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 19);
        // Groups 1 to 3 are filled and each takes ten columns from column 1, so slot 4 starts at 1
        // + 3 * 10 = 31.
        EXPECT_EQ(s.cursor_col(), 31);
    });
    // Delete empties slot 4 (nothing moves) and goes on to the talents' first empty slot.
    f.type("{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.cursor_row(), 19);
        // Talents start at column 46 and take four columns each. With two filled, the first empty
        // one is at 46 + 2 * 4 = 54.
        EXPECT_EQ(s.cursor_col(), 54);
    });
    f.type("{Esc}{Esc}").run_edit();
    EXPECT_EQ(get(f.page2_of(1), p2::groups), groups);
}

TEST(EditPages, EmptyingATalentMovesTheLaterOnesUp) {
    Family f;
    // 32 opens talent 3 (the first empty); Backspace goes back to talent 2.
    f.type("1{Enter}32").check([](const Screen& s) { EXPECT_EQ(s.cursor_col(), 54); });
    f.type("{Backspace}").check([](const Screen& s) { EXPECT_EQ(s.cursor_col(), 50); });
    // Delete removes it and goes on to the interests, as TAB would.
    f.type("{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(19, 46, 8), "02  __  ");
        EXPECT_EQ(s.cursor_col(), 66);
    });
    f.type("{Esc}{Esc}").run_edit();
    // The field holds twelve codes of two digits, so with only talent 1 left, 22 zeros follow it.
    EXPECT_EQ(get(f.page1_of(1), p1::talents), "02" + std::string(22, '0'));
}

TEST(EditPages, EmptyingAGroupOrAPastoralDateMovesTheWholeEntriesAfterItUp) {
    Family f;
    {
        auto persons = shared::open_person_files(f.h.folder());
        std::string page2 = persons.masfl.read(2);
        set(page2, p2::pastoral, "030105??04020390" + std::string(16, '0'));
        persons.masfl.write(2, page2);
    }
    // 31 opens group slot 4; nine Backspaces lead back through the three slots before it to the
    // code of slot 1, whose Delete takes the group out with its month and year.
    std::string back;
    for (int i = 0; i < 9; ++i) back += "{Backspace}";
    f.type("1{Enter}31" + back + "{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(19, 1, 30), "02 02/99  03 03/99  __ __/__  ");
    });
    f.type("{Esc}1{Enter}P18{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(11, 64, 11), "04 02/03/90");
        EXPECT_EQ(s.text_at(12, 64, 11), "__ __/__/__");
    });
    f.type("{Esc}{Esc}").run_edit();
    EXPECT_EQ(get(f.page2_of(1), p2::groups), "020299030399" + std::string(60, '0'));
    EXPECT_EQ(get(f.page2_of(1), p2::pastoral), "04020390" + std::string(24, '0'));
}

TEST(EditPages, EmptyingChildTwoOfFourMovesTheOthersUp) {
    Family f;
    const std::string bob = get(f.page2_of(4), p2::family_links);
    // P turns to page 2, where 5 is the code of child 2. BOB stands there as person 4, and
    // removing him must close the gap, not leave an empty place between ANN and CARL.
    f.type("1{Enter}P5{Enter}{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(8, 1, 31), " 5 child 2:    CARL________ _ S");
        EXPECT_EQ(s.text_at(9, 1, 31), " 6 child 3:    DORA________ _ S");
        EXPECT_EQ(s.text_at(10, 1, 31), " 7 child 4:    ____________ _ _");
        EXPECT_EQ(s.cursor_row(), 9);  // on to child 3, as after TAB
    });
    f.type("{Esc}{Esc}").run_edit();
    // The links were 2, 0, 0, 3, 4, 5, 6; the 4 is gone, 5 and 6 have each moved up one place, and
    // the last place is zero again.
    EXPECT_EQ(get(f.page2_of(1), p2::family_links), links_text({2, 0, 0, 3, 5, 6}));
    EXPECT_EQ(get(f.page2_of(4), p2::family_links), bob);  // the child's own record is not changed
}

// The index files are joined into one string before and after the run, so both loops must name
// them in the same order. The script holds no N, because a new nickname does not raise the family
// question.
TEST(EditPages, ANicknameChangeRewritesThePersonAndTouchesNoIndex) {
    Family f;
    std::string indexes;
    for (const char* file : {"MAS.NDX", "NAM.NDX", "ZIP.NDX", "ENV.NDX", "ENVNY.NDX", "SYSFL.DAT"})
        indexes += f.h.bytes(file);
    const std::string wife = f.page1_of(2) + f.page2_of(2);
    // Recording has to be on before the run: the saving message is looked for in the output, not
    // on the final screen.
    f.h.console().record_output(true);
    f.type("1{Enter}19JAY{Enter}{Esc}{Esc}").run_edit();
    EXPECT_NE(f.h.console().output().find("Saving..."), std::string::npos);
    std::string after;
    for (const char* file : {"MAS.NDX", "NAM.NDX", "ZIP.NDX", "ENV.NDX", "ENVNY.NDX", "SYSFL.DAT"})
        after += f.h.bytes(file);
    EXPECT_EQ(after, indexes);
    EXPECT_EQ(get(f.page2_of(1), p2::nickname), shared::left_justified("JAY", 10));
    EXPECT_EQ(f.page1_of(2) + f.page2_of(2), wife);
    // No index was touched, so krvedi goes back to KIRV directly and not by way of SORT.
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

TEST(EditPages, TheScreenTextsComeFromLscreenDatAndAShortLineFromTheBuiltInText) {
    Family f;
    const auto built_in = shared::built_in_edit_screen_texts();
    for (std::size_t i = 0; i < built_in.size(); ++i) EXPECT_EQ(built_in[i].size(), shared::edit_screen_line_lengths[i]);
    // Line 1 too short (the built-in page 1 is shown), line 2 the installation's own.
    std::string page2(shared::edit_screen_line_lengths[1], ' ');
    // Replacing twelve characters by twelve keeps the line at its listed length. A shorter line
    // would be refused like the first one, and the built-in text would be shown.
    page2.replace(0, 12, "1 HUSBAND:  ");
    testing_support::write_file_bytes(f.h.folder() / "lscreen.dat", "SHORT\r\n" + page2 + "\r\n");
    f.type("1{Enter}").check([](const Screen& s) { EXPECT_EQ(s.text_at(3, 1, 16), " 1 status code: "); });
    f.type("P").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(3, 2, 26), "1 HUSBAND:    MARY        ");
        EXPECT_EQ(s.text_at(17, 1, 3), "\xC4\xC4\xC4");  // the frame's line over the text
    });
    f.type("{Esc}{Esc}").run_edit();
}

// The screen texts are made from the rows of the pages: every row's edit label and empty mask
// (in the entry form and in the edit form, which may ask it by another descriptor), drawn over
// the text of its page, stand there already, and no row covers another's.
TEST(EditPages, EveryRowDrawnOverTheScreenTextOfItsPageChangesNothing) {
    testing_support::Harness h;
    auto& screen = h.session().screen();
    const auto texts = shared::built_in_edit_screen_texts();
    const shared::FormLayout pages[] = {shared::person_page_one_layout({}), shared::person_page_two_layout(),
                                        shared::potential_member_layout()};
    const platform::Attribute attr{7};
    const auto whole_screen = [&] {
        std::string cells;
        for (int row = 1; row <= 25; ++row) cells += screen.row_text(row);
        return cells;
    };
    for (int page = 1; page <= 3; ++page) {
        shared::show_edit_screen_text(h.session(), texts, page, attr);
        const std::string text = whole_screen();
        for (const shared::FormRow& row : pages[page - 1].rows) {
            shared::show_edit_screen_text(h.session(), texts, page, attr);
            screen.write_cells(row.field.row, shared::edit_label_col_of(row), shared::edit_label_of(row), attr);
            for (const shared::FieldDescriptor& d : {row.field, row.edit_field.value_or(row.field)})
                screen.write_cells(d.row, d.col, shared::field_mask(d), attr);
            EXPECT_EQ(whole_screen(), text) << "page " << page << ", code " << row.edit_code << " at row " << row.field.row
                                   << ", column " << row.field.col;
        }
    }
}

TEST(EditPages, AnEmptiedMembershipDateSetsTheMembershipCodeToZero) {
    Family f;
    {
        // Records 1 and 2 of MASFL.DAT are the two pages of person 1; person n has 2n - 1 and 2n.
        // The block closes before run_edit, so these file objects are gone when krvedi opens the
        // files itself.
        auto persons = shared::open_person_files(f.h.folder());
        std::string page1 = persons.masfl.read(1), page2 = persons.masfl.read(2);
        set(page1, p1::membership_date, "010190");
        set(page2, p2::membership, "2");
        persons.masfl.write(1, page1);
        persons.masfl.write(2, page2);
    }
    f.type("1{Enter}28").check([](const Screen& s) { EXPECT_EQ(s.text_at(14, 64, 10), "01/01/90 2"); });
    f.type("{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(14, 64, 10), "__/__/__ _");
        EXPECT_EQ(s.cursor_row(), 15);  // on to code 29
    });
    f.type("{Esc}{Esc}").run_edit();
    EXPECT_EQ(get(f.page1_of(1), p1::membership_date), "000000");
    EXPECT_EQ(get(f.page2_of(1), p2::membership), "0");
}

// Delete on the month an alternate mailing begins means no alternate mailing, as a from month
// left empty does in member entry: the period and the alternate address are emptied, and the
// screen shows them empty.
TEST(EditPages, DeleteOnTheAlternateFromMonthEndsTheAlternateMailing) {
    Family f;
    {
        auto persons = shared::open_person_files(f.h.folder());
        std::string page1 = persons.masfl.read(3), page2 = persons.masfl.read(4);
        set(page1, p1::alternate_from, "1101");
        set(page1, p1::alternate_address, "PO BOX 9");
        set(page1, p1::alternate_city, "NAPLES");
        set(page2, p2::alternate_thru, "0331");
        set(page2, p2::alternate_state, "FL");
        set(page2, p2::alternate_zip, "341020000");
        persons.masfl.write(3, page1);
        persons.masfl.write(4, page2);
    }
    f.type("2{Enter}P24").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(21, 28, 14), "11/01 thru 03/");
        EXPECT_EQ(s.text_at(21, 55, 8), "PO BOX 9");
    });
    f.type("{Delete}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(21, 28, 27), "__/__ thru __/__  address: ");
        EXPECT_EQ(s.text_at(21, 55, 25), std::string(25, '_'));
        EXPECT_EQ(s.text_at(22, 29, 15), std::string(15, '_'));
        EXPECT_EQ(s.text_at(22, 53, 2), "__");
        EXPECT_EQ(s.text_at(22, 68, 10), "_____-____");
        EXPECT_EQ(s.text_at(24, 1, 30), "Enter code of data to edit: __");
    });
    f.type("{Esc}{Esc}").run_edit();
    const std::string page1 = f.page1_of(2), page2 = f.page2_of(2);
    EXPECT_EQ(get(page1, p1::alternate_from), "    ");
    EXPECT_EQ(get(page2, p2::alternate_thru), "    ");
    EXPECT_TRUE(shared::is_blank(get(page1, p1::alternate_address)));
    EXPECT_TRUE(shared::is_blank(get(page1, p1::alternate_city)));
    EXPECT_TRUE(shared::is_blank(get(page2, p2::alternate_state)));
    EXPECT_TRUE(shared::is_blank(get(page2, p2::alternate_zip)));
}

// A value refused after input (a ZIP code of six digits, an address configuration above 28)
// leaves the field's value as it was; Backspace then leaves the field showing that value.
TEST(EditPages, BackspaceAfterARefusedValueShowsTheValueKept) {
    struct Case {
        const char* keys;
        int row, col;
        const char* shown;
    } cases[] = {
        {"10123456{Enter}{Backspace}", 11, 14, "45501-____"},
        {"1229{Enter}{Backspace}", 13, 27, "05"},
    };
    for (const Case& c : cases) {
        Family f;
        {
            auto persons = shared::open_person_files(f.h.folder());
            std::string page2 = persons.masfl.read(2);
            set(page2, p2::address_configuration, "05");
            persons.masfl.write(2, page2);
        }
        const std::string before = f.h.bytes("MASFL.DAT");
        f.type(std::string("1{Enter}") + c.keys).check([&](const Screen& s) {
            EXPECT_EQ(s.text_at(c.row, c.col, static_cast<int>(std::string(c.shown).size())), c.shown) << c.keys;
        });
        f.type("{Esc}{Esc}").run_edit();
        EXPECT_EQ(f.h.bytes("MASFL.DAT"), before) << c.keys;
    }
}
