// The terminfo database (libtinfo): the few capabilities of a terminal type that the terminal
// profile is made from, read once. Only strings and numbers are taken from it; the drawing is
// our own.
#pragma once

#include <optional>
#include <string>

namespace platform::terminfo {

struct Entry {
    // The cursor addressing of the entry made for rows 5 and 24, columns 10 and 80 (1-based),
    // and its column address for column 10: empty when the entry has none.
    std::string cursor_to_5_10, cursor_to_24_80, column_10;
    int colours = -1;  // colors; -1 when absent
    std::string foreground_1, background_1, foreground_9;  // setaf 1, setab 1, setaf 9
    bool says_utf8 = false;  // the extended number U8 is set
    std::string enter_screen, leave_screen;  // smcup, rmcup
    std::string hide_cursor, show_cursor;    // civis, cnorm
    std::string autowrap_off, autowrap_on;   // rmam, smam
    std::string clear_all;                   // clear
    std::string enable_line_drawing, start_line_drawing, end_line_drawing;  // enacs, smacs, rmacs
    std::string line_drawing_pairs;          // acsc
};

// The entry of the terminal type, with padding ($<5>) taken out of its strings; nothing when
// the database has no such type.
std::optional<Entry> read_entry(const std::string& type);

}  // namespace platform::terminfo
