// Member entry through a real terminal: a husband and then his wife, who names him as her
// spouse, typed into krvinp from the master menu; both records are linked in MASFL.DAT.
#include <gtest/gtest.h>

#include <string>

#include "installation.hpp"
#include "main/kirv_scripts.hpp"
#include "platform/file_names.hpp"
#include "support/harness.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

std::string family_links(const std::filesystem::path& folder, long slot) {
    const std::string masfl = testing_support::read_file_bytes(platform::resolve_file(folder, "MASFL.DAT"));
    const std::size_t page2 = static_cast<std::size_t>(2 * slot - 1) * 345;
    return masfl.size() >= page2 + 345 ? masfl.substr(page2 + 159, 65) : std::string();
}

std::string system_record(const std::filesystem::path& folder, int n) {
    const std::string sysfl = testing_support::read_file_bytes(platform::resolve_file(folder, "SYSFL.DAT"));
    return sysfl.substr(static_cast<std::size_t>(n - 1) * 6, 6);
}

void type_field(TmuxSession& t, std::string_view text) {
    if (!text.empty()) t.send_text(text);
    t.send_key("Enter");
}

}  // namespace

TEST(MemberEntryThroughTmux, AHusbandAndThenHisWifeNamingHimAsSpouse) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    kirv_scripts::install(folder.path());
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::log_in(kirv, kirv_scripts::master_password));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_text("1");
    ASSERT_TRUE(kirv.wait_for("RECORD NUMBER: 00001"));

    // The husband: page 1 to the household code, Ctrl-P to page 2, Ctrl-P to save.
    kirv.send_text("A");
    for (std::string_view field : {"SMITH", "JOHN", "", "MR", "100 MAIN STREET", "", "SPRINGFIELD"}) type_field(kirv, field);
    kirv.send_text("OH");
    type_field(kirv, "45501");
    type_field(kirv, "");   // carrier route
    type_field(kirv, "");   // address configuration
    kirv.send_text("MMH");
    ASSERT_TRUE(kirv.wait_for("relation to head: H"));
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("spouse:"));
    ASSERT_TRUE(kirv.wait_for("NAME: SMITH, JOHN"));
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("RECORD NUMBER: 00002"));

    // The wife: the last name and address kept with Enter, her husband named as spouse.
    kirv.send_text("A");
    for (std::string_view field : {"", "MARY", "", "MRS", "", "", "", "", "", "", ""}) type_field(kirv, field);
    ASSERT_TRUE(kirv.wait_for("zip code: 45501-0000"));
    kirv.send_text("FMS");
    ASSERT_TRUE(kirv.wait_for("relation to head: S"));
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("NAME: SMITH, MARY"));
    for (std::string_view field : {"JOHN", "", ""}) type_field(kirv, field);
    ASSERT_TRUE(kirv.wait_for("spouse:     JOHN"));
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("RECORD NUMBER: 00003"));

    // Esc on the first field: through the sorting step back to the master menu, and out.
    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    EXPECT_EQ(family_links(folder.path(), 2), "00001" + std::string(60, '0'));
    EXPECT_EQ(family_links(folder.path(), 1), "00002" + std::string(60, '0'));
    EXPECT_EQ(system_record(folder.path(), 3), "     2");
}
