/*
 * Drives the console without a terminal: a script supplies keys and checks, reads consume them in
 * order, and the program draws on the console's screen in between. Time comes from the console's
 * own clock. The last test compares the recorded output with that of a separate encoder, which
 * must see the same screens in the same order.
 */
#include "platform/headless.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace platform;

TEST(Headless, ScriptedKeysArriveAsTheDosKeyboardGivesThem) {
    // Keys with a character code come back as char keys, including Enter, Esc, Backspace and
    // Ctrl-P. Arrows, F1 and Delete have none and come back as scan keys.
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
    // The check sits between the two keys, so it runs inside the second read_key and sees what was
    // drawn after the first. Run any earlier, it would miss the Q.
    HeadlessConsole c(Script{}.type("x").check([&](const Screen& s) { seen = s.at(1, 1).ch; }).type("y"));
    EXPECT_EQ(c.read_key().ch, 'x');
    c.screen().put(1, 1, 'Q', 7);
    EXPECT_EQ(c.read_key().ch, 'y');
    EXPECT_EQ(seen, 'Q');
}

TEST(Headless, ADryScriptThrowsWithTheScreen) {
    HeadlessConsole c(Script{}.type("x"));
    c.screen().write_cells(2, 1, "WHERE", 7);
    // Uses up the only scripted key, so the next read finds nothing.
    c.read_key();
    try {
        c.read_key();
        FAIL() << "no exception";
    } catch (const ScriptRanDry& e) {
        // The exception text carries the screen contents, which shows where the program was
        // waiting.
        EXPECT_NE(std::string(e.what()).find("WHERE"), std::string::npos);
    }
}

TEST(Headless, PausesTakeNoRealTime) {
    HeadlessConsole c;
    auto before = c.now();
    c.pause(std::chrono::seconds(5));
    // Exact equality is possible because the pause moves the console's clock by the requested time
    // instead of sleeping.
    EXPECT_EQ(c.now() - before, std::chrono::seconds(5));
}

// The console skips the comparison of a screen it has shown unchanged: every kind of change
// must still reach the terminal, byte for byte as a full comparison sends it.
TEST(Headless, EveryChangeOfTheScreenIsPresented) {
    // The changes pile up on one screen, so the order of the list matters and each one starts from
    // the picture the previous one left.
    const std::vector<std::function<void(Screen&)>> changes = {
        [](Screen& s) { s.put(2, 3, 'A', 0x1E); },
        [](Screen& s) { s.write_cells(5, 78, "WRAPS", 0x4F); },
        [](Screen& s) { s.set_attributes(1, 1, 0x70, 10); },
        [](Screen& s) { s.show_cursor(true); },
        [](Screen& s) { s.locate(12, 40); },
        [](Screen& s) { s.print("TEXT"); },
        [](Screen& s) { s.new_line(); },
        [](Screen& s) { s.tab_to(60); },
        [](Screen& s) { s.scroll_print_area(); },
        [](Screen& s) { s.fill_rows(20, 21, 0x2A); },
        [](Screen& s) { s.clear_print_area(); },
        [](Screen& s) {
            // Replaces the whole picture through a saved state instead of drawing on it, so the
            // change must be noticed on this path too.
            Screen other;
            other.put(1, 1, 'Z', 7);
            s.restore(other.save());
        },
        [](Screen& s) {
            Screen other;  // at the count of a fresh screen, yet not the picture shown
            other.put(25, 80, 'Y', 7);
            s = other;
        },
    };
    HeadlessConsole c;
    c.record_output(true);
    FrameEncoder reference;
    // The reference encodes the starting screen too, so both encoders have the same picture behind
    // them before the first change.
    std::string expected = reference.encode(c.screen());
    c.present();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i](c.screen());
        // Called once per change, in step with the console, because the encoder's output depends
        // on the frames it has already seen.
        expected += reference.encode(c.screen());
        c.present();
        c.present();  // unchanged: nothing more
        EXPECT_EQ(c.output(), expected) << "change " << i;
    }
}
