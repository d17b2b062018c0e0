// The church member directory typeset as a PDF, a document a church hands out: the church's
// name, its town and the date on the first page, then the households in the directory's order in
// two columns a page, each household whole in one column (the head and spouse in bold, the
// address, the phones at the left or the right as the church profile says, the work phones when
// it prints them, the alternate address, the children at home), and the page number at the foot.
// The entries are the text directory's own (DirectoryEntry).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lists2/lists2_run.hpp"
#include "report/pdf_report.hpp"

namespace lists2 {

struct DirectoryTitle {
    std::string church_name;  // CP437
    std::string city_line;
    std::string date;         // MM/DD/YY
};

class TypesetDirectory : public shared::PdfDrawingSink {
public:
    TypesetDirectory(shared::ListFile file, platform::Paper paper, DirectoryTitle title, DirectorySettings settings);

    // The next household, in the first column that still has room for it whole.
    void add(const DirectoryEntry& entry);
    int households() const { return households_; }

private:
    static constexpr double name_size = 10;  // points: the name line
    static constexpr double text_size = 9;   // every other line

    // A piece of a line: UTF-8 text, bold or not.
    struct Piece {
        std::string text;
        bool bold = false;
    };
    // One line of a household: at the left of the column (the phone column when phones stand
    // at the left), the main text after its indent, and at the right edge (phones at the right).
    struct Line {
        std::string lead;
        double indent = 0;
        std::vector<Piece> main;
        std::string tail;
        double size = text_size;  // of the main text
    };

    std::vector<Line> lines_of(const DirectoryEntry& e);
    void add_children(std::vector<Line>& lines, const std::vector<std::string>& children, double indent);
    double width_of(const std::vector<Piece>& pieces, double size);
    void set_line(const Line& line, double x, double baseline);
    void begin_page();
    void draw_foot();
    void finish_drawing() override;

    shared::PageSize page_;
    DirectoryTitle title_;
    DirectorySettings settings_;
    double column_width_ = 0;
    double top_ = 0;      // of the columns on this page
    double bottom_ = 0;   // of the columns
    int column_ = 0;      // 0 left, 1 right
    double y_ = 0;        // the top of the next household in the column
    int page_number_ = 0;
    int households_ = 0;
};

}  // namespace lists2
