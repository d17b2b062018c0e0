// A church's roster as a spreadsheet saves it: comma-separated values with a heading row (RFC
// 4180: quoted cells, doubled quotes, CRLF or LF), in UTF-8 with or without a byte-order mark or
// in Windows-1252 when the bytes are not UTF-8, with semicolons between the cells when the
// heading row holds no comma. Every cell comes out as UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct RosterRow {
    long line = 0;  // the line of the file the row starts on (the heading row is line 1)
    std::vector<std::string> cells;
};

struct Roster {
    std::vector<std::string> headings;
    std::vector<RosterRow> rows;  // rows of nothing but empty cells left out
    char separator = ',';
    std::string encoding;  // "UTF-8" or "Windows-1252"
};

// A file that cannot be read as a roster; what() says why, for the user.
class RosterUnreadable : public std::runtime_error {
public:
    explicit RosterUnreadable(const std::string& message) : std::runtime_error(message) {}
};

Roster read_roster(std::string_view bytes);

}  // namespace tools
