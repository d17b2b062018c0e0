// The change form of the church profile.
#include <gtest/gtest.h>

#include "kirv_scripts.hpp"
#include "main/church_profile_form.hpp"
#include "data/church_profile.hpp"
#include "data/system_file.hpp"
#include "support/harness.hpp"

using platform::Screen;
using platform::Script;
using testing_support::Harness;
using namespace kirv_scripts;

namespace {

// Runs the form directly, with no login or menu before it, so the colour table and the run are set
// up here. The form reads its keys from the harness, so a test must queue its script before
// calling this.
void change_form(Harness& h) {
    h.block().colours = shared::ColourTable::installed_default();
    main_program::KirvRun run{h.session(), main_program::Level::full, false, {}};
    main_program::change_profile(run);
}

// One Enter per field walks the whole form. A test that types in the first and last fields presses
// Enter alone on the nine between: 1 + 9 + 1 = 11.
constexpr int change_fields = 11;  // street ... year, master password

}  // namespace

TEST(ChurchProfileChange, ShowsTheStoredValuesAndEnterKeepsThem) {
    Harness h;
    kirv_scripts::install(h.folder());
    // Both files go into one string, so a changed byte in either one fails the comparison at the
    // end.
    const std::string before = h.bytes("SYSFL.DAT") + h.bytes("church.dat");
    Script s;
    s.check([](const Screen& screen) {
        EXPECT_EQ(screen.at(12, 5).ch, 0xC9);
        EXPECT_EQ(screen.text_at(13, 31, 15), "100 MAIN STREET");
        EXPECT_EQ(screen.text_at(22, 8, 10), "Year: 2026");
        EXPECT_EQ(screen.text_at(23, 8, 23), "Master password: ______");
        EXPECT_EQ(screen.text_at(20, 42, 11), "BAPTISM DAY");
        EXPECT_EQ(screen.at(20, 76).attr, 7);  // the shadow
    });
    // The last of these Enters falls on the empty master password, which must leave the stored one
    // as it is.
    for (int i = 0; i < change_fields; ++i) s.key("Enter");
    h.keys(s);
    change_form(h);
    EXPECT_EQ(h.bytes("SYSFL.DAT") + h.bytes("church.dat"), before);
}

TEST(ChurchProfileChange, ANewMasterPasswordNeedsTheCurrentOne) {
    // Each case gets its own harness and installation, so the password saved by the first is not
    // the current one in the second.
    for (bool right : {true, false}) {
        Harness h;
        kirv_scripts::install(h.folder());
        Script s;
        s.type("200 OAK AVENUE").key("Enter");
        for (int i = 1; i < change_fields - 1; ++i) s.key("Enter");
        s.type("NEWPW").key("Enter").type(right ? "PASTOR" : "WRONG1");
        if (!right)  // the refusal stays until a key is pressed
            s.check([](const Screen& screen) {
                EXPECT_EQ(screen.text_at(15, 15, 51), "** INVALID CURRENT PASSWORD...PASSWORD UNCHANGED **");
            }).type("x");
        h.keys(s);
        change_form(h);
        EXPECT_TRUE(h.console().script_done());
        // The password is stored in six characters, so the five of NEWPW are followed by a blank.
        EXPECT_EQ(record(h, 15), right ? "NEWPW " : "PASTOR");
        EXPECT_EQ(h.bytes("church.dat").substr(40, 14), "200 OAK AVENUE");  // saved either way
    }
}

// The journal holds what a save wrote until it is emptied, and an emptied log keeps its size: a
// profile's passwords would stay in KIRV.JNL after it. The log is cut back to its header instead.
TEST(ChurchProfileChange, NoPasswordStaysInTheJournalAfterTheFirstProfileOrAChange) {
    Harness h;
    kirv_scripts::install(h.folder());
    const auto no_password_in_journal = [&](const char* after) {
        // A journal that does not exist counts as empty and holds no password.
        const std::string journal = std::filesystem::exists(h.file("KIRV.JNL")) ? h.bytes("KIRV.JNL") : "";
        for (const char* password : {"PASTOR", "GIVING", "LEDGER", "NEWPW"})
            EXPECT_EQ(journal.find(password), std::string::npos) << password << " in KIRV.JNL after " << after;
    };
    no_password_in_journal("the first profile");
    Script s;
    s.type("200 OAK AVENUE").key("Enter");
    for (int i = 1; i < change_fields - 1; ++i) s.key("Enter");
    s.type("NEWPW").key("Enter").type("PASTOR");
    h.keys(s);
    change_form(h);
    // Without this the journal check could pass merely because the new password was never saved.
    ASSERT_EQ(record(h, 15), "NEWPW ");
    no_password_in_journal("a change of the profile");
}

TEST(ChurchProfileChange, EscLeavesTheProfileAsItWas) {
    // Esc comes on the second field, after the new street was already accepted with Enter, so an
    // accepted field must not reach the disk by itself.
    Harness h(std::move(Script{}.type("200 OAK AVENUE").key("Enter").key("Esc")));
    kirv_scripts::install(h.folder());
    const std::string before = h.bytes("church.dat");
    change_form(h);
    EXPECT_EQ(h.bytes("church.dat"), before);
}

TEST(ChurchProfileStorage, TheOneCharacterSettingsOfRecords31And32) {
    Harness h;
    kirv_scripts::install(h.folder());
    main_program::ChurchProfile p = main_program::load_church_profile(h.folder());
    p.flag_deviations = "N", p.display_name = "", p.left_margin = "9", p.family_spacing = "2", p.phone_side = "L";
    p.work_phone = "Y";
    p.statement_detail = "", p.by_period = "Y", p.by_account = "Y", p.three_level = "N";
    main_program::save_church_profile(h.folder(), p);
    // One character per setting, in the order assigned above, with a blank for an empty one: N,
    // blank for the display name, 9, 2, L, Y.
    EXPECT_EQ(record(h, 31), "N 92LY");
    // The empty statement detail is the leading blank, then come Y, Y, N and two blanks that fill
    // the record to six.
    EXPECT_EQ(record(h, 32), " YYN  ");
    const main_program::ChurchProfile back = main_program::load_church_profile(h.folder());
    EXPECT_EQ(back.display_name, "");  // a blank reads as none
    EXPECT_EQ(back.left_margin, "9");
    EXPECT_EQ(back.work_phone, "Y");
    EXPECT_EQ(back.statement_detail, "");
    EXPECT_EQ(back.by_period, "Y");
    EXPECT_EQ(back.three_level, "N");
    EXPECT_EQ(back.family_spacing, "2");
}
