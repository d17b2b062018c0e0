#include "screen/edit_screen_texts.hpp"

#include <fstream>
#include <initializer_list>
#include <sstream>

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

std::string under(std::size_t n) { return std::string(n, '_'); }

std::string page_one_text() {
    Grid g;
    g.put(2, 4, "RECORD NUMBER: _____");
    g.put(3, 1, " 1 status code: _");
    g.put(4, 1, " 2 last name: " + under(30));
    g.put(5, 1, " 3 first name: " + under(12));
    g.put(5, 33, "4 MI: _");
    g.put(6, 1, " 5 title: ____");
    g.put(7, 1, " 6 address one: " + under(25));
    g.put(8, 1, " 7 address two: " + under(25));
    g.put(9, 1, " 8 city: " + under(15));
    g.put(10, 1, " 9 state: __");
    g.put(11, 1, "10 zip code: _____-____");
    g.put(12, 1, "11 carrier route: ____");
    g.put(13, 1, "12 address configuration: __");
    g.put(14, 1, "13 sex: _");
    g.put(15, 1, "14 marital status: _");
    g.put(16, 1, "15 relation to head: _");
    g.put(2, 47, "16 envelope number: ____");
    g.put(3, 47, "17 home ph: (___) ___-____ pub: _");
    g.put(4, 47, "18 maiden name: " + under(15));
    g.put(5, 47, "19 nickname: " + under(10));
    g.put(6, 47, "20 shut-in?: _");
    g.put(7, 47, "21 occupation/profession: __");
    g.put(8, 47, "22 employer: " + under(20));
    g.put(9, 47, "23 work phone: (___) ___-____");
    g.put(10, 47, "24 geographic area: __");
    g.put(11, 47, "25 school grade: __");
    g.put(12, 47, "26 birth:        __/__/__");
    g.put(13, 47, "27 baptism:      __/__/__");
    g.put(14, 47, "28 membership:   __/__/__ _");
    g.put(15, 47, "29");  // the user-defined labels are the installation's, written with the frame
    g.put(15, 64, "__/__/__");
    g.put(16, 47, "30");
    g.put(16, 64, under(12));
    g.put(18, 14, "31 groups");
    g.put(18, 47, "32 talents");
    g.put(18, 66, "33 interests");
    for (int row = 19; row <= 21; ++row) {
        g.put(row, 1, "__ __/__  __ __/__  __ __/__  __ __/__");
        g.put(row, 46, "__  __  __  __");
        g.put(row, 66, "__  __  __  __");
    }
    // Characters 1196 to 1276 (row 16, column 79, to row 17, column 79) are not shown: row 17 is
    // the frame's line.
    return g.from(2, 4, 1276) + g.from(18, 1, 80) + g.from(19, 1, 239);
}

std::string page_two_text() {
    Grid g;
    g.put(3, 2, "1 spouse:     " + under(12) + " _ " + under(30));
    g.put(4, 1, " 2 father:     " + under(12) + " _ " + under(15));
    g.put(5, 1, " 3 mother:     " + under(12) + " _ " + under(15));
    for (int child = 1; child <= 10; ++child) {
        const int code = child + 3;
        std::string label = (code < 10 ? " " : "") + std::to_string(code) + " child " + std::to_string(child) + ":";
        label.resize(15, ' ');
        g.put(6 + child, 1, label + under(12) + " _ " + under(15));
    }
    g.put(5, 50, "14 marriage:     __/__/__");
    g.put(6, 50, "15 spouse term.: __/__/__");
    g.put(7, 50, "16 member term.: __/__/__ _");
    g.put(8, 50, "17 include on directory: _");
    g.put(10, 56, "PASTORAL DATES");
    g.put(11, 50, "18 code/year: __ __/__/__");
    for (int row = 12; row <= 14; ++row) {
        g.put(row, 50, std::to_string(row + 7));
        g.put(row, 64, "__ __/__/__");
    }
    g.put(18, 1, "22 EMERGENCY CONTACT: name: " + under(26) + "  relation: " + under(11));
    g.put(19, 20, "address: " + under(25) + "   phone: (___) ___-____");
    g.put(20, 1, "23 COMMENTS: " + under(64));
    g.put(21, 1, "24 ALTERNATE MAILING: from __/__ thru __/__  address: " + under(25));
    g.put(22, 23, "city: " + under(15) + "  state: __   zip code: _____-____");
    return g.from(3, 2, edit_screen_line_lengths[1]);
}

std::string potential_page_text() {
    Grid g;
    g.put(6, 5, "PRESENT MEMBERSHIP");
    g.put(8, 5, "1 Church name: " + under(25));
    g.put(9, 12, "2 City: " + under(15));
    g.put(10, 11, "3 State: __");
    g.put(12, 5, "4 Date became potential member: __/__/__");
    g.put(13, 5, "5 Spouse's church orientation: " + under(25));
    g.put(15, 5, "6 Additional comments: " + under(50));
    g.put(16, 28, under(50));
    return g.from(6, 5, edit_screen_line_lengths[2]);
}

}  // namespace

EditScreenTexts built_in_edit_screen_texts() { return {page_one_text(), page_two_text(), potential_page_text()}; }

EditScreenTexts read_edit_screen_texts(const std::filesystem::path& folder) {
    EditScreenTexts texts = built_in_edit_screen_texts();
    std::ifstream in(folder / edit_screen_file_name, std::ios::binary);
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
    auto& screen = s.screen();
    const std::string& t = texts[static_cast<std::size_t>(page - 1)];
    if (page == 1) {
        screen.write_cells(2, 4, t.substr(0, 1195), attr);
        screen.write_cells(18, 1, t.substr(1276, 80), attr);
        screen.write_cells(19, 1, t.substr(t.size() - 239), attr);
    } else if (page == 2) {
        screen.write_cells(3, 2, t, attr);
    } else {
        screen.write_cells(6, 5, t, attr);
    }
}

}  // namespace shared
