// Labels on real sheets: the sheet stocks with their true geometry (the page, the size of a
// label, the margins to the first label, the pitch from one label to the next), the cell of each
// label on its sheet, the lines of a label set inside its cell, and the PDF of a run of labels,
// which begins at any position of the first sheet (a sheet already partly used) and may begin
// with an alignment page (the frames of the cells drawn thin, to hold against a sheet).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings.hpp"
#include "report/pdf_document.hpp"
#include "report/pdf_report.hpp"

namespace shared {

struct LabelSheetStock {
    char key;
    std::string words;
    platform::Paper paper;
    // In points.
    double label_width = 0, label_height = 0;
    double top_margin = 0, left_margin = 0;     // from the page's top and left edge to the first label
    double pitch_across = 0, pitch_down = 0;    // from one label's left (top) edge to the next one's
    int across = 1, down = 1;
    // The print columns of the second and third label at 10 characters to the inch: the label
    // lines are made for them as for the printer (a text fits a line shorter than column_2 - 3).
    int column_2 = 0, column_3 = 0;

    int per_sheet() const { return across * down; }
};

// The stocks in the order they are offered.
const std::vector<LabelSheetStock>& label_sheet_stocks();
// The stock of the key, or nullptr.
const LabelSheetStock* label_sheet_stock(char key);

struct LabelCell {
    double x = 0, y = 0, width = 0, height = 0;  // points from the page's top left
};
// The cell of position n (1 to per_sheet) on a sheet, row by row from the top left.
LabelCell label_cell(const LabelSheetStock& stock, int position);

// A line of a label as it is set: UTF-8 text, the left end of its baseline and its size.
struct SetLine {
    std::string text;
    double x = 0, baseline = 0, size = 0;
};
// The lines of a label (UTF-8, empty lines keep their place, trailing ones are dropped) set
// inside the cell within a margin: centred from top to bottom, each line shrunk when it is too
// long for the width rather than cut, all lines smaller when there are too many for the height.
std::vector<SetLine> set_label_lines(PdfDocument& pdf, const std::vector<std::string>& lines, const LabelCell& cell);

// The PDF of a label run as the destination of its report channel: labels are added one by one.
class LabelSheetSink : public PdfDrawingSink {
public:
    // The title (UTF-8) is what a viewer shows of the document.
    LabelSheetSink(ListFile file, const LabelSheetStock& stock, int first_position, bool alignment_page,
                   std::string_view title);

    // The next label (its six lines as the labels program arranged them, CP437) in the next cell;
    // a full sheet begins the next.
    void add_label(const std::array<std::string, 6>& lines);
    int labels() const { return labels_; }

private:
    void draw_alignment_page();

    const LabelSheetStock& stock_;
    PageSize page_;
    int position_;  // the cell the next label goes in, 1 to per_sheet
    int labels_ = 0;
};

}  // namespace shared
