// What the encoder sends, interpreted by a small terminal of our own, draws exactly the Screen.
#include "platform/frame_encoder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "support/vt_interpreter.hpp"

using namespace platform;
using testing_support::VtInterpreter;

namespace {

// A terminal that was taken over: alternate screen, autowrap off.
VtInterpreter taken_over_terminal(VtInterpreter::Options options = {}) {
    VtInterpreter vt(options);
    // A throwaway encoder supplies the opening sequence, so the encoder under test starts with its
    // first frame and has to clear the screen there itself.
    vt.feed(FrameEncoder().enter_sequence());
    return vt;
}

// Checks the picture and also the interpreter's own complaints, because a wrong sequence may
// happen to leave the right picture behind.
void expect_shows(const VtInterpreter& vt, const Screen& screen, const std::string& when) {
    EXPECT_EQ(vt.difference_from(screen), "") << when;
    EXPECT_TRUE(vt.errors().empty()) << when << ": " << (vt.errors().empty() ? "" : vt.errors().front());
}

Attribute random_attribute(std::mt19937& rng) { return static_cast<Attribute>(rng() & 0xFF); }

// Changes a random number of cells, rows or attributes of the screen, and its cursor.
void change_randomly(Screen& s, std::mt19937& rng) {
    // Gives 0 to n - 1, so n must be at least 1; callers add 1 where rows and columns count from
    // 1.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Seven equally likely kinds of change: 0 to 5 have their own case and 6 falls to the default,
    // where only the cursor may differ.
    switch (pick(7)) {
        case 0:  // a few cells
            // The loop runs down to 0 inclusive, so pick(6) gives one to six cells, never none.
            for (int i = pick(6); i >= 0; --i)
                s.put(1 + pick(screen_rows), 1 + pick(screen_cols), static_cast<std::uint8_t>(rng()),
                      random_attribute(rng));
            break;
        case 1:  // a row of text in one colour
            s.write_cells(1 + pick(screen_rows), 1, std::string(static_cast<std::size_t>(1 + pick(80)), 'A' + pick(26)),
                          random_attribute(rng));
            break;
        case 2:  // colours only
            // The run can be longer than what is left of the row, which also tries set_attributes
            // past the row's end.
            s.set_attributes(1 + pick(screen_rows), 1 + pick(screen_cols), random_attribute(rng), 1 + pick(120));
            break;
        case 3:  // everything
            for (int r = 1; r <= screen_rows; ++r)
                for (int c = 1; c <= screen_cols; ++c)
                    s.put(r, c, static_cast<std::uint8_t>(rng()), random_attribute(rng));
            break;
        case 4: {  // a scrolled print area, and rows filled
            const int top = 1 + pick(screen_rows);
            // The bottom lies between top and the last row: with top on the last row, pick(1) is 0
            // and the area is that single row.
            s.set_print_area(top, top + pick(screen_rows - top + 1));
            s.scroll_print_area();
            s.fill_rows(1 + pick(screen_rows), 1 + pick(screen_rows), random_attribute(rng));
            // The print area belongs to the screen and would otherwise still be in force in later
            // frames.
            s.reset_print_area();
            break;
        }
        case 5:  // a saved screen put back (here an empty one), nothing else changed
            s.restore(Screen().save());
            break;
        default:  // nothing but the cursor
            break;
    }
    // The cursor moves after whichever change was made, so cell changes and cursor moves also have
    // to work together in one frame.
    s.locate(1 + pick(screen_rows), 1 + pick(screen_cols));
    s.show_cursor(pick(2) == 0);
}

}  // namespace

// One terminal, one encoder and one screen live through 300 frames. The encoder sends only
// differences from what it believes is shown, so a wrong belief in one frame comes to light in
// that frame or a later one.
TEST(FrameEncoder, RandomFramesDrawExactlyTheScreen) {
    for (bool wide_low_glyphs : {false, true}) {
        // Fixed seeds make a failing frame number come up again on the next run.
        std::mt19937 rng(wide_low_glyphs ? 7 : 11);
        VtInterpreter vt = taken_over_terminal({.wide_low_glyphs = wide_low_glyphs});
        FrameEncoder encoder;
        Screen screen;
        for (int frame = 0; frame < 300; ++frame) {
            change_randomly(screen, rng);
            // Happens at frames 50, 147 and 244, so that a forced full redraw is also tried in the
            // middle of a run of small updates.
            if (frame % 97 == 50) encoder.invalidate();
            vt.feed(encoder.encode(screen));
            expect_shows(vt, screen, "frame " + std::to_string(frame) + (wide_low_glyphs ? " on a wide font" : ""));
            // The helper's checks do not end the test by themselves; without this return one bad
            // frame would be reported again for those after it.
            if (HasFailure()) return;
        }
    }
}

TEST(FrameEncoder, EveryByteInEveryColourShowsAndTheLastCellDoesNotScroll) {
    VtInterpreter vt = taken_over_terminal();
    FrameEncoder encoder;
    Screen screen;
    // Cell i takes byte i % 256, and its colour shifts by 37 with each block of 256 cells. Cell 5
    // has byte 5 in colour 5, while cell 261 has byte 5 again in colour 42.
    for (int i = 0; i < screen_rows * screen_cols; ++i)
        screen.put(1 + i / screen_cols, 1 + i % screen_cols, static_cast<std::uint8_t>(i % 256),
                   static_cast<Attribute>((i / 256 * 37 + i) % 256));
    // A solid block in the bottom right corner makes a scroll visible: a terminal with autowrap on
    // may move the whole picture up once this cell is written.
    screen.put(screen_rows, screen_cols, 219, make_attribute(14 + 16, 1));
    vt.feed(encoder.encode(screen));
    expect_shows(vt, screen, "one frame");
}

TEST(FrameEncoder, UnchangedFramesSendNothingAndSmallChangesLittle) {
    FrameEncoder encoder;
    Screen screen;
    screen.write_cells(3, 1, "NAME ______", make_attribute(15, 1));
    const std::string first = encoder.encode(screen);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos) << "the first frame clears";
    EXPECT_EQ(encoder.encode(screen), "");

    screen.locate(3, 6);
    screen.show_cursor(true);
    // The cells are as before, so only the move to row 3, column 6 and the switch that shows the
    // cursor go out.
    EXPECT_EQ(encoder.encode(screen), "\x1b[3;6H\x1b[?25h");
    EXPECT_EQ(encoder.encode(screen), "");

    screen.put(3, 6, 'J', make_attribute(15, 1));
    const std::string one_cell = encoder.encode(screen);
    // The limit leaves room for a cursor move, a colour and the letter, but not for sending the
    // row again with its colours.
    EXPECT_LT(one_cell.size(), 30u) << one_cell;
    EXPECT_EQ(one_cell.find("\x1b[2J"), std::string::npos);

    encoder.invalidate();
    // After invalidate nothing on the terminal counts as known, so the frame holds more bytes than
    // the screen has cells, although not one cell changed.
    EXPECT_GT(encoder.encode(screen).size(), static_cast<std::size_t>(screen_rows * screen_cols));
}

TEST(FrameEncoder, ColoursAreAlwaysExplicitWithRedAndBlueSwapped) {
    // DOS has blue in bit 0 and red in bit 2, ANSI the other way round. Blue 1 on red 4 becomes 4
    // on 1, so 34;41. Yellow 14 is 6 plus the bright 8: 6 turns into 3 and the bright set starts
    // at 90, giving 93. The 16 added to a foreground means blinking and becomes the 5 at the end.
    // The leading 0 clears earlier renditions, so a sequence does not depend on what came before
    // it.
    struct Row {
        Attribute attr;
        const char* sequence;
    } rows[] = {
        {make_attribute(7, 0), "\x1b[0;37;40m"},       // light grey on black
        {make_attribute(1, 4), "\x1b[0;34;41m"},       // blue on red
        {make_attribute(14, 1), "\x1b[0;93;44m"},      // yellow on blue: bright set
        {make_attribute(6, 3), "\x1b[0;33;46m"},       // brown on cyan
        {make_attribute(15 + 16, 4), "\x1b[0;97;41;5m"},  // blinking white on red
        {make_attribute(0, 7), "\x1b[0;30;47m"},       // reverse video
    };
    for (const auto& row : rows) EXPECT_EQ(FrameEncoder().attribute_sequence(row.attr), row.sequence);
}

TEST(FrameEncoder, RestoreAbandonsAHalfWrittenFrameAndGivesTheTerminalBack) {
    VtInterpreter vt = taken_over_terminal();
    EXPECT_TRUE(vt.alternate_screen());
    EXPECT_FALSE(vt.autowrap());
    FrameEncoder encoder;
    Screen screen;
    screen.write_cells(1, 1, "\xc9\xcd\xcd\xbb", make_attribute(11, 1));
    const std::string frame = encoder.encode(screen);
    // ESC, [, 0 and ; are four bytes, so the cut falls right after the semicolon, with the colour
    // numbers still to come.
    const std::size_t cut = frame.rfind("\x1b[0;") + 4;  // in the middle of an SGR sequence
    vt.feed(frame.substr(0, cut));
    // A fresh encoder gives the sequence, so the way out needs no knowledge of the frame that was
    // broken off.
    vt.feed(FrameEncoder().restore_sequence());
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();
    EXPECT_TRUE(vt.cursor_shown());
    EXPECT_TRUE(vt.autowrap());
    EXPECT_FALSE(vt.alternate_screen());
}

namespace {

TerminalProfile terminal(const char* term, const char* lang) { return look_up_terminal({.term = term, .lang = lang}); }

// Where two terminals first show something different: glyph, colours, renditions or cursor.
std::string difference_between(const VtInterpreter& a, const VtInterpreter& b, int rows) {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= screen_cols; ++c)
            if (a.at(r, c) != b.at(r, c) || a.rendition(r, c) != b.rendition(r, c))
                return "row " + std::to_string(r) + " col " + std::to_string(c) + ": " + a.glyph(r, c) + " against " +
                       b.glyph(r, c);
    if (a.cursor_shown() != b.cursor_shown()) return "cursor shown or not";
    // The place counts only while the cursor is shown; a hidden one may be left wherever the last
    // cell was drawn.
    if (a.cursor_shown() && (a.cursor_row() != b.cursor_row() || a.cursor_col() != b.cursor_col())) return "cursor place";
    return {};
}

// What a terminal shows after one full redraw of the screen by a fresh encoder.
VtInterpreter redrawn(const TerminalProfile& profile, const Screen& screen, int rows) {
    // The interpreter and the encoder must be told the same number of rows before anything is
    // drawn. The enter sequence has to come first, because on some terminals it also designates
    // the line-drawing set that the frame then uses.
    VtInterpreter vt({.rows = rows});
    FrameEncoder encoder(profile);
    encoder.set_terminal_rows(rows);
    vt.feed(encoder.enter_sequence());
    vt.feed(encoder.encode(screen));
    return vt;
}

}  // namespace

// Frame after frame, only the changes are sent: on every kind of terminal they must leave the
// picture a full redraw gives, and where the terminal has UTF-8 and colours, the very screen
// (folded on 24 rows).
TEST(FrameEncoder, RandomFramesOnEveryKindOfTerminalShowWhatAFullRedrawShows) {
    struct Row {
        const char* term;
        const char* lang;
        bool exact;  // UTF-8 and colours: every cell can be read back
    } rows[] = {
        {"xterm-256color", "C.UTF-8", true}, {"linux", "C.UTF-8", true}, {"xterm-256color", "C", false},
        {"linux", "C", false},               {"vt100", "C", false},      {"sun", "C", false},
        {"ansi", "C", false},
    };
    for (const auto& row : rows) {
        // 25 rows hold the whole screen, 24 are one too few and make the encoder fold it.
        for (int terminal_rows : {25, 24}) {
            SCOPED_TRACE(std::string(row.term) + " LANG=" + row.lang + " on " + std::to_string(terminal_rows) + " rows");
            const TerminalProfile profile = terminal(row.term, row.lang);
            // The seed comes from the row count and the length of the name: vt100 on 25 rows gives
            // 25 * 31 + 5 = 780. Names of equal length, such as linux and vt100, get the same
            // frames.
            std::mt19937 rng(static_cast<unsigned>(terminal_rows) * 31 + static_cast<unsigned>(std::strlen(row.term)));
            VtInterpreter vt({.rows = terminal_rows});
            FrameEncoder encoder(profile);
            encoder.set_terminal_rows(terminal_rows);
            vt.feed(encoder.enter_sequence());
            Screen screen;
            for (int frame = 0; frame < 150; ++frame) {
                change_randomly(screen, rng);
                vt.feed(encoder.encode(screen));
                ASSERT_TRUE(vt.errors().empty()) << "frame " << frame << ": " << vt.errors().front();
                // The terminal that received only changes is held against a new one drawn from
                // nothing. This works even where a glyph cannot be traced back to its byte, as
                // with the # that stands for several shades.
                ASSERT_EQ(difference_between(vt, redrawn(profile, screen, terminal_rows), terminal_rows), "")
                    << "frame " << frame;
                if (row.exact) {
                    // On 24 rows the terminal cannot match the screen itself, so it is compared
                    // with the same fold worked out here from the current screen.
                    const Screen shown = terminal_rows == screen_rows ? screen : folded(screen, fold_of(screen));
                    ASSERT_EQ(vt.difference_from(shown), "") << "frame " << frame;
                }
            }
        }
    }
}

TEST(FrameEncoder, EachKindOfTerminalShowsLinesShadesLettersAndColoursItsOwnWay) {
    Screen screen;
    screen.write_cells(1, 1, "\xc9\xcd\xbb", make_attribute(14, 1));  // ╔═╗ yellow on blue
    screen.put(1, 5, 176, 7);                                       // ░
    screen.put(1, 7, 130, 7);                                       // é
    screen.put(1, 9, 'X', make_attribute(0, 7));                    // black on grey
    screen.put(1, 11, 'P', make_attribute(0, 0));                   // black on black: a typed password
    screen.put(1, 13, 'B', make_attribute(15 + 16, 4));             // blinking white on red
    struct Row {
        const char* term;
        const char* lang;
        const char* corner;
        const char* line;
        const char* shade;
        const char* letter;
        bool drawn_from_the_set;  // the corner from the line-drawing set
        bool bold_for_bright;     // yellow as bold (8 colours or none)
        bool mono;                // renditions instead of colours
    } rows[] = {
        {"xterm-256color", "C.UTF-8", "╔", "═", "░", "é", false, false, false},
        {"linux", "C.UTF-8", "╔", "═", "░", "é", false, true, false},
        {"xterm-256color", "C", "┌", "─", "▒", "e", true, false, false},
        {"vt100", "C", "┌", "─", "▒", "e", true, true, true},
        {"sun", "C", "+", "-", "#", "e", false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.term) + " LANG=" + row.lang);
        const VtInterpreter vt = redrawn(terminal(row.term, row.lang), screen, 25);
        ASSERT_TRUE(vt.errors().empty()) << vt.errors().front();
        EXPECT_EQ(vt.glyph(1, 1), row.corner);
        EXPECT_EQ(vt.glyph(1, 2), row.line);
        EXPECT_EQ(vt.glyph(1, 5), row.shade);
        EXPECT_EQ(vt.glyph(1, 7), row.letter);
        EXPECT_EQ(vt.rendition(1, 1).line_drawing, row.drawn_from_the_set);
        EXPECT_EQ(vt.rendition(1, 1).bold, row.bold_for_bright);
        if (row.mono) {
            // Without colours, brightness decides: yellow on blue is light on dark and stays
            // normal, black on grey is dark on light and is reversed.
            EXPECT_FALSE(vt.rendition(1, 1).reverse) << "light text on a dark ground";
            EXPECT_TRUE(vt.rendition(1, 9).reverse) << "dark text on a light ground";
            // Equal colours hide text by themselves on a colour terminal. Here nothing would hide
            // it, so a space must be sent or the password could be read.
            EXPECT_EQ(vt.glyph(1, 11), " ") << "text in its own background colour stays unseen";
            EXPECT_TRUE(vt.rendition(1, 13).blink);
        } else {
            // The colour reads back as yellow also on linux, where it was sent as bold and not
            // from the bright set.
            EXPECT_EQ(vt.at(1, 1).attr, make_attribute(14, 1));
            EXPECT_EQ(vt.at(1, 13).attr, make_attribute(15 + 16, 4));
        }
    }
}

TEST(FrameEncoder, TheWayOutEndsTheLineDrawingSetAndClearsWhereThereIsNoAlternateScreen) {
    const FrameEncoder vt100(terminal("vt100", "C"));
    // Autowrap goes off, then ASCII becomes the G0 set and line drawing the G1 set; from then on a
    // single shift byte switches between them.
    EXPECT_EQ(vt100.enter_sequence(), "\x1b[?7l\x1b(B\x1b)0") << "no alternate screen; the set designated once";
    // CAN breaks off a half-sent sequence, so it must come first. Then the renditions are reset,
    // shift-in returns to ASCII, autowrap comes back, and homing and clearing do what leaving an
    // alternate screen does elsewhere.
    EXPECT_EQ(vt100.restore_sequence(), "\x18\x1b[0m\x0f\x1b[?7h\x1b[H\x1b[J");
    const FrameEncoder xterm(terminal("xterm-256color", "C.UTF-8"));
    // No shift-in is needed, as lines are drawn in UTF-8 here. The cursor is shown before the
    // alternate screen is left, and the last sequence takes the saved window title back from
    // xterm's stack.
    EXPECT_EQ(xterm.restore_sequence(), "\x18\x1b[0m\x1b[?12l\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0;0t");
}
