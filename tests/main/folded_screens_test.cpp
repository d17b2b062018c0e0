// Every program of the suite on a terminal of 24 rows: a walk into each of them on a sample church,
// headless, and at every key the program waits for, each cell of the 25-row screen that is not
// blank shows on the terminal, or it lies in the row the fold leaves out for holding only lines
// and shades, or (rows 24 and 25 sharing the last row) under a character of row 25.
#include <gtest/gtest.h>

#include "installation.hpp"
#include "kirv_sample_church.hpp"
#include "platform/row_fold.hpp"
#include "support/harness.hpp"
#include "support/vt_interpreter.hpp"

using namespace platform;

namespace {

struct Walk {
    const char* name;
    const char* keys;        // after the password and the date; nullptr: the first screen alone
    const char* last_shows;  // text on the last screen of the walk, so that it goes where meant
    bool new_church = false; // a new installation instead of the sample church
};

const Walk walks[] = {
    {"first_start", nullptr, "CHURCH PROFILE", true},
    {"title", nullptr, "Enter password:"},
    {"master_menu", "", "ENTER personal info"},
    {"krvinp", "1!A", "relation to head"},
    {"krvedi", "21{Enter}P", "Enter code of data to edit"},
    {"krvved", "3N1{Enter}", "Enter code of data to be edited"},
    {"krvhlp", "3N1{Enter}1{Enter}?", "NATURE OF VISIT CODE"},
    {"krvmnt", "4A", "MAINTENANCE"},
    {"krvlst", "5O", "Where should the list go?"},
    {"krvlst2", "5{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", "More lists?"},
    {"krvlst3", "58{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", "More lists/labels?"},
    {"special_functions", "6", "CHANGE church profile"},
    {"church_profile", "6{Enter}", "Master password"},
    {"krvatt", "{Right}1", "ATTENDANCE"},
    {"krvatt_grid", "{Right}4", "ATTENDANCE"},
    {"krvarchm", "64", "ARCHIVE"},
    {"krvretm", "652026", "RETRIEVE"},
};

// Reads the terminal's output as it comes, and holds each waiting screen against it.
class FoldWatch {
public:
    explicit FoldWatch(const HeadlessConsole& console) : console_(console) {}

    void check(const Screen& screen, const std::string& where) {
        const std::string& output = console_.output();
        vt_.feed(std::string_view(output).substr(read_));
        read_ = output.size();
        ASSERT_TRUE(vt_.errors().empty()) << where << ": " << vt_.errors().front();
        const RowFold fold = fold_of(screen);
        for (int row = 1; row <= screen_rows; ++row) {
            const int shown_on = fold.terminal_row(row);
            for (int col = 1; col <= screen_cols; ++col) {
                const Cell cell = screen.at(row, col);
                if (is_blank_cell(cell.ch)) continue;
                const std::string at = where + ": row " + std::to_string(row) + " col " + std::to_string(col);
                if (shown_on == 0) {
                    ASSERT_TRUE(is_line_cell(cell.ch)) << at << " holds text, yet its row is left out\n" << screen.dump();
                    continue;
                }
                if (row == folded_rows && fold.left_out == 0 && !is_blank_cell(screen.at(screen_rows, col).ch)) continue;
                ASSERT_EQ(vt_.at(shown_on, col), cell) << at << " does not show on terminal row " << shown_on << "\n"
                                                       << screen.dump();
            }
        }
        ++screens_;
    }
    int screens() const { return screens_; }

private:
    const HeadlessConsole& console_;
    testing_support::VtInterpreter vt_{{.rows = folded_rows}};
    std::size_t read_ = 0;
    int screens_ = 0;
};

struct WalkDone {};

// The keys one by one, each followed by the check; after the last, the walk ends.
Script keys_with_checks(std::string_view text, FoldWatch& watch, const Walk& walk) {
    Script script;
    int step = 0;
    auto check_here = [&](Script& s) {
        s.check([&watch, n = step++, name = walk.name](const Screen& screen) {
            watch.check(screen, std::string(name) + " after key " + std::to_string(n));
        });
    };
    check_here(script);
    while (!text.empty()) {
        if (text.front() == '{') {
            const auto end = text.find('}');
            script.key(text.substr(1, end - 1));
            text.remove_prefix(end + 1);
        } else {
            script.type(text.substr(0, 1));
            text.remove_prefix(1);
        }
        check_here(script);
    }
    script.check([&walk](const Screen& screen) {
        EXPECT_NE(screen.dump().find(walk.last_shows), std::string::npos) << walk.name << " ended on\n" << screen.dump();
        throw WalkDone{};
    });
    return script;
}

class FoldedScreens : public testing::TestWithParam<Walk> {};

TEST_P(FoldedScreens, EveryTextShowsOn24Rows) {
    const Walk& walk = GetParam();
    testing_support::Harness h;
    if (walk.new_church) tools::install_church(h.folder(), "FIRST CHURCH OF SPRINGFIELD");
    else tools::write_sample_church(h.folder(), 12);
    h.console().set_terminal(TerminalProfile{}, folded_rows);
    h.console().record_output(true);
    FoldWatch watch(h.console());
    const std::string keys = walk.keys ? std::string(tools::sample_master_password) + "{Enter}" + walk.keys : "";
    h.keys(keys_with_checks(keys, watch, walk));
    EXPECT_THROW(h.run(), WalkDone);
    EXPECT_GT(watch.screens(), 0);
}

INSTANTIATE_TEST_SUITE_P(Walks, FoldedScreens, testing::ValuesIn(walks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
