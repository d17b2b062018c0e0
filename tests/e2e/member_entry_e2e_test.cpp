// Member entry through a real terminal: a husband and then his wife, who names him as her
// spouse, typed into krvinp from the master menu; both records are linked in MASFL.DAT.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "installation.hpp"
#include "main/kirv_scripts.hpp"
#include "platform/file_names.hpp"
#include "records/journal.hpp"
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

struct Head {
    std::string_view last, first, title, street, city, state, zip;
};

// Page 1 of a married man, head of his household, from the status code to the household code.
void type_head_of_household(TmuxSession& t, const Head& h) {
    t.send_text("A");
    for (std::string_view field : {h.last, h.first, std::string_view(), h.title, h.street, std::string_view(), h.city})
        type_field(t, field);
    t.send_text(h.state);
    type_field(t, h.zip);
    type_field(t, "");  // carrier route
    type_field(t, "");  // address configuration
    t.send_text("MMH");
}

// John Smith, the head of a household, typed and saved: page 1 to the household code, Ctrl-P to
// page 2, Ctrl-P to save; the next form offers record 2.
::testing::AssertionResult save_john_smith(TmuxSession& kirv) {
    type_head_of_household(kirv, {"SMITH", "JOHN", "MR", "100 MAIN STREET", "SPRINGFIELD", "OH", "45501"});
    if (auto shown = kirv.wait_for("relation to head: H"); !shown) return shown;
    kirv.send_key("C-p");
    if (auto shown = kirv.wait_for("spouse:"); !shown) return shown;
    if (auto shown = kirv.wait_for("NAME: SMITH, JOHN"); !shown) return shown;
    kirv.send_key("C-p");
    return kirv.wait_for("RECORD NUMBER: 00002");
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

    ASSERT_TRUE(save_john_smith(kirv));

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

// The second member of a family finds the area code of the first one's phone offered, and types
// her number in full over it, as most people do: the record holds the number as typed, and the
// publish code after it is hers alone.
TEST(MemberEntryThroughTmux, ASecondMembersPhoneTypedInFullOverTheOfferedAreaCode) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    kirv_scripts::install(folder.path());
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::log_in(kirv, kirv_scripts::master_password));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_text("1");
    ASSERT_TRUE(kirv.wait_for("RECORD NUMBER: 00001"));

    // The husband, with his phone typed whole: the area code 217 is offered from here on.
    type_head_of_household(kirv, {"LINCOLN", "ABE", "MR", "8 JACKSON STREET", "SPRINGFIELD", "IL", "62701"});
    type_field(kirv, "");  // envelope number
    kirv.send_text("2175550100");
    ASSERT_TRUE(kirv.wait_for("home ph: (217) 555-0100 pub: _"));
    kirv.send_text("Y");
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("NAME: LINCOLN, ABE"));
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("RECORD NUMBER: 00002"));

    // His wife: the family's name and address kept with Enter, then her own phone in full.
    kirv.send_text("A");
    for (std::string_view field : {"", "MARY", "", "MRS", "", "", "", "", "", "", ""}) type_field(kirv, field);
    kirv.send_text("FMS");
    type_field(kirv, "");  // envelope number
    ASSERT_TRUE(kirv.wait_for("home ph: (217) ___-____"));
    kirv.send_text("2175551234");
    ASSERT_TRUE(kirv.wait_for("home ph: (217) 555-1234 pub: _"));
    kirv.send_text("N");
    ASSERT_TRUE(kirv.wait_for("home ph: (217) 555-1234 pub: N"));
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("NAME: LINCOLN, MARY"));
    kirv.send_key("C-p");
    ASSERT_TRUE(kirv.wait_for("RECORD NUMBER: 00003"));
    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    const std::string masfl = testing_support::read_file_bytes(platform::resolve_file(folder.path(), "MASFL.DAT"));
    ASSERT_GE(masfl.size(), 4u * 345);
    EXPECT_EQ(masfl.substr(2 * 345 + 132, 10), "2175551234");  // her page 1: the home phone
    EXPECT_EQ(masfl.substr(3 * 345 + 226, 1), "N");            // her page 2: the publish code
    EXPECT_EQ(masfl.substr(2 * 345 + 121, 2), "IL");           // the state kept from his
    EXPECT_EQ(masfl.substr(0 * 345 + 132, 10), "2175550100");
}

// A termination signal while the next empty form waits: the terminal is given back (see the
// terminal tests), the saved person is on file, and the journal was checkpointed on the way out.
TEST(MemberEntryThroughTmux, ATerminationSignalAfterASaveCheckpointsTheJournal) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    kirv_scripts::install(folder.path());
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});
    ASSERT_TRUE(testing_support::log_in(kirv, kirv_scripts::master_password));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_text("1");
    ASSERT_TRUE(kirv.wait_for("RECORD NUMBER: 00001"));
    ASSERT_TRUE(save_john_smith(kirv));
    ASSERT_TRUE(shared::journal_holds_actions(folder.path()));
    kirv.signal_foreground(SIGTERM);
    ASSERT_TRUE(kirv.wait_for_format("#{pane_dead}", "1"));
    EXPECT_FALSE(shared::journal_holds_actions(folder.path()));
    EXPECT_EQ(system_record(folder.path(), 3), "     1");
}
