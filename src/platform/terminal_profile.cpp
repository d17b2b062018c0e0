#include "platform/terminal_profile.hpp"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/terminfo.hpp"

namespace platform {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Emulators that speak UTF-8 whatever the locale, whose entries do not carry U8.
bool utf8_emulator(std::string_view term) {
    constexpr std::string_view known[] = {"xterm-kitty", "foot", "alacritty", "wezterm", "contour", "xterm-ghostty"};
    return std::any_of(std::begin(known), std::end(known), [&](std::string_view k) { return term.starts_with(k); });
}

// The character set of a locale name: UTF-8 by its name (en_US.UTF-8, C.utf8), else as the
// installed locale says; a locale that is not installed is the C locale.
bool locale_is_utf8(const std::string& name) {
    const std::string n = lower(name);
    const auto dot = n.find('.');
    if (dot != std::string::npos) {
        const std::string codeset = n.substr(dot + 1, n.find('@', dot) - dot - 1);
        if (codeset == "utf-8" || codeset == "utf8") return true;
    }
    locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), locale_t{});
    if (!locale) return false;
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    ::freelocale(locale);
    return utf8;
}

bool is_ansi_colour(const terminfo::Entry& e) {
    return e.colours >= 8 && e.foreground_1 == "\x1b[31m" && e.background_1 == "\x1b[41m";
}

// acsc: pairs of (VT100 character, what this terminal takes for it). A control character (the
// arrows of the ansi entry are DLE, DC1, CAN) is left out: it would act, not show.
std::array<char, 128> line_drawing_of(std::string_view pairs) {
    std::array<char, 128> table{};
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const auto vt100 = static_cast<unsigned char>(pairs[i]);
        const auto shown = static_cast<unsigned char>(pairs[i + 1]);
        if (vt100 < table.size() && shown >= 0x20 && shown != 0x7f) table[vt100] = pairs[i + 1];
    }
    return table;
}

// The set is worth using when it has the lines of a single frame.
bool draws_frames(const TerminalProfile& p) {
    if (p.start_line_drawing.empty() || p.end_line_drawing.empty()) return false;
    constexpr std::string_view frame = "qxlkmj";
    return std::all_of(frame.begin(), frame.end(), [&](char c) { return p.line_drawing_byte(c) != 0; });
}

TerminalProfile profile_of(const std::string& type, const terminfo::Entry& e, bool utf8) {
    TerminalProfile p;
    p.type = type;
    p.addressable = e.cursor_to_5_10 == "\x1b[5;10H" && e.cursor_to_24_80 == "\x1b[24;80H";
    p.column_moves = e.column_10 == "\x1b[10G";
    p.colours = !is_ansi_colour(e) ? 0 : e.colours >= 16 && e.foreground_9 == "\x1b[91m" ? 16 : 8;
    p.enter_screen = e.enter_screen;
    p.leave_screen = e.leave_screen;
    p.clear_screen = e.clear_all.empty() ? "\x1b[H\x1b[2J" : e.clear_all;
    p.hide_cursor = e.hide_cursor;
    p.show_cursor = e.show_cursor;
    p.autowrap_off = e.autowrap_off;
    p.autowrap_on = e.autowrap_on;
    p.enable_line_drawing = e.enable_line_drawing;
    p.start_line_drawing = e.start_line_drawing;
    p.end_line_drawing = e.end_line_drawing;
    p.attributes_end_line_drawing = p.start_line_drawing.starts_with("\x1b[") && p.start_line_drawing.ends_with("m");
    p.line_drawing = line_drawing_of(e.line_drawing_pairs);
    p.glyphs = utf8 ? GlyphSet::unicode : draws_frames(p) ? GlyphSet::line_drawing : GlyphSet::ascii;
    return p;
}

}  // namespace

TerminalEnvironment TerminalEnvironment::of_this_process() {
    return {variable("TERM"), variable("LC_ALL"), variable("LC_CTYPE"), variable("LANG")};
}

bool speaks_utf8(const TerminalEnvironment& env, bool terminal_says_utf8) {
    for (const std::string* name : {&env.lc_all, &env.lc_ctype, &env.lang})
        if (!name->empty()) return locale_is_utf8(*name);
    return terminal_says_utf8 || utf8_emulator(env.term);
}

TerminalProfile look_up_terminal(const TerminalEnvironment& env) {
    const auto entry = terminfo::read_entry(env.term);
    if (!entry) {
        TerminalProfile ansi;
        ansi.type = env.term;
        if (!speaks_utf8(env, false)) ansi.glyphs = GlyphSet::ascii;
        return ansi;
    }
    return profile_of(env.term, *entry, speaks_utf8(env, entry->says_utf8));
}

std::string unusable_terminal_line(const TerminalProfile& profile) {
    return "kirv: TERM=" + profile.type + " cannot place the cursor; start kirv in a terminal window";
}

}  // namespace platform
