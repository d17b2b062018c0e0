// The report channel's PDF: every page of a report set on a page of its own with the text it
// holds (read back with poppler's pdftotext), on the paper of the settings; a page longer than the
// sheet goes on over the fold; a print command that takes PDF gets each report as one PDF, and the
// printer file stays text.
#include "report/pdf_report.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "platform/printer.hpp"
#include "platform/run_error.hpp"
#include "report/report_channel.hpp"
#include "support/file_size_limit.hpp"
#include "support/harness.hpp"
#include "support/pdf_reading.hpp"

using testing_support::pdf_info;
using testing_support::pdf_page_text;
using testing_support::report_pages;
using testing_support::TempFolder;

namespace {

std::filesystem::path written(const TempFolder& t, std::string_view text, platform::Paper paper) {
    const auto file = t.path() / "report.pdf";
    testing_support::write_file_bytes(file, shared::pdf_of_report(text, paper));
    return file;
}

// A report of two pages as the list programs print them: a heading with the church name in its
// own letters (CP437), columns, a rule, and the closing form feed that begins no page.
std::string two_page_report() {
    std::string t = "                        \x90GLISE SAINT-ANDR\x90 - LYON\r\n";
    t += " 12/22/26                    List all members                        Page 1\r\n\r\n";
    t += std::string(79, '-') + "\r\n";
    t += "Number         Name                         Address               Phone number\r\n\r\n";
    for (int i = 1; i <= 50; ++i)
        t += "00" + std::to_string(100 + i) + " M\x9ALLER, J\x9ARG " + std::to_string(i) + "               1 MAIN ST\r\n";
    t += "\f 12/22/26                    List all members                        Page 2 \r\n";
    t += "\xC4\xC4\xC4 \xCD\xCD\xCD caf\x82 \xB0\xB1\xB2\r\n";
    t += std::string(79, '-') + "\r\nCount = 51 of 60 \f\r\n";
    return t;
}

}  // namespace

TEST(PdfReport, EachPageOfTheReportIsAPageWithItsTextOnTheChosenPaper) {
    const struct {
        platform::Paper paper;
        double width, height;
    } papers[] = {{platform::Paper::letter, 612, 792}, {platform::Paper::a4, 595.28, 841.89}};
    const std::string text = two_page_report();
    const auto expected = report_pages(platform::cp437_text_as_utf8(text));
    ASSERT_EQ(expected.size(), 2u);
    for (const auto& p : papers) {
        TempFolder t;
        const auto pdf = written(t, text, p.paper);
        const auto info = pdf_info(pdf);
        EXPECT_EQ(info.pages, 2);
        EXPECT_NEAR(info.width, p.width, 0.5);
        EXPECT_NEAR(info.height, p.height, 0.5);
        const auto grid = shared::pdf_report_grid(p.paper);
        for (int k = 1; k <= 2; ++k)
            EXPECT_EQ(pdf_page_text(pdf, k, grid.column_width, grid.left), expected[static_cast<std::size_t>(k - 1)]) << k;
    }
}

TEST(PdfReport, EightyColumnsFillTheWidthAndLongPagesGoOnOverTheFold) {
    // 70 lines without a form feed: 66 on the first sheet, the rest on the next. A line of 100
    // characters is narrowed into the 80 columns.
    std::string text;
    for (int i = 1; i <= 70; ++i) text += "LINE " + std::to_string(i) + "\r\n";
    text += std::string(95, 'W') + " END\r\n";
    TempFolder t;
    const auto pdf = written(t, text, platform::Paper::letter);
    EXPECT_EQ(pdf_info(pdf).pages, 2);
    EXPECT_TRUE(pdf_page_text(pdf, 1).ends_with("LINE 66\n"));
    EXPECT_TRUE(pdf_page_text(pdf, 2).starts_with("LINE 67\n"));
    double right = 0, left = 1000;
    for (const auto& w : testing_support::pdf_words(pdf)) {
        left = std::min(left, w.x_min);
        right = std::max(right, w.x_max);
    }
    EXPECT_NEAR(left, 54, 1);            // three quarters of an inch
    EXPECT_NEAR(right, 612 - 54, 2);     // the long line ends at the right margin
}

TEST(PdfReport, APrintCommandThatTakesPdfGetsEachReportAsOnePdfAndTheFileStaysText) {
    testing_support::Harness h;
    const auto folder = h.folder();
    testing_support::write_file_bytes(folder / "print.sh", "cat > \"$1/job.pdf\"\n");
    platform::Settings settings;
    settings.printer_pdf = true;
    settings.pdf_paper = platform::Paper::a4;
    settings.printer_command = "sh \"" + (folder / "print.sh").string() + "\" \"" + folder.string() + "\"";
    platform::Printer printer(folder, settings);
    shared::Session session(h.block(), h.console(), settings, folder, printer, h.session().programs);
    auto out = shared::open_report_channel(session, shared::ReportDestination::printer, {});
    out.line("FIRST PAGE");
    out.new_page();
    out.new_page();
    out.line("SECOND PAGE");
    out.close();
    const auto job = folder / "job.pdf";
    EXPECT_TRUE(testing_support::read_file_bytes(job).starts_with("%PDF-"));
    EXPECT_EQ(pdf_info(job).pages, 2);
    EXPECT_NEAR(pdf_info(job).width, 595.28, 0.5);
    EXPECT_EQ(pdf_page_text(job, 2), "SECOND PAGE\n");

    // Without a command the reports go to LPT1.PRN as text, whatever the format says.
    platform::Settings to_file;
    to_file.printer_pdf = true;
    platform::Printer file_printer(folder, to_file);
    shared::Session file_session(h.block(), h.console(), to_file, folder, file_printer, h.session().programs);
    auto text_out = shared::open_report_channel(file_session, shared::ReportDestination::printer, {});
    text_out.line("PLAIN");
    text_out.close();
    EXPECT_EQ(testing_support::read_file_bytes(folder / "LPT1.PRN"), "PLAIN\r\n");
}

TEST(PdfReport, AFullDiskIsTheDiskFullErrorEachTimeNeverASuccess) {
    // What cairo could not write is lost: a retry fails the same way.
    testing_support::TempFolder folder;
    auto sink = shared::pdf_file_sink(shared::ListFile(folder.path(), folder.path() / "list.pdf"), platform::Paper::letter);
    testing_support::FileSizeLimit full(64);
    sink->write("A LINE\r\n\f");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            sink->end();
            ADD_FAILURE() << "the report was taken as written";
        } catch (const platform::RunError& e) {
            EXPECT_EQ(e.number(), platform::error_number::disk_full);
        }
    }
}
