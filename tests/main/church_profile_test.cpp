// The change form of the church profile.
#include <gtest/gtest.h>

#include "kirv_scripts.hpp"
#include "main/church_profile_form.hpp"
#include "shared/system_file.hpp"
#include "support/harness.hpp"

using platform::Screen;
using platform::Script;
using testing_support::Harness;
using namespace kirv_scripts;

namespace {

void change_form(Harness& h) {
    h.block().colours = shared::ColourTable::installed_default();
    main_program::KirvRun run{h.session(), main_program::Level::full, false, {}};
    main_program::change_profile(run);
}

constexpr int change_fields = 11;  // street ... year, master password

}  // namespace

TEST(ChurchProfileChange, ShowsTheStoredValuesAndEnterKeepsThem) {
    Harness h;
    kirv_scripts::install(h.folder());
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
    for (int i = 0; i < change_fields; ++i) s.key("Enter");
    h.keys(s);
    change_form(h);
    EXPECT_EQ(h.bytes("SYSFL.DAT") + h.bytes("church.dat"), before);
}

TEST(ChurchProfileChange, ANewMasterPasswordNeedsTheCurrentOne) {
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
        EXPECT_EQ(record(h, 15), right ? "NEWPW " : "PASTOR");
        EXPECT_EQ(h.bytes("church.dat").substr(40, 14), "200 OAK AVENUE");  // saved either way
    }
}

TEST(ChurchProfileChange, EscLeavesTheProfileAsItWas) {
    Harness h(std::move(Script{}.type("200 OAK AVENUE").key("Enter").key("Esc")));
    kirv_scripts::install(h.folder());
    const std::string before = h.bytes("church.dat");
    change_form(h);
    EXPECT_EQ(h.bytes("church.dat"), before);
}
