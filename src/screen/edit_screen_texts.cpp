#include "screen/edit_screen_texts.hpp"

#include <fstream>
#include <span>

#include "screen/field_input.hpp"
#include "screen/person_form.hpp"

namespace shared {

namespace {

// An 80 x 25 grid of blanks that labels are put into, row and column from 1.
class Grid {
public:
    Grid() : cells_(80 * 25, ' ') {}
    void put(int row, int col, std::string_view text) {
        cells_.replace(index(row, col), text.size(), text);
    }
    // The cells from (row, col) on, count of them.
    std::string from(int row, int col, std::size_t count) const { return cells_.substr(index(row, col), count); }

private:
    static std::size_t index(int row, int col) { return static_cast<std::size_t>((row - 1) * 80 + (col - 1)); }
    std::string cells_;
};

// Where the characters of a line of the file stand on the screen, part after part in the order of
// the line: a part from (row, col) on over the following rows, or (row 0) a part not shown.
struct LinePart {
    int row;
    int col;
    std::size_t length;
};

// Page 1 up to row 16, column 78; then the characters about row 17 (the frame's line there) that
// are not shown; row 18; rows 19 to 21 but for the last column.
constexpr std::array<LinePart, 4> page_one_parts = {{{2, 4, 1195}, {0, 0, 81}, {18, 1, 80}, {19, 1, 239}}};
constexpr std::array<LinePart, 1> page_two_parts = {{{3, 2, 1599}}};
constexpr std::array<LinePart, 1> potential_page_parts = {{{6, 5, 876}}};

// The lengths of the file's lines are what their parts place.
template <std::size_t n>
constexpr std::size_t line_length(const std::array<LinePart, n>& parts) {
    std::size_t length = 0;
    for (const LinePart& p : parts) length += p.length;
    return length;
}
static_assert(line_length(page_one_parts) == edit_screen_line_lengths[0]);
static_assert(line_length(page_two_parts) == edit_screen_line_lengths[1]);
static_assert(line_length(potential_page_parts) == edit_screen_line_lengths[2]);

std::span<const LinePart> parts_of(int page) {
    if (page == 1) return page_one_parts;
    if (page == 2) return page_two_parts;
    return potential_page_parts;
}

// The text of a page as inquiry/edit shows it: the page's headings, and every row's edit label
// and empty mask where the row's field stands. The user-defined labels of page 1 are the church's
// own and come with the frame.
std::string screen_text(const FormLayout& page, std::span<const LinePart> parts) {
    Grid g;
    for (const FormText& t : page.texts) g.put(t.row, t.edit_col ? t.edit_col : t.col, t.edit_text.empty() ? t.text : t.edit_text);
    for (const FormRow& row : page.rows) {
        g.put(row.field.row, edit_label_col_of(row), edit_label_of(row));
        g.put(row.field.row, row.field.col, field_mask(row.field));
    }
    std::string line;
    for (const LinePart& p : parts) line += p.row == 0 ? std::string(p.length, ' ') : g.from(p.row, p.col, p.length);
    return line;
}

}  // namespace

EditScreenTexts built_in_edit_screen_texts() {
    return {screen_text(person_page_one_layout({}), parts_of(1)), screen_text(person_page_two_layout(), parts_of(2)),
            screen_text(potential_member_layout(), parts_of(3))};
}

EditScreenTexts read_edit_screen_texts(const std::filesystem::path& folder) {
    EditScreenTexts texts = built_in_edit_screen_texts();
    std::ifstream file(folder / edit_screen_file_name, std::ios::binary);
    // Three lines of their lengths: what lies past a few times that is never a line of them, and
    // is not read (a damaged file may be of any length).
    std::string head(4 * (edit_screen_line_lengths[0] + edit_screen_line_lengths[1] + edit_screen_line_lengths[2]), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    std::istringstream in(head);
    std::string line;
    for (std::size_t i = 0; i < texts.size() && in && std::getline(in, line); ++i) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= edit_screen_line_lengths[i]) texts[i] = line.substr(0, edit_screen_line_lengths[i]);
    }
    return texts;
}

void write_edit_screen_texts(const std::filesystem::path& folder) {
    std::ofstream out(folder / edit_screen_file_name, std::ios::binary | std::ios::trunc);
    for (const std::string& line : built_in_edit_screen_texts()) out << line << "\r\n";
}

void show_edit_screen_text(Session& s, const EditScreenTexts& texts, int page, platform::Attribute attr) {
    const std::string& t = texts[static_cast<std::size_t>(page - 1)];
    std::size_t from = 0;
    for (const LinePart& p : parts_of(page)) {
        if (p.row != 0) s.screen().write_cells(p.row, p.col, std::string_view(t).substr(from, p.length), attr);
        from += p.length;
    }
}

}  // namespace shared
