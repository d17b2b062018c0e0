// The maintenance program through a real terminal: three occupations typed into krvmnt from the
// master menu and printed to the printer file, which is compared with a golden file.
#include <gtest/gtest.h>

#include <string>

#include "installation.hpp"
#include "main/kirv_scripts.hpp"
#include "support/harness.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

TEST(MaintenanceThroughTmux, ThreeOccupationsEnteredAndPrinted) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    // A fresh church in a new temporary folder has no occupations yet, so the three typed below
    // take the numbers 1 to 3.
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    kirv_scripts::install(folder.path());
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::log_in(kirv, kirv_scripts::master_password, "122226"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_text("4");
    ASSERT_TRUE(kirv.wait_for("MAINTENANCE MENU"));
    // The date was typed at log-in as 122226, so the menu shows 12/22/26 whatever day the test
    // runs.
    ASSERT_TRUE(kirv.wait_for("12/22/26"));

    kirv.send_text("A1");
    ASSERT_TRUE(kirv.wait_for("[ESC] to end"));
    for (const char* occupation : {"TEACHER", "FARMER", "NURSE"}) {
        kirv.send_text(occupation);
        kirv.send_key("Enter");
    }
    // NURSE is typed last, so its row with number 3 shows that all three entries were taken before
    // Escape ends the input.
    ASSERT_TRUE(kirv.wait_for(" 3 NURSE"));
    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("ENTER DESIRED OPTION"));

    kirv.send_text("A3");
    ASSERT_TRUE(kirv.wait_for("List in Numerical or Alphabetical order?"));
    kirv.send_text("A");
    ASSERT_TRUE(kirv.wait_for("ENTER DESIRED OPTION"));
    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    std::string expected;
    // The printer file is compared byte for byte and ends its lines with CR LF, while the golden
    // file has only LF. A CR is therefore put before each LF: "A\n" is expected as "A\r\n".
    for (char c : testing_support::read_file_bytes(std::string(MAINTENANCE_GOLDEN_DIR) + "/three_occupations.prn")) {
        if (c == '\n') expected += '\r';
        expected += c;
    }
    EXPECT_EQ(testing_support::read_file_bytes(folder.path() / "LPT1.PRN"), expected);
}
