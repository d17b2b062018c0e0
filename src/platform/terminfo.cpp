#include "platform/terminfo.hpp"

#include <unistd.h>

// term.h defines a macro for every capability name (lines, columns, bell, ...): it comes last
// and stays in this file.
#include <term.h>

namespace platform::terminfo {

namespace {

// Padding ($<5>, $<2*/>) is for real serial terminals: emulators need none, and it is no
// part of the sequence.
std::string without_padding(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end && *end != '>') ++end;
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// tigetstr answers a null pointer for an absent string and -1 for a name that is no string.
const char* string_capability(const char* name) {
    char* text = tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

std::string string_of(const char* name) {
    const char* text = string_capability(name);
    return text ? without_padding(text) : std::string();
}

std::string with_parameters(const char* name, int first, int second = 0) {
    const char* text = string_capability(name);
    if (!text) return {};
    const char* made = tiparm(text, first, second);
    return made ? without_padding(made) : std::string();
}

}  // namespace

std::optional<Entry> read_entry(const std::string& type) {
    if (type.empty()) return std::nullopt;
    TERMINAL* before = cur_term;
    int error = 0;
    if (setupterm(type.c_str(), STDOUT_FILENO, &error) != 0) {
        set_curterm(before);
        return std::nullopt;
    }
    Entry e;
    e.cursor_to_5_10 = with_parameters("cup", 4, 9);
    e.cursor_to_24_80 = with_parameters("cup", 23, 79);
    e.column_10 = with_parameters("hpa", 9);
    e.colours = tigetnum("colors");
    if (e.colours < 0) e.colours = -1;
    e.foreground_1 = with_parameters("setaf", 1);
    e.background_1 = with_parameters("setab", 1);
    e.foreground_9 = with_parameters("setaf", 9);
    e.says_utf8 = tigetnum("U8") > 0;
    e.enter_screen = string_of("smcup");
    e.leave_screen = string_of("rmcup");
    e.hide_cursor = string_of("civis");
    e.show_cursor = string_of("cnorm");
    e.autowrap_off = string_of("rmam");
    e.autowrap_on = string_of("smam");
    e.clear_all = string_of("clear");
    e.enable_line_drawing = string_of("enacs");
    e.start_line_drawing = string_of("smacs");
    e.end_line_drawing = string_of("rmacs");
    e.line_drawing_pairs = string_of("acsc");
    del_curterm(cur_term);
    set_curterm(before);
    return e;
}

}  // namespace platform::terminfo
