// What the encoder sends, interpreted by a small terminal of our own, draws exactly the Screen.
#include "platform/frame_encoder.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/vt_interpreter.hpp"

using namespace platform;
using testing_support::VtInterpreter;

namespace {

// A terminal that was taken over: alternate screen, autowrap off.
VtInterpreter taken_over_terminal(VtInterpreter::Options options = {}) {
    // The enter sequence has to come first, since the frames that follow count on the modes it
    // sets.
    VtInterpreter vt(options);
    vt.feed(FrameEncoder::enter_sequence());
    return vt;
}

// Compares the picture and also demands that the interpreter met nothing it could not accept. The
// inner test for empty keeps front() from being called on an empty list.
void expect_shows(const VtInterpreter& vt, const Screen& screen, const std::string& when) {
    EXPECT_EQ(vt.difference_from(screen), "") << when;
    EXPECT_TRUE(vt.errors().empty()) << when << ": " << (vt.errors().empty() ? "" : vt.errors().front());
}

Attribute random_attribute(std::mt19937& rng) { return static_cast<Attribute>(rng() & 0xFF); }

// Changes a random number of cells, rows or attributes of the screen, and its cursor.
void change_randomly(Screen& s, std::mt19937& rng) {
    // Gives 0 to n-1, so 1 + pick(n) is a valid 1-based row or column. n must be above zero
    // because it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    switch (pick(7)) {
        case 0:  // a few cells
            // Counts down to 0 inclusive, so pick(6) leads to between one and six cells.
            for (int i = pick(6); i >= 0; --i)
                s.put(1 + pick(screen_rows), 1 + pick(screen_cols), static_cast<std::uint8_t>(rng()),
                      random_attribute(rng));
            break;
        case 1:  // a row of text in one colour
            s.write_cells(1 + pick(screen_rows), 1, std::string(static_cast<std::size_t>(1 + pick(80)), 'A' + pick(26)),
                          random_attribute(rng));
            break;
        case 2:  // colours only
            // A run of up to 120 cells can be longer than what is left of its row, so the run's
            // end is exercised as well.
            s.set_attributes(1 + pick(screen_rows), 1 + pick(screen_cols), random_attribute(rng), 1 + pick(120));
            break;
        case 3:  // everything
            for (int r = 1; r <= screen_rows; ++r)
                for (int c = 1; c <= screen_cols; ++c)
                    s.put(r, c, static_cast<std::uint8_t>(rng()), random_attribute(rng));
            break;
        case 4: {  // a scrolled print area, and rows filled
            const int top = 1 + pick(screen_rows);
            // The bottom row lies between top and the last row: with top on the last row, pick(1)
            // is 0 and the area is one row high.
            s.set_print_area(top, top + pick(screen_rows - top + 1));
            s.scroll_print_area();
            // Both rows are drawn independently, so the first may be below the second.
            s.fill_rows(1 + pick(screen_rows), 1 + pick(screen_rows), random_attribute(rng));
            s.reset_print_area();
            break;
        }
        case 5:  // a saved screen put back (here an empty one), nothing else changed
            s.restore(Screen().save());
            break;
        default:  // nothing but the cursor
            break;
    }
    // Runs after each of the cases, so even the default one usually moves the cursor or switches
    // its visibility.
    s.locate(1 + pick(screen_rows), 1 + pick(screen_cols));
    s.show_cursor(pick(2) == 0);
}

}  // namespace

TEST(FrameEncoder, RandomFramesDrawExactlyTheScreen) {
    for (bool wide_low_glyphs : {false, true}) {
        // Fixed seeds make a failing frame number reproducible, and the two font modes get
        // different sequences.
        std::mt19937 rng(wide_low_glyphs ? 7 : 11);
        VtInterpreter vt = taken_over_terminal({.wide_low_glyphs = wide_low_glyphs});
        // Encoder, terminal and screen live through all 300 frames. Each output is only the step
        // from the previous picture, so an error in one frame would carry over into the next.
        FrameEncoder encoder;
        Screen screen;
        for (int frame = 0; frame < 300; ++frame) {
            change_randomly(screen, rng);
            // Hits frames 50, 147 and 244, so a forced redraw also happens in the middle of a run
            // of partial updates.
            if (frame % 97 == 50) encoder.invalidate();
            vt.feed(encoder.encode(screen));
            expect_shows(vt, screen, "frame " + std::to_string(frame) + (wide_low_glyphs ? " on a wide font" : ""));
            // Stops at the first bad frame, since the later ones build on a picture that is
            // already wrong.
            if (HasFailure()) return;
        }
    }
}

TEST(FrameEncoder, EveryByteInEveryColourShowsAndTheLastCellDoesNotScroll) {
    VtInterpreter vt = taken_over_terminal();
    FrameEncoder encoder;
    Screen screen;
    // Bytes repeat after 256 cells while the attribute shifts by 37 each round: cell 0 is byte 0
    // with attribute 0, cell 256 is byte 0 with attribute 37.
    for (int i = 0; i < screen_rows * screen_cols; ++i)
        screen.put(1 + i / screen_cols, 1 + i % screen_cols, static_cast<std::uint8_t>(i % 256),
                   static_cast<Attribute>((i / 256 * 37 + i) % 256));
    // A solid block in the bottom right corner makes a scroll visible, as a terminal with autowrap
    // on could move the picture up after this cell.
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
    // The encoder remembers what it last sent, so encoding the same screen again yields no bytes
    // at all.
    EXPECT_EQ(encoder.encode(screen), "");

    screen.locate(3, 6);
    screen.show_cursor(true);
    // Only the cursor changed, so the exact output is one move to row 3, column 6 and one show
    // command, with no cell or colour sent.
    EXPECT_EQ(encoder.encode(screen), "\x1b[3;6H\x1b[?25h");
    EXPECT_EQ(encoder.encode(screen), "");

    // Column 6 is the first underscore after "NAME ", so one cell differs from the last frame.
    screen.put(3, 6, 'J', make_attribute(15, 1));
    const std::string one_cell = encoder.encode(screen);
    EXPECT_LT(one_cell.size(), 30u) << one_cell;
    EXPECT_EQ(one_cell.find("\x1b[2J"), std::string::npos);

    encoder.invalidate();
    // Forgetting the sent picture brings all cells back, which takes at least a byte each and so
    // exceeds the cell count.
    EXPECT_GT(encoder.encode(screen).size(), static_cast<std::size_t>(screen_rows * screen_cols));
}

TEST(FrameEncoder, ColoursAreAlwaysExplicitWithRedAndBlueSwapped) {
    // DOS colours keep blue in bit 0 and red in bit 2, while the terminal's numbers have them the
    // other way round. Blue 1 therefore becomes 34 and red 4 as background becomes 41. Yellow 14
    // is 8 + 6; 6 turns into 3, and the bright set gives 93. Adding 16 to the foreground appends
    // the blink code 5. The leading 0 clears earlier attributes, so no sequence depends on the one
    // before.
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
    for (const auto& row : rows) EXPECT_EQ(FrameEncoder::attribute_sequence(row.attr), row.sequence);
}

TEST(FrameEncoder, RestoreAbandonsAHalfWrittenFrameAndGivesTheTerminalBack) {
    VtInterpreter vt = taken_over_terminal();
    EXPECT_TRUE(vt.alternate_screen());
    EXPECT_FALSE(vt.autowrap());
    FrameEncoder encoder;
    Screen screen;
    screen.write_cells(1, 1, "\xc9\xcd\xcd\xbb", make_attribute(11, 1));
    const std::string frame = encoder.encode(screen);
    // rfind gives the start of the last colour sequence, and 4 is the length of its ESC, bracket,
    // 0 and semicolon, so the cut falls just before the colour numbers.
    const std::size_t cut = frame.rfind("\x1b[0;") + 4;  // in the middle of an SGR sequence
    vt.feed(frame.substr(0, cut));
    // Arrives while the terminal is still inside an unfinished sequence, so it must end that one
    // cleanly before its own commands can count.
    vt.feed(FrameEncoder::restore_sequence());
    EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();
    EXPECT_TRUE(vt.cursor_shown());
    EXPECT_TRUE(vt.autowrap());
    EXPECT_FALSE(vt.alternate_screen());
}
