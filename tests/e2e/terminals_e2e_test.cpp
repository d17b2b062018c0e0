// The real kirv on the terminals users start it in, through tmux: the default window of 80 x 24,
// a vt100 in the C locale (lines from its graphics set, no colours), and dumb, which is refused.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "kirv_login.hpp"
#include "kirv_sample_church.hpp"
#include "support/harness.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxOptions;
using testing_support::TmuxSession;

namespace {

class KirvOnTerminals : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        tools::write_sample_church(church.path(), 12);
    }
    // kirv in the church, with TERM and the locale given as a user's shell would give them.
    TmuxOptions kirv(std::vector<std::string> environment, int rows) {
        TmuxOptions options;
        options.command = {"env"};
        for (auto& variable : environment) options.command.push_back(std::move(variable));
        options.command.push_back(KIRV_BINARY);
        options.folder = church.path();
        options.rows = rows;
        return options;
    }
    testing_support::TempFolder church;
};

std::vector<std::string> lines_of(const std::string& pane) {
    std::vector<std::string> lines;
    std::istringstream in(pane);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(KirvOnTerminals, The80x24WindowOpensAtOnceWithTheBottomRowMessages) {
    TmuxSession t(kirv({}, 24));
    ASSERT_TRUE(testing_support::log_in(t, tools::sample_master_password));
    ASSERT_TRUE(t.wait_for("ENTER personal info"));
    EXPECT_EQ(t.capture().find("kirv needs a terminal"), std::string::npos);
    auto last_row = [&] {
        const auto lines = lines_of(t.capture());
        return lines.size() == 24 ? lines[23] : "(the pane has " + std::to_string(lines.size()) + " rows)";
    };
    EXPECT_NE(last_row().find("to choose module"), std::string::npos) << "the menu's hint line";

    t.send_text("1");
    ASSERT_TRUE(t.wait_for("RECORD NUMBER: 00013"));
    EXPECT_NE(last_row().find("^ enter personal data or [ESC] to return to master menu ^"), std::string::npos) << last_row();
    t.send_text("!");  // no status code
    ASSERT_TRUE(t.wait_for("** INVALID STATUS CODE- PLEASE RE-ENTER **"));
    EXPECT_NE(last_row().find("** INVALID STATUS CODE- PLEASE RE-ENTER **"), std::string::npos) << last_row();
    EXPECT_NE(t.capture().find("relation to head: _"), std::string::npos) << "the form above it stays";
    t.send_text("A");
    ASSERT_TRUE(t.wait_for("status code: A"));
    EXPECT_EQ(last_row().find("INVALID"), std::string::npos) << "the message went with the next key";
}

TEST_F(KirvOnTerminals, AVt100InTheCLocaleDrawsItsLinesFromItsGraphicsSetWithoutColours) {
    TmuxSession t(kirv({"TERM=vt100", "LC_ALL=C"}, 25));
    ASSERT_TRUE(testing_support::log_in(t, tools::sample_master_password));
    ASSERT_TRUE(t.wait_for("ENTER personal info"));
    // tmux keeps the graphics set's own letters in a capture: l q k for the corners and lines.
    const auto lines = lines_of(t.capture());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "l" + std::string(78, 'q') + "k");
    EXPECT_EQ(lines[1].front(), 'x');
    const std::string shown = t.capture_with_attributes();
    EXPECT_NE(shown.find("\x0el" + std::string(78, 'q')), std::string::npos) << "SO, then the top of the frame";
    const auto cells = t.capture_cells();
    ASSERT_GE(cells.size(), 2u);
    for (int col : {1, 4, 20})
        EXPECT_TRUE(cells[1][static_cast<std::size_t>(col - 1)].fg == 0 && cells[1][static_cast<std::size_t>(col - 1)].bg == 0)
            << "no colours at column " << col;
    ASSERT_TRUE(testing_support::leave_kirv(t));
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
}

TEST_F(KirvOnTerminals, ADumbTerminalIsRefusedInOneLine) {
    // Through a shell that stays a moment: tmux may lose what a program says just as it ends.
    TmuxOptions shell = kirv({}, 25);
    shell.command = {"sh", "-c", "TERM=dumb \"$0\"; echo \"ended with $?\"; sleep 10", KIRV_BINARY};
    TmuxSession t(shell);
    ASSERT_TRUE(t.wait_for("ended with 1"));
    const auto lines = lines_of(t.capture());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "kirv: TERM=dumb cannot place the cursor; start kirv in a terminal window");
    EXPECT_EQ(lines[1], "ended with 1") << "one line";
    EXPECT_FALSE(std::filesystem::exists(church.path() / "KIRV.LCK")) << "nothing touched";
}
