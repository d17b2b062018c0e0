// Inquiry and edit, leaving a changed person: the name rekeyed in place, the head's new address
// carried to his family on request, the duplicate envelope, a new potential-member record, the
// help viewer's round trip back to the same field, and the default state.
#include <gtest/gtest.h>

#include "edit_fixture.hpp"
#include "data/church_file.hpp"
#include "records/mbf_single.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"
#include "records/text.hpp"

using edit_fixture::Family;
using platform::Screen;
using shared::get;
using shared::get_int16;
using shared::left_justified;
namespace p1 = shared::page1;
namespace p2 = shared::page2;

namespace {

// Decodes the first four bytes of an 8-byte ZIP.NDX entry as a Microsoft Binary Format single.
// Entries are read by position, so callers count on entry n still belonging to person n, which
// holds as long as nothing has sorted the index.
float zip_of_entry(const Family& f, long n) {
    return shared::mbf_single_value(f.record("ZIP.NDX", 8, n).substr(0, 4));
}

}  // namespace

TEST(EditSave, SmithBecomesSmytheInPlaceInTheNameIndex) {
    Family f;
    // Taken before any key is played, so the final comparison covers every byte of the index and
    // not just the changed entry.
    const std::string nam = f.h.bytes("NAM.NDX");
    f.h.console().record_output(true);
    f.type("2{Enter}2{Enter}SMYTHE{Enter}{Esc}{Esc}").run_edit();
    EXPECT_NE(f.h.console().output().find("Saving..."), std::string::npos);
    std::string rekeyed = nam;
    // The length 9 is given because the key ends in a zero byte, which would otherwise cut the
    // literal short. The last two bytes are person 2's number, low byte first.
    const std::size_t at = nam.find(std::string("SMITMR \x02\0", 9));
    ASSERT_NE(at, std::string::npos);
    // The key holds just four letters of the last name, so SMIT becomes SMYT. Seven bytes replace
    // seven, and the record number behind them keeps its place.
    rekeyed.replace(at, 7, "SMYTMR ");
    EXPECT_EQ(f.h.bytes("NAM.NDX"), rekeyed);
    EXPECT_EQ(get(f.page1_of(2), p1::last_name), left_justified("SMYTHE", 30));
    EXPECT_EQ(f.h.session().current_program, "SORT");
    EXPECT_EQ(f.h.block().name_index_changed, 1);
    EXPECT_EQ(f.h.block().zip_index_changed, 0);
}

// The delete question after a rename holds krvedi until Y or N: NAM.NDX waits rekeyed in place,
// and answered N the way out still starts SORT for it.
TEST(EditSave, ARenameLeftThroughTheDeleteQuestionAnsweredNoIsStillSorted) {
    Family f;
    // Esc and Enter do not answer the delete question: after both keys it still stands on row 24.
    f.type("2{Enter}2{Enter}SMYTHE{Enter}D{Esc}{Enter}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(24, 1, 16), "Delete record #0");
    });
    f.type("N{Esc}{Esc}").run_edit();
    EXPECT_EQ(get(f.page1_of(2), p1::last_name), left_justified("SMYTHE", 30));
    EXPECT_NE(f.h.bytes("NAM.NDX").find("SMYTMR "), std::string::npos);
    EXPECT_EQ(f.h.session().current_program, "SORT");
    EXPECT_EQ(f.h.block().name_index_changed, 1);
}

TEST(EditSave, TheHeadsNewAddressFollowsToTheFamilyAtHisOldAddressWhenAnsweredYes) {
    Family f;
    {  // DORA, grown up, lives elsewhere.
        // The inner block ends the life of these file objects before the program under test runs
        // on the same folder.
        auto persons = shared::open_person_files(f.h.folder());
        // Each person takes two MASFL.DAT records, so page one of person 6 is record 2 * 6 - 1 =
        // 11.
        std::string dora = persons.masfl.read(11);
        shared::set(dora, p1::address_one, "9 COLLEGE ROAD");
        persons.masfl.write(11, dora);
    }
    const std::string dora = f.page1_of(6);
    // In "1045503" the two digits 10 complete the code without Enter, and 45503 goes into the zip
    // field. The question comes when Esc leaves the head's record.
    f.type("1{Enter}6{Enter}12 ELM STREET{Enter}1045503{Enter}{Esc}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(24, 1, 60), "Change address/phone number of spouse and children  [Y/N]: _");
    });
    f.type("y{Esc}").run_edit();
    // Persons 1 to 5 are the head, his wife and the three children still at his old address. DORA
    // is linked as his child too, but her differing address keeps her out.
    for (long n = 1; n <= 5; ++n) {
        EXPECT_EQ(get(f.page1_of(n), p1::address_one), left_justified("12 ELM STREET", 25)) << n;
        // The five digits typed are filled with zeros to the nine of the field, while the index
        // entry holds the five-digit number alone.
        EXPECT_EQ(get(f.page1_of(n), p1::zip), "455030000") << n;
        EXPECT_EQ(zip_of_entry(f, n), 45503.0f) << n;
    }
    EXPECT_EQ(f.page1_of(6), dora);
    EXPECT_EQ(zip_of_entry(f, 6), 45501.0f);
    EXPECT_EQ(f.h.block().zip_index_changed, 1);
}

TEST(EditSave, AnsweredNoOnlyTheHeadMoves) {
    Family f;
    const std::string wife = f.page1_of(2);
    f.type("1{Enter}6{Enter}12 ELM STREET{Enter}{Esc}N{Esc}").run_edit();
    EXPECT_EQ(get(f.page1_of(1), p1::address_one), left_justified("12 ELM STREET", 25));
    EXPECT_EQ(f.page1_of(2), wife);
}

TEST(EditSave, AnEnvelopeNumberAnotherPersonHasIsRefusedAndTheOldOneStays) {
    Family f;
    // Both envelope indexes are joined into one string, so a single comparison shows that neither
    // was touched.
    const std::string env = f.h.bytes("ENV.NDX") + f.h.bytes("ENVNY.NDX");
    // Code 16 is followed by 012, which clashes with the head's stored 0012 although it is typed
    // with fewer digits.
    f.type("2{Enter}16012{Enter}{Esc}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(24, 1, 56), "Envelope number: Duplicate entry ... [ENTER] to continue");
    });
    f.type("{Enter}{Esc}").run_edit();
    EXPECT_EQ(f.h.bytes("ENV.NDX") + f.h.bytes("ENVNY.NDX"), env);
    EXPECT_EQ(shared::number_value(get(f.page1_of(2), p1::envelope)), 0);
    EXPECT_EQ(get(f.page1_of(1), p1::envelope), "0012");
}

TEST(EditSave, StatusPGivesANewPotentialMemberRecordAtTheCounter) {
    Family f;
    f.type("2{Enter}1{Enter}P{Enter}PP").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(6, 5, 18), "PRESENT MEMBERSHIP");
        EXPECT_EQ(s.text_at(24, 1, 35), "Enter code of data to edit: _      ");
    });
    // One digit is the code: no ENTER.
    f.type("1FIRST BAPTIST{Enter}{Esc}{Esc}").run_edit();
    EXPECT_EQ(f.record("POTFL.DAT", 180, 1).substr(0, 30), "00002" + left_justified("FIRST BAPTIST", 25));
    // Bytes 4 and 5 of the 9-byte MAS.NDX entry point to the person's POTFL.DAT record. The new
    // record took number 1, and the counter then moves on to 2.
    EXPECT_EQ(get_int16(f.record("MAS.NDX", 9, 2), 4), 1);
    EXPECT_EQ(f.system_record(6), "     2");
    EXPECT_EQ(get(f.page1_of(2), p1::status), "P");
}

TEST(EditSave, TheHelpViewerHandsBackToTheSameField) {
    Family f;
    f.type("1{Enter}21?").check([](const Screen& s) {
        EXPECT_NE(s.dump().find("ENTRY 3"), std::string::npos);  // the occupation list
    });
    // Esc closes the list with code 21 still chosen and the cursor in the field, so the 03 typed
    // next lands there without the code being entered again.
    f.type("{Esc}").check([](const Screen& s) {
        EXPECT_EQ(s.text_at(3, 1, 17), " 1 status code: A");
        EXPECT_EQ(s.cursor_row(), 7);
        EXPECT_EQ(s.cursor_col(), 73);
        EXPECT_EQ(s.text_at(24, 1, 30), "Enter code of data to edit: 21");  // the prompt as it stood
    });
    f.type("03{Enter}{Esc}{Esc}").run_edit();
    EXPECT_EQ(get(f.page1_of(1), p1::occupation), "03");
    EXPECT_EQ(f.h.block().inquiry_edit.help_resume, 0);
}

TEST(EditSave, AStateLeftEmptyTakesTheInstallationsState) {
    // The installation's setting wins even where the church's address names another state. With no
    // setting the state comes from the city line, and a line without one leaves two blanks.
    struct Case {
        const char* setting;
        const char* city_line;
        const char* state;
    } cases[] = {
        {"OH", "DAYTON, KY 45501", "OH"},
        {"", "SPRINGFIELD, KY 40601", "KY"},
        {"", "SPRINGFIELD", "  "},
    };
    for (const Case& c : cases) {
        Family f;
        f.h.settings().default_state = c.setting;
        shared::write_church_address(f.h.folder(), "", {"1 CHURCH ROAD", c.city_line});
        f.type("3{Enter}9{Enter}{Delete}{Esc}{Esc}").run_edit();
        EXPECT_EQ(get(f.page1_of(3), p1::state), c.state) << c.city_line;
    }
}

TEST(EditSave, ARelativeNamedOnPageTwoIsLinkedBothWaysOnce) {
    Family f;
    // DORA (6) names her mother MARY and her father JOHN A, who holds her as a child already.
    f.type("6{Enter}P3{Enter}MARY{Enter}{Enter}{Enter}2{Enter}JOHN{Enter}A{Enter}{Enter}{Esc}{Esc}").run_edit();
    // The links are 13 slots of five digits: spouse, father, mother, then children from the fourth
    // on. DORA gets 00001 as father and 00002 as mother.
    EXPECT_EQ(get(f.page2_of(6), p2::family_links), "00000" "00001" "00002" + std::string(50, '0'));
    EXPECT_EQ(get(f.page2_of(2), p2::family_links), "00000" "00000" "00000" "00006" + std::string(45, '0'));
    // 00006 stands once among the father's children: naming him from DORA's side adds no second
    // link.
    EXPECT_EQ(get(f.page2_of(1), p2::family_links), "00002000000000000003000040000500006" + std::string(30, '0'));
}

// A shut-in who is no longer one keeps his SVIS.DAT record, and made a shut-in again he finds
// his kind of shut-in and his visits in it as they were: nothing is written over them.
TEST(EditSave, AFormerShutInMadeAShutInAgainKeepsHisKindAndVisits) {
    Family f;
    auto shut_in = testing_support::PersonStore::person("BAKER", "ALMA", "", 'F');
    // Set before the person is added, so that the fixture gives her a visits record, whose number
    // is read from byte 6 of her MAS.NDX entry.
    shared::set(shut_in.record.page1, p1::shut_in, "Y");
    const long n = f.add(std::move(shut_in));
    const long visits_record = get_int16(f.record("MAS.NDX", 9, n), 6);
    ASSERT_EQ(visits_record, 1);
    // The parts add up to 5 + 2 + 28 + 8 + 60 = 103 characters, a full SVIS.DAT record.
    const std::string kept = shared::record_number_text(n) + "02" + "0101261403261502262601270000" +
                             "06022601" + std::string(60, '0');
    {
        auto visits = shared::open_visit_files(f.h.folder());
        visits.svis.write(visits_record, kept);
    }
    const std::string counter = f.system_record(7);
    f.type(std::to_string(n) + "{Enter}20N{Enter}{Esc}").check([&](const Screen&) {
        EXPECT_EQ(get(f.page1_of(n), p1::shut_in), "N");
        EXPECT_EQ(f.record("SVIS.DAT", 103, visits_record), kept);
    });
    f.type(std::to_string(n) + "{Enter}20Y{Enter}{Esc}{Esc}").run_edit();
    EXPECT_EQ(get(f.page1_of(n), p1::shut_in), "Y");
    EXPECT_EQ(f.record("SVIS.DAT", 103, visits_record), kept);
    // One record's length: the second Y appended nothing. The index entry and the counter below
    // confirm that the old record was taken up again and no new number used.
    EXPECT_EQ(f.h.bytes("SVIS.DAT").size(), 103u);
    EXPECT_EQ(get_int16(f.record("MAS.NDX", 9, n), 6), visits_record);
    EXPECT_EQ(f.system_record(7), counter);
}
