/*
 * Sets a run of labels on PDF pages, one cell after another. The stock table gives the geometry in
 * points, and label_cell turns a position on the sheet into a rectangle. add_label has
 * set_label_lines fit the text to that rectangle, draws the lines it gets back and moves position_
 * on. position_ and labels_ carry over from call to call and decide when a page begins, so labels
 * come out in the order they are added.
 */
#include "lists/label_sheets.hpp"

#include <algorithm>

#include "lists/label_stocks.hpp"

namespace shared {

namespace {

constexpr double inch = points_per_inch;
constexpr double mm = points_per_mm;

LabelSheetStock sheet(char key, std::string words, platform::Paper paper, double width, double height, double top,
                      double left, double pitch_across, double pitch_down, int across, int down) {
    LabelSheetStock s{key, std::move(words), paper};
    s.label_width = width;
    s.label_height = height;
    s.top_margin = top;
    s.left_margin = left;
    s.pitch_across = pitch_across;
    s.pitch_down = pitch_down;
    s.across = across;
    s.down = down;
    // label_column works in inches, so pitch and width are turned back from points and their
    // difference gives the gap. For stock A that is 2.75 - 2.625 = 0.125 inch, which puts column_2
    // at 28 and column_3 at 56.
    const double gap = (pitch_across - width) / inch;
    s.column_2 = label_column(width / inch, gap, 2);
    s.column_3 = across >= 3 ? label_column(width / inch, gap, 3) : 0;
    return s;
}

// Within a cell the lines keep clear of its edges; a label's lines are set in this size unless
// they need less, one and a fifth of it from baseline to baseline.
constexpr double inner_margin_across = 0.1 * inch;
constexpr double inner_margin_down = 0.06 * inch;
constexpr double label_text_size = 10;
constexpr double line_spacing = 1.2;
const PdfFont label_font{Typeface::sans, false, label_text_size};

}  // namespace

const std::vector<LabelSheetStock>& label_sheet_stocks() {
    using platform::Paper;
    // Built on the first call and constant from then on, so pointers and references to a stock
    // stay valid while the program runs.
    static const std::vector<LabelSheetStock> stocks = {
        sheet('A', "Sheet of 30: 2-5/8 x 1 in, Letter", Paper::letter, 2.625 * inch, 1 * inch, 0.5 * inch,
              0.1875 * inch, 2.75 * inch, 1 * inch, 3, 10),
        sheet('B', "Sheet of 20: 4 x 1 in, Letter", Paper::letter, 4 * inch, 1 * inch, 0.5 * inch, 0.15625 * inch,
              4.1875 * inch, 1 * inch, 2, 10),
        sheet('C', "Sheet of 10: 4 x 2 in, Letter", Paper::letter, 4 * inch, 2 * inch, 0.5 * inch, 0.15625 * inch,
              4.1875 * inch, 2 * inch, 2, 5),
        sheet('D', "Sheet of 14: 4 x 1-1/3 in, Letter", Paper::letter, 4 * inch, 4 * inch / 3, 5 * inch / 6,
              0.15625 * inch, 4.1875 * inch, 4 * inch / 3, 2, 7),
        sheet('E', "Sheet of 21: 63.5 x 38.1 mm, A4", Paper::a4, 63.5 * mm, 38.1 * mm, 15.15 * mm, 7.25 * mm,
              66.04 * mm, 38.1 * mm, 3, 7),
    };
    return stocks;
}

const LabelSheetStock* label_sheet_stock(char key) {
    for (const LabelSheetStock& s : label_sheet_stocks())
        if (s.key == key) return &s;
    return nullptr;
}

LabelCell label_cell(const LabelSheetStock& stock, int position) {
    // A position out of range is pulled to the nearest cell. Counted from 0, n splits into column
    // and row: position 5 on a sheet three across gives n = 4, column 1 and row 1, the middle
    // label of the second row.
    const int n = std::clamp(position, 1, stock.per_sheet()) - 1;
    return LabelCell{stock.left_margin + (n % stock.across) * stock.pitch_across,
                     stock.top_margin + (n / stock.across) * stock.pitch_down, stock.label_width, stock.label_height};
}

std::vector<SetLine> set_label_lines(PdfDocument& pdf, const std::vector<std::string>& lines, const LabelCell& cell) {
    std::size_t count = lines.size();
    while (count > 0 && lines[count - 1].find_first_not_of(' ') == std::string::npos) --count;
    std::vector<SetLine> set;
    // count is unsigned, so count - 1 below would wrap round for a label without text.
    if (count == 0) return set;
    const double inner_width = cell.width - 2 * inner_margin_across;
    const double inner_height = cell.height - 2 * inner_margin_down;
    // A cell one inch high leaves 72 - 2 * 4.32 = 63.36 points: five lines keep size 10, six come
    // down to 63.36 / 7.2 = 8.8.
    const double size = std::min(label_text_size, inner_height / (count * line_spacing));
    const double pitch = size * line_spacing;
    // The block of lines in the middle of the cell: from the first line's ascent to the last
    // line's descent.
    PdfFont font = label_font;
    font.size = size;
    const double block = (count - 1) * pitch + pdf.ascent(font) + pdf.descent(font);
    const double first_baseline = cell.y + (cell.height - block) / 2 + pdf.ascent(font);
    for (std::size_t k = 0; k < count; ++k) {
        if (lines[k].find_first_not_of(' ') == std::string::npos) continue;
        // The line before may have left a smaller size in font, so each starts again from the
        // common one. A line twice too wide is set at half the size, on the baseline it would have
        // had anyway.
        font.size = size;
        const double width = pdf.width_of(lines[k], font);
        if (width > inner_width) font.size = size * inner_width / width;
        set.push_back(SetLine{lines[k], cell.x + inner_margin_across, first_baseline + k * pitch, font.size});
    }
    return set;
}

// The stock is kept by reference and must outlive the sink; those of label_sheet_stocks do.
LabelSheetSink::LabelSheetSink(ListFile file, const LabelSheetStock& stock, int first_position, bool alignment_page,
                               std::string_view title)
    : PdfDrawingSink(std::move(file)),
      stock_(stock),
      page_(page_size(stock.paper)),
      position_(std::clamp(first_position, 1, stock.per_sheet())) {
    pdf().set_title(title);
    if (alignment_page) draw_alignment_page();
}

// Leaves position_ and labels_ alone, so the first label still opens a page of its own after this
// one.
void LabelSheetSink::draw_alignment_page() {
    PdfDocument& pdf = this->pdf();
    pdf.begin_page(page_);
    for (int n = 1; n <= stock_.per_sheet(); ++n) {
        const LabelCell c = label_cell(stock_, n);
        pdf.frame(c.x, c.y, c.width, c.height, 0.25);
    }
    // Above the first row, in the sheet's top margin: what the page is for.
    const PdfFont small{Typeface::sans, false, 8};
    pdf.text(stock_.left_margin, std::max(10.0, stock_.top_margin - 6),
             "Alignment page: " + stock_.words + ". Hold this page against a sheet of labels.", small);
}

void LabelSheetSink::add_label(const std::array<std::string, 6>& lines) {
    PdfDocument& pdf = this->pdf();
    // The test of labels_ opens the first page even when the run begins in mid-sheet. Begun at
    // position 28 of 30, that page takes three labels, position_ goes back to 1 and the fourth
    // label opens the next.
    if (labels_ == 0 || position_ == 1) pdf.begin_page(page_);
    std::vector<std::string> text;
    for (const std::string& line : lines) text.push_back(cp437_text(line));
    for (const SetLine& line : set_label_lines(pdf, text, label_cell(stock_, position_)))
        pdf.text(line.x, line.baseline, line.text, PdfFont{Typeface::sans, false, line.size});
    ++labels_;
    position_ = position_ % stock_.per_sheet() + 1;
}

}  // namespace shared
