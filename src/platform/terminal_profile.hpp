// What the terminal in use can do, as its terminfo entry and the locale tell: whether it places
// the cursor, its colours, how it draws the lines, shades and letters of code page 437, and its
// own strings for the alternate screen, the cursor and the line-drawing set. The frame encoder
// writes by it; a profile made by default is an ANSI terminal with 16 colours and UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// How the glyphs of code page 437 beyond ASCII reach the terminal.
enum class GlyphSet {
    unicode,       // every glyph in UTF-8
    line_drawing,  // lines and shades in the terminal's line-drawing set, the rest as ASCII
    ascii,         // plain ASCII: lines as + - |, shades and blocks as #, letters without accents
};

struct TerminalProfile {
    std::string type;          // TERM
    bool addressable = true;   // places the cursor as ANSI terminals do: kirv can draw on it
    bool column_moves = true;  // moves within a row by ESC [ column G
    // 16: bright foregrounds as 90-97; 8: bright foregrounds as bold; 0: no colours at all, the
    // monochrome renditions (bold, blink, reverse) instead.
    int colours = 16;
    GlyphSet glyphs = GlyphSet::unicode;
    // The terminal's strings; each is empty when the terminal has none.
    std::string enter_screen = "\x1b[?1049h";  // the alternate screen
    std::string leave_screen = "\x1b[?1049l";
    std::string clear_screen = "\x1b[H\x1b[2J";  // on the way out, where there is no alternate screen
    std::string hide_cursor = "\x1b[?25l";
    std::string show_cursor = "\x1b[?25h";
    std::string autowrap_off = "\x1b[?7l";
    std::string autowrap_on = "\x1b[?7h";
    std::string enable_line_drawing;  // designates the set, once (VT100 ESC ) 0)
    std::string start_line_drawing;
    std::string end_line_drawing;
    // Whether a change of attributes (ESC [ 0 ... m) also ends the line-drawing set, as it does
    // where the set is a rendition of its own (ESC [ 11 m).
    bool attributes_end_line_drawing = false;
    // The byte the terminal takes for each VT100 line-drawing character ('q', 'x', 'l', ...);
    // 0 for one it does not have.
    std::array<char, 128> line_drawing{};

    // The byte to send for a VT100 line-drawing character, 0 when the terminal lacks it.
    char line_drawing_byte(char vt100) const {
        const auto i = static_cast<unsigned char>(vt100);
        return i < line_drawing.size() ? line_drawing[i] : 0;
    }
};

// What the process was given to know its terminal by: TERM and the locale variables (empty
// when unset).
struct TerminalEnvironment {
    std::string term = {};
    std::string lc_all = {};
    std::string lc_ctype = {};
    std::string lang = {};

    static TerminalEnvironment of_this_process();
};

// The profile of the terminal TERM names, from the terminfo database, with the glyphs its
// locale allows. A TERM the database does not hold (or none) is taken for an ANSI terminal.
TerminalProfile look_up_terminal(const TerminalEnvironment& environment);

// Whether text reaches the terminal as UTF-8: the locale's character set (LC_ALL, LC_CTYPE,
// LANG, the first one set) is UTF-8; with no locale at all, when the terminal says so (its
// terminfo U8, or a TERM of an emulator that speaks only UTF-8).
bool speaks_utf8(const TerminalEnvironment& environment, bool terminal_says_utf8);

// The one line said instead of starting on a terminal that cannot place the cursor.
std::string unusable_terminal_line(const TerminalProfile& profile);

}  // namespace platform
