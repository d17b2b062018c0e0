// The attendance report driven through krvatt headless: the range prompt, the blocks of a
// person without attendance and of one who came only in July, page breaks, [F1].
#include "attendance_fixture.hpp"
#include "platform/printer.hpp"
#include "report/pdf_report.hpp"
#include "support/pdf_reading.hpp"

using namespace attendance_fixture;

namespace {

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

struct ReportFixture : AttendanceFixture {
    ReportFixture() {
        add_person("SMITH", "JOHN");
        add_person("JONES", "MARY");
        write_main(1, 2, att_record({"0712", "0705"}));
        write_main(2, 2, att_record({"0705"}));
        choose(4);
    }
};

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AttendanceReport, AnEmptyPersonPrintsHisNameAloneAndJulyOnlyPrintsNoFirstHalf) {
    ReportFixture f;
    f.h.keys(keys("5{Enter}"))  // past the last person: asked again
        .keys(expect_text(21, 2, "Enter range of records to print: START: _____  END: _____"))
        .keys(keys("2{Enter}1{Enter}"))  // END below START: asked again
        .keys(expect_text(21, 2, "Enter range of records to print: START: _____  END: _____"))
        .keys(keys("1{Enter}2{Enter}"));
    f.run("");
    const std::string text = f.printed();
    const std::string heading = "02/15/26                       ATTENDANCE REPORT                     PAGE 1 \r\n" +
                                std::string(79, '=') + "\r\n\r\n";
    const std::string empty_person = "         RECORD NUMBER: 00001     NAME: SMITH, JOHN\r\n\r\n    " + dashes(67) +
                                     "\r\n\r\n\r\n\r\n";
    const std::string july = "         RECORD NUMBER: 00002     NAME: JONES, MARY\r\n\r\n    " + dashes(67) + "\r\n" +
                             "    |    JUL   |    AUG   |    SEP   |    OCT   |    NOV   |    DEC   |\r\n"
                             "    |  W  C    |  W  C    |  W  C    |  W  C    |  W  C    |  W  C    |\r\n"
                             "    |" + dashes(65) + "|\r\n" +
                             "    |  5  5    |          |          |          |          |          |\r\n"
                             "    | 12       |          |          |          |          |          |\r\n"
                             "    " + dashes(67) + "\r\n\r\n\r\n\r\n";
    EXPECT_EQ(text, heading + empty_person + july + "\f");
}

// Six persons whose blocks fill three pages.
void three_pages_of_blocks(AttendanceFixture& f) {
    // Ten dates a month in January and July: a block of 35 counted lines.
    std::vector<std::string> dates;
    for (int d = 1; d <= 10; ++d) dates.push_back("01" + shared::zero_padded(d, 2)), dates.push_back("07" + shared::zero_padded(d, 2));
    std::vector<std::string> january;
    for (int d = 1; d <= 10; ++d) january.push_back("01" + shared::zero_padded(d, 2));
    const std::vector<std::vector<std::string>> persons = {dates, dates, {"0104"}, {"0104"}, january, {"0104"}};
    for (std::size_t i = 0; i < persons.size(); ++i) {
        const long n = f.add_person("P" + std::to_string(i + 1), "X");
        f.write_main(1, n, att_record(persons[i]));
    }
    f.choose(4);
}

TEST(AttendanceReport, ABlockOrAGridRowPastTheFiftyFifthLineStartsANewPage) {
    AttendanceFixture f;
    three_pages_of_blocks(f);
    f.h.keys(keys("1{Enter}6{Enter}"));
    f.run("");
    const std::string text = f.printed();
    EXPECT_EQ(count_of(text, "ATTENDANCE REPORT"), 3);
    // Person 2's July table: its heading lines still fit (line 59), its first row goes over.
    const std::string page2 = text.substr(text.find("PAGE 2 "));
    EXPECT_EQ(page2.substr(page2.find("\r\n\r\n") + 4, 20), "    |  1       |    ");
    // Page 2 holds 17 lines after person 2's rest, 37 after persons 3 and 4, 56 after person 5:
    // person 6 begins page 3.
    const std::string page3 = text.substr(text.find("PAGE 3 "));
    EXPECT_EQ(page3.substr(page3.find("\r\n\r\n") + 4, 29), "         RECORD NUMBER: 00006");
    EXPECT_EQ(count_of(text, "\f"), 3);
}

TEST(AttendanceReport, F1AndYesAbortsWithTheAbortLine) {
    ReportFixture f;
    f.h.keys(keys("1{Enter}2{Enter}{F1}"))
        .keys(expect_text(25, 2, "Abort printing? [Y/N]: _"))
        .keys(keys("Y"));
    f.run("");
    const std::string text = f.printed();
    EXPECT_NE(text.find("\n" + std::string(29, ' ') + "** REPORT ABORTED **"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\f');
    EXPECT_EQ(text.find("RECORD NUMBER"), std::string::npos);
}

TEST(AttendanceReport, AsOnePdfJobEachPageReadsAsThePrintedPage) {
    // The same report printed to LPT1.PRN and to a print command that takes PDF ([printer]
    // format = pdf): the job's pages hold the printed pages' text.
    AttendanceFixture text_run;
    three_pages_of_blocks(text_run);
    text_run.run("1{Enter}6{Enter}");
    const auto expected = testing_support::report_pages(text_run.printed());
    ASSERT_EQ(expected.size(), 3u);

    AttendanceFixture f;
    three_pages_of_blocks(f);
    const auto job = f.h.folder() / "job.pdf";
    platform::Settings settings;
    settings.printer_command = "tee " + job.string();
    settings.printer_pdf = true;
    platform::Printer printer(f.h.folder(), settings);
    shared::Session session(f.h.block(), f.h.console(), settings, f.h.folder(), printer, f.h.session().programs);
    f.h.keys(keys("1{Enter}6{Enter}"));
    shared::run_programs(session, "krvatt");
    EXPECT_FALSE(std::filesystem::exists(f.h.folder() / "LPT1.PRN"));
    ASSERT_EQ(testing_support::pdf_info(job).pages, 3);
    const auto grid = shared::pdf_report_grid(platform::Paper::letter);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(testing_support::pdf_page_text(job, k, grid.column_width, grid.left),
                  expected[static_cast<std::size_t>(k - 1)])
            << k;
}
