// The report channel's PDF: a report's text set on pages as a line printer sets it on paper, in
// DejaVu Sans Mono sized so that 80 columns fill the page's width within its margins, 66 lines to
// the page; a form feed begins the next page, and a page that runs past 66 lines goes on on the
// next one, as continuous paper would. A line longer than 80 columns is narrowed to fit. Pages
// that hold nothing but blanks are left out (a report's last form feed begins no empty page).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings.hpp"
#include "report/list_file.hpp"
#include "report/pdf_document.hpp"
#include "report/report_channel.hpp"

namespace shared {

inline constexpr int pdf_report_columns = 80;
inline constexpr int pdf_report_lines = 66;

// Where the lines and columns of a report page stand on the paper, in points.
struct PdfReportGrid {
    double left = 0;          // the left end of column 1
    double top = 0;           // the top of line 1
    double column_width = 0;  // the advance of one character
    double line_pitch = 0;
    double font_size = 0;
};
PdfReportGrid pdf_report_grid(platform::Paper paper);

class PdfTextPages {
public:
    PdfTextPages(PdfDocument& document, platform::Paper paper);

    // Report text as the channel sends it (CP437; "\r\n" ends a line, "\f" a page).
    void write(std::string_view text);
    // The print column (1-based) at which the next character goes.
    int column() const { return static_cast<int>(line_.size()) + 1; }
    // Sets the line still open.
    void end();

private:
    void end_line();
    void end_page();

    PdfDocument& document_;
    PageSize size_;
    PdfReportGrid grid_;
    PdfFont font_;
    std::string line_;      // CP437, the line being written
    int line_on_page_ = 0;  // lines ended on the page
    bool page_begun_ = false;
};

// A PDF that a program draws itself (the typeset directory, labels on a sheet) as the destination
// of its report channel, so that [F1], the end of the report and a fault that ends the program
// take their usual course: the channel's text is no part of it, its end completes the document
// (finish_drawing first), a fault drops it.
class PdfDrawingSink : public ReportSink {
public:
    explicit PdfDrawingSink(ListFile file) : file_(std::move(file)), pdf_(PdfDocument::to_file(file_.fd(), file_.name())) {}
    PdfDocument& pdf() { return pdf_; }

    void write(std::string_view) override {}
    int column() const override { return 1; }
    void end() override;
    void abandon() override;

protected:
    // What is left to draw when the report ends (the last page's foot).
    virtual void finish_drawing() {}

private:
    ListFile file_;
    PdfDocument pdf_;
    bool ended_ = false;
};

// A PDF file as the report channel's destination.
std::unique_ptr<ReportSink> pdf_file_sink(ListFile file, platform::Paper paper);
// A whole report's text as the bytes of a PDF (a print job).
std::string pdf_of_report(std::string_view text, platform::Paper paper);

}  // namespace shared
