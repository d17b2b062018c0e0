// The terminal console through a real terminal: tmux runs the probe program, types keys and
// reads the pane.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>

#include "tmux_session.hpp"

using testing_support::TmuxOptions;
using testing_support::TmuxSession;

namespace {

// Holds no state of its own. Skipping in SetUp keeps the test body from running, so a machine
// without tmux reports these tests as skipped, not failed. A session is built inside each test
// body and ends with its scope.
class TerminalThroughTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    }
};

// The size is left at the default 80 x 25, which is the whole screen the probe draws; the
// small-pane test changes it.
TmuxOptions probe_options() {
    TmuxOptions options;
    options.command = {KIRV_TERMINAL_PROBE};
    return options;
}

// The newline that ends the last row adds no empty line, so a pane of 25 rows gives 25 entries and
// row n is at index n - 1.
std::vector<std::string> pane_lines(const std::string& pane) {
    std::vector<std::string> lines;
    std::istringstream in(pane);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words of stty -a, as it lists the modes ("icanon", "-echoprt", ...).
std::set<std::string> words_of(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    // The space added at the end closes the last word; without it a text that ends in a letter
    // would lose that word.
    for (char c : text + " ") {
        if (c == ' ' || c == '\n' || c == ';') {
            if (!word.empty()) words.insert(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

}  // namespace

TEST_F(TerminalThroughTmux, KeysSentByTmuxDecodeToTheDosKeys) {
    TmuxSession probe(probe_options());
    ASSERT_TRUE(probe.wait_for("READY"));
    struct Row {
        const char* tmux_key;
        const char* shown;
    } rows[] = {
        {"Up", "ch 0 scan 72"},    {"Down", "ch 0 scan 80"},  {"Left", "ch 0 scan 75"},
        {"Right", "ch 0 scan 77"}, {"Home", "ch 0 scan 71"},  {"End", "ch 0 scan 79"},
        {"F1", "ch 0 scan 59"},    {"DC", "ch 0 scan 83"},    {"PPage", "ch 0 scan 73"},
        {"BSpace", "ch 8 scan 0"}, {"Enter", "ch 13 scan 0"}, {"Escape", "ch 27 scan 0"},
        {"C-c", "ch 3 scan 0"},    {"a", "ch 97 scan 0"},
    };
    // The probe numbers its keys from 1 and writes them over the same row. Waiting for the number
    // with the codes, as in "key 1: ch 0 scan 72" for Up, shows that this key arrived, not that an
    // older line is still there.
    int count = 0;
    for (const auto& row : rows) {
        probe.send_key(row.tmux_key);
        EXPECT_TRUE(probe.wait_for("key " + std::to_string(++count) + ": " + row.shown)) << row.tmux_key;
    }
    // Two bytes are sent but one key must come out: 130 is 0x82, the place of é in code page 437.
    probe.send_text("\xc3\xa9");  // é, typed as UTF-8
    EXPECT_TRUE(probe.wait_for("key " + std::to_string(++count) + ": ch 130 scan 0"));
}

TEST_F(TerminalThroughTmux, BoxCharactersAndColoursShowAsUnicodeAndSgr) {
    TmuxSession probe(probe_options());
    ASSERT_TRUE(probe.wait_for("READY"));
    const auto lines = pane_lines(probe.capture());
    ASSERT_EQ(lines.size(), 25u);
    // One corner, 78 line characters and one corner make the 80 columns of row 1.
    EXPECT_EQ(lines[0], "\u2554" + [] { std::string s; for (int i = 0; i < 78; ++i) s += "\u2550"; return s; }() + "\u2557")
        << "the top of the frame is on the first row: the last cell did not scroll";
    // A box character takes three bytes in UTF-8, so the first three bytes are the first cell.
    EXPECT_EQ(lines[1].substr(0, 3), "\u2551");
    EXPECT_NE(lines[3].find("Samples: \u2591\u2592\u2593\u2588 \u263a\u2665 \u2502\u2500\u253c \u00e9t\u00e9"),
              std::string::npos);
    // Index 24 is row 25, where the probe puts a lone # in the last column.
    EXPECT_EQ(lines[24].substr(lines[24].size() - 1), "#");

    const auto cells = probe.capture_cells();
    ASSERT_GE(cells.size(), 5u);
    // Rows and columns count from 1, as in the probe. DOS and SGR number the colours differently:
    // DOS blue is 1 and SGR blue is 4, so the background reads 44, while DOS red is 4 and reads
    // 41. The bright foregrounds 15 and 14 read 97 and 93.
    struct Colour {
        int row, col;
        const char* text;
        int fg, bg;
        bool blink;
        const char* what;
    } colours[] = {
        {1, 1, "\u2554", 97, 44, false, "white on blue frame (DOS 15 on 1)"},
        {2, 3, "T", 93, 44, false, "yellow on blue title (DOS 14 on 1)"},
        {5, 3, "B", 97, 41, true, "blinking white on red (DOS 15 + blink on 4)"},
    };
    for (const auto& c : colours) {
        // Checked before the cell is read: a captured row may hold fewer cells than the column
        // asked for.
        ASSERT_GE(cells[c.row - 1].size(), static_cast<std::size_t>(c.col)) << c.what;
        const auto& cell = cells[c.row - 1][c.col - 1];
        EXPECT_EQ(cell.text, c.text) << c.what;
        EXPECT_EQ(cell.fg, c.fg) << c.what;
        EXPECT_EQ(cell.bg, c.bg) << c.what;
        EXPECT_EQ(cell.blink, c.blink) << c.what;
    }
}

TEST_F(TerminalThroughTmux, ASmallPaneShowsTheSizeNeededThenTheScreen) {
    TmuxOptions small = probe_options();
    small.cols = 70;
    small.rows = 20;
    TmuxSession probe(small);
    ASSERT_TRUE(probe.wait_for("kirv needs a terminal of at least 80 x 24; this one is 70 x 20"));
    probe.send_text("z");  // typed on the message: discarded
    probe.resize(80, 25);
    ASSERT_TRUE(probe.wait_for("READY"));
    EXPECT_EQ(probe.capture().find("kirv needs"), std::string::npos);
    probe.send_text("x");
    // This must be key 1. Had the z typed on the message been kept, the x would show as key 2.
    EXPECT_TRUE(probe.wait_for("key 1: ch 120 scan 0"));
}

TEST_F(TerminalThroughTmux, TheTerminalIsBackInNormalModeOnEveryWayOut) {
    struct Row {
        const char* way_out;
        int signal;  // 0: the probe ends on 'q'
    } rows[] = {{"q", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto& row : rows) {
        TmuxOptions bash;
        // No startup files are read, so the user's own settings cannot change the prompt or the
        // modes. An interactive bash runs the probe as a job in its own process group, so the
        // signal below ends the probe and leaves the shell to be questioned.
        bash.command = {"bash", "--norc", "--noprofile", "-i"};
        // Resolved of links, so that it can be compared with what pwd prints.
        bash.folder = std::filesystem::canonical(std::filesystem::temp_directory_path());
        bash.environment = {{"KIRV_E2E", "shell"}};
        TmuxSession shell(bash);
        shell.send_text(std::string("'") + KIRV_TERMINAL_PROBE + "'");
        shell.send_key("Enter");
        ASSERT_TRUE(shell.wait_for("READY")) << row.way_out;
        // The alternate screen must be on first, or finding it off afterwards would prove nothing.
        ASSERT_EQ(shell.format("#{alternate_on}"), "1");
        if (row.signal) shell.signal_foreground(row.signal);
        else shell.send_text("q");
        ASSERT_TRUE(shell.wait_for_format("#{alternate_on}", "0")) << row.way_out;
        // The typed line shows $((6*7)) and only its output shows 42, so the wait below cannot be
        // satisfied by the command line itself. The variable and the folder show that both options
        // reached the shell.
        shell.send_text("stty -a; echo END-$((6*7)) $KIRV_E2E $(pwd)");
        shell.send_key("Enter");
        ASSERT_TRUE(shell.wait_for("END-42 shell " + bash.folder.string())) << row.way_out;
        // What stty printed: between the command line and the end mark.
        const std::string pane = shell.capture();
        const auto command_line = pane.rfind("END-$((6*7))");  // not shown when echo is off
        // Starts after the typed line, because that line contains the word "echo" and would pass
        // for the mode of that name.
        const auto from = command_line == std::string::npos ? 0 : pane.find('\n', command_line);
        const auto modes = words_of(pane.substr(from, pane.rfind("END-42") - from));
        // stty puts a minus before a mode that is off; "-echo" is another word in the set, so
        // looking up "echo" fails as it should.
        for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
            EXPECT_TRUE(modes.count(mode)) << row.way_out << ": " << mode << " is off\n" << shell.capture();
        EXPECT_EQ(shell.format("#{cursor_flag}"), "1") << row.way_out;
        EXPECT_EQ(shell.format("#{wrap_flag}"), "1") << row.way_out;
    }
}

TEST_F(TerminalThroughTmux, ASessionLeavesNoSocketBehind) {
    // The session's own socket, and none of its name in tmux's own folder either (sockets of
    // other runs may lie there: only this one's is looked for).
    std::string socket;
    {
        TmuxSession probe(probe_options());
        ASSERT_TRUE(probe.wait_for("READY"));
        // Copied out, because the session is destroyed at the end of this block and the checks
        // come after it.
        socket = probe.socket();
        // Shows that the path is the right one; otherwise its absence later would mean nothing.
        ASSERT_TRUE(std::filesystem::exists(socket));
    }
    const auto name = std::filesystem::path(socket).filename();
    const auto tmux_folder = std::filesystem::temp_directory_path() / ("tmux-" + std::to_string(::getuid()));
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_FALSE(std::filesystem::exists(tmux_folder / name));
}
