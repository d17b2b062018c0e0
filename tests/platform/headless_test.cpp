#include "platform/headless.hpp"

#include <gtest/gtest.h>

using namespace platform;

TEST(Headless, ScriptedKeysArriveAsTheDosKeyboardGivesThem) {
    HeadlessConsole c(Script{}.type("a").keys({"Enter", "Esc", "Up", "Backspace", "F1", "Ctrl-P", "Delete"}));
    EXPECT_EQ(c.read_key(), char_key('a'));
    EXPECT_EQ(c.read_key(), char_key(enter));
    EXPECT_EQ(c.read_key(), char_key(escape));
    EXPECT_EQ(c.read_key(), scan_key(scan_up));
    EXPECT_EQ(c.read_key(), char_key(backspace));
    EXPECT_EQ(c.read_key(), scan_key(scan_f1));
    EXPECT_EQ(c.read_key(), char_key(ctrl_p));
    EXPECT_EQ(c.read_key(), scan_key(scan_delete));
}

TEST(Headless, ChecksRunWhenTheProgramWaitsAgain) {
    int seen = 0;
    HeadlessConsole c(Script{}.type("x").check([&](const Screen& s) { seen = s.at(1, 1).ch; }).type("y"));
    EXPECT_EQ(c.read_key().ch, 'x');
    c.screen().put(1, 1, 'Q', 7);
    EXPECT_EQ(c.read_key().ch, 'y');
    EXPECT_EQ(seen, 'Q');
}

TEST(Headless, ADryScriptThrowsWithTheScreen) {
    HeadlessConsole c(Script{}.type("x"));
    c.screen().write_cells(2, 1, "WHERE", 7);
    c.read_key();
    try {
        c.read_key();
        FAIL() << "no exception";
    } catch (const ScriptRanDry& e) {
        EXPECT_NE(std::string(e.what()).find("WHERE"), std::string::npos);
    }
}

TEST(Headless, PausesTakeNoRealTime) {
    HeadlessConsole c;
    auto before = c.now();
    c.pause(std::chrono::seconds(5));
    EXPECT_EQ(c.now() - before, std::chrono::seconds(5));
}
