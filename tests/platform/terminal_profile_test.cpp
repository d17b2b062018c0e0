// The terminal profile from this machine's terminfo database and a locale: each row a terminal
// type and a locale as users start kirv in them, and what kirv then draws with.
#include "platform/terminal_profile.hpp"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Turns the enumerator into words, so that a failed comparison prints "line drawing" instead of a
// bare number.
const char* glyph_name(GlyphSet g) {
    switch (g) {
        case GlyphSet::unicode: return "unicode";
        case GlyphSet::line_drawing: return "line drawing";
        case GlyphSet::ascii: return "ascii";
    }
    // Reached only by a value outside the three enumerators; it gives the function a result on
    // every path.
    return "?";
}

}  // namespace

// The expected values depend on the terminfo entries installed on the machine that runs the test,
// except for the type the database lacks, which must get the ANSI fallback.
TEST(TerminalProfile, TerminalTypesAndLocalesFromTheTerminfoDatabase) {
    struct Row {
        const char* term;
        const char* lang;  // "" for no locale at all
        GlyphSet glyphs;
        int colours;
        // This flag and the next are compared with whether the profile's enter_screen and
        // hide_cursor strings are non-empty: an empty string means that the terminal cannot do it.
        bool alternate_screen;
        bool hides_cursor;
        const char* stands_for;
    } rows[] = {
        {"xterm-256color", "C.UTF-8", GlyphSet::unicode, 16, true, true, "xterm, GNOME Terminal, Konsole"},
        {"xterm-256color", "C", GlyphSet::line_drawing, 16, true, true, "xterm started with LANG=C"},
        {"xterm-256color", "", GlyphSet::line_drawing, 16, true, true, "a fresh root without LANG: no U8"},
        {"xterm", "en_US.UTF-8", GlyphSet::unicode, 8, true, true, "plain xterm: 8 colours (its locale not installed)"},
        {"linux", "C.UTF-8", GlyphSet::unicode, 8, false, true, "the Linux console"},
        {"linux", "C", GlyphSet::line_drawing, 8, false, true, "the Linux console in the C locale"},
        {"linux", "", GlyphSet::unicode, 8, false, true, "the Linux console without LANG: its U8 says UTF-8"},
        {"vt100", "C.UTF-8", GlyphSet::unicode, 0, false, false, "vt100 in a UTF-8 window"},
        {"vt100", "C", GlyphSet::line_drawing, 0, false, false, "vt100: its graphics set, no colours"},
        {"vt100", "", GlyphSet::line_drawing, 0, false, false, "vt100 without LANG"},
        {"screen", "C.UTF-8", GlyphSet::unicode, 8, true, true, "GNU screen, tmux with TERM=screen"},
        {"screen", "POSIX", GlyphSet::line_drawing, 8, true, true, "screen in the POSIX locale"},
        {"screen", "", GlyphSet::unicode, 8, true, true, "screen without LANG: its U8 says UTF-8"},
        {"tmux-256color", "C.UTF-8", GlyphSet::unicode, 16, true, true, "tmux"},
        {"sun", "C", GlyphSet::ascii, 0, false, false, "a terminal with no line-drawing set"},
        {"no-such-terminal", "C.UTF-8", GlyphSet::unicode, 16, true, true, "a type the database lacks: ANSI"},
        {"no-such-terminal", "C", GlyphSet::ascii, 16, true, true, "a type the database lacks, C locale"},
    };
    for (const auto& row : rows) {
        // The trace names the row in every failure below, which is needed because the checks in
        // the loop are the same for all rows.
        SCOPED_TRACE(std::string(row.term) + " LANG=" + row.lang + " (" + row.stands_for + ")");
        const TerminalProfile p = look_up_terminal({.term = row.term, .lang = row.lang});
        EXPECT_TRUE(p.addressable);
        EXPECT_STREQ(glyph_name(p.glyphs), glyph_name(row.glyphs));
        EXPECT_EQ(p.colours, row.colours);
        EXPECT_EQ(!p.enter_screen.empty(), row.alternate_screen);
        EXPECT_EQ(!p.hide_cursor.empty(), row.hides_cursor);
    }
}

// Terminfo strings may carry delays such as $<50>, which are instructions to the sender and would
// appear as text if they were sent as they stand.
TEST(TerminalProfile, StringsComeFromTheEntryWithoutTheirPadding) {
    const TerminalProfile vt100 = look_up_terminal({.term = "vt100", .lang = "C"});
    EXPECT_EQ(vt100.start_line_drawing, "\x0e");  // ^N, no $<2>
    EXPECT_EQ(vt100.end_line_drawing, "\x0f");
    // Selects ASCII as G0 and the line-drawing set as G1. After that the single bytes ^N and ^O
    // switch between the two, while xterm below switches G0 itself with ESC ( 0.
    EXPECT_EQ(vt100.enable_line_drawing, "\x1b(B\x1b)0");
    EXPECT_EQ(vt100.clear_screen, "\x1b[H\x1b[J");  // $<50> taken out
    EXPECT_FALSE(vt100.column_moves) << "vt100 has no column address";
    EXPECT_EQ(vt100.line_drawing_byte('q'), 'q');

    const TerminalProfile xterm = look_up_terminal({.term = "xterm-256color", .lang = "C"});
    EXPECT_EQ(xterm.start_line_drawing, "\x1b(0");
    EXPECT_EQ(xterm.enter_screen, "\x1b[?1049h\x1b[22;0;0t");
    EXPECT_TRUE(xterm.column_moves);

    const TerminalProfile ansi = look_up_terminal({.term = "ansi", .lang = "C"});
    // On this terminal the line set is chosen by a rendition sequence, so setting attributes can
    // also end it. An encoder has to know this, or lines after a colour change would come out as
    // letters.
    EXPECT_TRUE(ansi.attributes_end_line_drawing) << "its set is the rendition ESC [ 11 m";
    // In terminfo's naming 'q' is the horizontal line. vt100 sends that letter itself, while here
    // it becomes 0xc4, the horizontal line of code page 437.
    EXPECT_EQ(ansi.line_drawing_byte('q'), '\xc4') << "its set shows the PC's own line bytes";
}

// The order is LC_ALL, then LC_CTYPE, then LANG. In the first row LC_ALL=C wins over a UTF-8 LANG
// and gives false; in the second LC_CTYPE wins over LANG=C and gives true. Both the spelling
// "utf8" and a modifier such as "@euro" after the encoding are accepted.
TEST(TerminalProfile, ALocaleIsTakenFromTheFirstVariableSet) {
    struct Row {
        TerminalEnvironment env;
        bool utf8;
    } rows[] = {
        {{.term = "vt100", .lc_all = "C", .lang = "C.UTF-8"}, false},
        {{.term = "vt100", .lc_ctype = "C.utf8", .lang = "C"}, true},
        {{.term = "vt100", .lc_all = "de_DE.UTF-8@euro"}, true},
        {{.term = "vt100", .lang = "POSIX"}, false},
        {{.term = "xterm-kitty"}, true},  // an emulator that speaks only UTF-8
        {{.term = "xterm"}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(speaks_utf8(row.env, false), row.utf8)
            << row.env.term << " LC_ALL=" << row.env.lc_all << " LC_CTYPE=" << row.env.lc_ctype << " LANG=" << row.env.lang;
}

TEST(TerminalProfile, TerminalsThatCannotPlaceTheCursorAreRefusedInOneLine) {
    for (const char* term : {"dumb", "vt52"}) {  // no cursor address; one that is not ANSI
        // The locale is a good one, so only the terminal type can be the cause of the refusal.
        const TerminalProfile p = look_up_terminal({.term = term, .lang = "C.UTF-8"});
        EXPECT_FALSE(p.addressable) << term;
        const std::string line = unusable_terminal_line(p);
        // The text must stay on one line, and it names the TERM value so that the user can see
        // what to change.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line, std::string("kirv: TERM=") + term + " cannot place the cursor; start kirv in a terminal window");
    }
}
