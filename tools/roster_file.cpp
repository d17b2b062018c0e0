/*
 * Turns the raw bytes of a spreadsheet export into headings and rows of UTF-8 cells. The encoding
 * is settled first, so that the search for the separator and the splitting into cells both work on
 * UTF-8 text. The separator is then chosen from the first line and used for the whole text. Input
 * that cannot be split, or has no heading row, ends in RosterUnreadable rather than a partial
 * roster.
 */
#include "roster_file.hpp"

#include <algorithm>

#include "platform/cp437.hpp"

namespace tools {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The view is a copy that the loop uses up, so the caller's bytes stay whole. Plain ASCII and
// empty input pass too.
bool is_utf8(std::string_view bytes) {
    while (!bytes.empty())
        if (!platform::take_utf8_character(bytes)) return false;
    return true;
}

// Writes one to three bytes, enough for code points up to 0xFFFF; the callers' values end at
// 0x2122. For example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void put_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 as Unicode: Latin-1 but for 0x80 to 0x9F; the five bytes it leaves undefined
// stay the control characters of Latin-1 (the forms take neither).
std::string windows_1252_as_utf8(std::string_view bytes) {
    static constexpr char32_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        put_utf8(out, b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b);
    }
    return out;
}

// The heading row's separator: a semicolon when the first line (outside quotes) holds no comma
// but a semicolon.
char separator_of(std::string_view text) {
    bool quoted = false, semicolon = false;
    for (char c : text) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted && c == ',') return ',';
        else if (!quoted && c == ';') semicolon = true;
    }
    return semicolon ? ';' : ',';
}

// Splits the text into rows of cells (RFC 4180), each row with the line it starts on.
std::vector<RosterRow> rows_of(std::string_view text, char separator) {
    std::vector<RosterRow> rows;
    RosterRow row;
    std::string cell;
    long line = 1;
    long quote_line = 0;
    // was_quoted lasts until the cell ends: after an empty quoted cell has closed, a further quote
    // is text and opens nothing. in_row tells a row begun from the end of the text, so a final
    // line break adds no row.
    bool quoted = false, was_quoted = false, in_row = false;
    row.line = 1;
    const auto end_cell = [&] {
        row.cells.push_back(std::move(cell));
        cell.clear();
        was_quoted = false;
    };
    const auto end_row = [&] {
        end_cell();
        rows.push_back(std::move(row));
        row = RosterRow{};
        in_row = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!in_row) {
            row.line = line;
            in_row = true;
        }
        if (quoted) {
            // Must come before the test for a closing quote: inside quotes, a""b gives a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Line breaks inside quotes stay in the cell but still count, which keeps the line
                // numbers of later rows right.
                if (c == '\n') ++line;
                cell += c;
            }
            continue;
        }
        if (c == '"' && cell.empty() && !was_quoted) {
            quoted = was_quoted = true;
            quote_line = line;
        } else if (c == separator) {
            end_cell();
        } else if (c == '\r' || c == '\n') {
            // CRLF is taken as one break, or each would add an empty row and count twice.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            end_row();
        } else {
            cell += c;
        }
    }
    if (quoted) throw RosterUnreadable("line " + std::to_string(quote_line) + ": a quoted cell is not closed");
    // The last row may lack a line break.
    if (in_row) end_row();
    return rows;
}

bool all_empty(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
        return c.find_first_not_of(" \t") == std::string::npos;
    });
}

}  // namespace

Roster read_roster(std::string_view bytes) {
    // Tested before the fallback to Windows-1252, which takes any bytes.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        throw RosterUnreadable("the file is in UTF-16; save it from the spreadsheet as CSV in UTF-8");
    Roster roster;
    std::string text;
    // Left in place, the mark would become part of the first heading.
    if (bytes.substr(0, byte_order_mark.size()) == byte_order_mark) bytes.remove_prefix(byte_order_mark.size());
    if (is_utf8(bytes)) {
        roster.encoding = "UTF-8";
        text = std::string(bytes);
    } else {
        roster.encoding = "Windows-1252";
        text = windows_1252_as_utf8(bytes);
    }
    roster.separator = separator_of(text);
    std::vector<RosterRow> rows = rows_of(text, roster.separator);
    if (rows.empty() || all_empty(rows.front().cells)) throw RosterUnreadable("the file has no heading row");
    roster.headings = std::move(rows.front().cells);
    // Rows left out do not renumber the others, as each carries its own line.
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (!all_empty(rows[r].cells)) roster.rows.push_back(std::move(rows[r]));
    return roster;
}

}  // namespace tools
