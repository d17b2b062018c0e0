#include "report/pdf_report.hpp"

#include <algorithm>

namespace shared {

namespace {

// The margins of a report page: a line printer's sheet keeps about half an inch clear above and
// below, and the width of 80 columns leaves three quarters of an inch at each side of a Letter
// sheet.
constexpr double side_margin = 0.75 * points_per_inch;
constexpr double top_margin = 0.5 * points_per_inch;

// DejaVu Sans Mono: each character advances 1233/2048 of the font's size.
constexpr double mono_advance_per_point = 1233.0 / 2048.0;

bool blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

PdfReportGrid pdf_report_grid(platform::Paper paper) {
    const PageSize size = page_size(paper);
    PdfReportGrid g;
    g.left = side_margin;
    g.top = top_margin;
    g.column_width = (size.width - 2 * side_margin) / pdf_report_columns;
    g.line_pitch = (size.height - 2 * top_margin) / pdf_report_lines;
    g.font_size = g.column_width / mono_advance_per_point;
    return g;
}

PdfTextPages::PdfTextPages(PdfDocument& document, platform::Paper paper)
    : document_(document), size_(page_size(paper)), grid_(pdf_report_grid(paper)) {
    font_ = PdfFont{Typeface::mono, false, grid_.font_size};
    // The face found may be another than the one the grid was made for: its own advance fills
    // the 80 columns.
    font_.size *= grid_.column_width / document_.mono_advance(font_);
}

void PdfTextPages::write(std::string_view text) {
    for (char c : text) {
        if (c == '\n') end_line();
        else if (c == '\f') end_page();
        else if (c != '\r') line_ += c;
    }
}

void PdfTextPages::end() {
    if (!line_.empty()) end_line();
}

void PdfTextPages::end_line() {
    if (line_on_page_ >= pdf_report_lines) {
        // Past the foot of the page: the text goes on on the next, as over a fold of paper.
        line_on_page_ = 0;
        page_begun_ = false;
    }
    std::string_view line = line_;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.remove_suffix(1);
    if (!blank(line)) {
        if (!page_begun_) {
            document_.begin_page(size_);
            page_begun_ = true;
        }
        const double scale = line.size() > pdf_report_columns ? double(pdf_report_columns) / double(line.size()) : 1.0;
        // The baseline: the capitals of the first line stand at the top margin.
        const double baseline = grid_.top + line_on_page_ * grid_.line_pitch + 0.73 * font_.size;
        document_.text(grid_.left, baseline, cp437_text(line), font_, scale);
    }
    ++line_on_page_;
    line_.clear();
}

void PdfTextPages::end_page() {
    if (!line_.empty()) end_line();
    line_on_page_ = 0;
    page_begun_ = false;
}

namespace {

// A PDF file fed by the report channel: each line is set as it ends, each page written as it is
// done (so a full disk shows at once); the document is completed at the end of the report.
class PdfFileSink : public ReportSink {
public:
    PdfFileSink(ListFile file, platform::Paper paper)
        : file_(std::move(file)), document_(PdfDocument::to_file(file_.fd(), file_.name())), pages_(document_, paper) {}
    void write(std::string_view text) override { pages_.write(text); }
    int column() const override { return pages_.column(); }
    // A retry after a fault fails again: what cairo could not write is lost.
    void end() override {
        if (!ended_) pages_.end();
        ended_ = true;
        document_.finish();
        file_.finish();
    }
    void abandon() override {
        ended_ = true;
        document_.abandon();
    }

private:
    ListFile file_;
    PdfDocument document_;
    PdfTextPages pages_;
    bool ended_ = false;
};

}  // namespace

void PdfDrawingSink::end() {
    if (!ended_) finish_drawing();
    ended_ = true;
    pdf_.finish();
    file_.finish();
}

void PdfDrawingSink::abandon() {
    ended_ = true;
    pdf_.abandon();
}

std::unique_ptr<ReportSink> pdf_file_sink(ListFile file, platform::Paper paper) {
    return std::make_unique<PdfFileSink>(std::move(file), paper);
}

std::string pdf_of_report(std::string_view text, platform::Paper paper) {
    PdfDocument document = PdfDocument::in_memory();
    PdfTextPages pages(document, paper);
    pages.write(text);
    pages.end();
    return document.finish();
}

}  // namespace shared
