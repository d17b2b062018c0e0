// The lists through a real terminal: a request built in krvlst (members in one group, name
// order) shown as a screen list, "More lists?" answered Y, the output changed to the church
// member directory in a file, and the file compared with a golden file.
#include <gtest/gtest.h>

#include <string>

#include "installation.hpp"
#include "main/kirv_scripts.hpp"
#include "platform/file_names.hpp"
#include "data/code_tables.hpp"
#include "data/person_files.hpp"
#include "data/system_file.hpp"
#include "support/harness.hpp"
#include "support/list_church.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TestPerson;
using testing_support::TmuxSession;
using namespace shared;

namespace {

// Four persons: a couple in the choir, a member who is not, and a potential member in the choir.
void write_persons(const std::filesystem::path& folder) {
    open_code_file(folder).write_table('G', {group_slot(1, "COUNCIL", 12), std::string(17, ' '), std::string(17, ' '),
                                             std::string(17, ' '), group_slot(5, "CHOIR", 0)});
    testing_support::ListChurch church(folder);
    const std::string choir = "050120" + std::string(66, '0');
    church.add(TestPerson("WALKER", "JOHN").p1(page1::marital_status, "M").p2(page2::family_link(1), "00002")
                   .p2(page2::groups, choir).p1(page1::home_phone, "9375551000").p2(page2::publish, "Y"));
    church.add(TestPerson("WALKER", "MARY").p1(page1::marital_status, "M").p1(page1::household, "S")
                   .p2(page2::family_link(1), "00001").p2(page2::groups, choir));
    church.add(TestPerson("ABBOTT", "ANN").p1(page1::address_one, "9 ELM ST").p1(page1::city, "DAYTON")
                   .p1(page1::zip, "454020000"));
    church.add(TestPerson("BAKER", "BOB", "P").p2(page2::groups, choir));
    CommonBlock block;
    church.write_indexes(block);
    block.counter_5 = 5;
    block.counter_6 = block.counter_7 = 1;
    SystemFile sys = open_system_file(folder);
    write_counters(sys, block);
}

}  // namespace

TEST(ListsThroughTmux, AScreenListThenTheDirectoryInAFile) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    kirv_scripts::install(folder.path());
    write_persons(folder.path());
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::log_in(kirv, kirv_scripts::master_password, "122226"));
    ASSERT_TRUE(kirv.wait_for("Current date: 12/22/26"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("REPORTS/MAILING LABELS"));
    kirv.send_text("5");

    // A new request step by step: screen list, name order, number and name, members only.
    ASSERT_TRUE(kirv.wait_for("Where should the list go?"));
    kirv.send_text("1");
    ASSERT_TRUE(kirv.wait_for("In what order?"));
    kirv.send_text("2");
    ASSERT_TRUE(kirv.wait_for("What should be shown of each person?"));
    kirv.send_text("1");
    ASSERT_TRUE(kirv.wait_for("Which persons?"));
    kirv.send_text("M");
    ASSERT_TRUE(kirv.wait_for("Start at position:"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Last person number:"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_text("C1");
    ASSERT_TRUE(kirv.wait_for("Criterion number:"));
    kirv.send_text("17");
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("From code:"));
    kirv.send_text("05");
    kirv.send_key("Enter");
    kirv.send_text("05");
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("1) are in group 05"));
    kirv.send_key("Enter");

    // The screen list: the couple, not the potential member.
    ASSERT_TRUE(kirv.wait_for("Count = 2 of 4"));
    const std::string list = kirv.capture();
    EXPECT_NE(list.find("List all members which:"), std::string::npos) << list;
    EXPECT_NE(list.find("00001 WALKER, JOHN"), std::string::npos) << list;
    EXPECT_NE(list.find("00002 WALKER, MARY"), std::string::npos) << list;
    EXPECT_EQ(list.find("BAKER"), std::string::npos) << list;
    ASSERT_TRUE(kirv.wait_for("More lists?"));
    kirv.send_text("Y");

    // Back in krvlst with the request filled in: the output becomes the directory in a file.
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_text("O");
    ASSERT_TRUE(kirv.wait_for("Where should the list go?"));
    kirv.send_text("4");
    ASSERT_TRUE(kirv.wait_for("Name of the file to write:"));
    kirv.send_text("directory.txt");
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("More lists?"));
    kirv.send_text("N");
    ASSERT_TRUE(kirv.wait_for("REPORTS/MAILING LABELS"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    const std::string text = testing_support::read_file_bytes(folder.path() / "directory.txt");
    const std::string golden = testing_support::read_file_bytes(std::string(KIRV_E2E_GOLDEN_DIR) + "/lists_directory.txt");
    EXPECT_EQ(text, golden);
}
