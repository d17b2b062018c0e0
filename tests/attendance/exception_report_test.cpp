// The exception report's layout on an in-memory printer: date groups and the page break after
// 51 counted lines.
#include <gtest/gtest.h>

#include "attendance/printing.hpp"
#include "platform/file_names.hpp"
#include "report/report_channel.hpp"
#include "support/harness.hpp"

namespace {

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The report of a spool holding `dates` (one line each, persons 1, 2, ...).
std::string report_of(const std::vector<std::string>& dates) {
    testing_support::Harness h;
    {
        shared::ExceptionSpool spool(h.folder(), "", "wor");
        long n = 0;
        for (const auto& d : dates) spool.add({d, ++n, -100, 70, 28, "SMITH", "JOHN", "Q"});
    }
    const shared::ExceptionSpool spool(h.folder(), "", "wor");
    auto sink = std::make_unique<shared::MemorySink>();
    auto* memory = sink.get();
    auto out = shared::open_report_channel(h.session(), std::move(sink), shared::report_look(h.session(), 2));
    attendance::print_exception_report(out, "021526", "Worship", spool);
    out.close();
    return memory->text();
}

}  // namespace

TEST(ExceptionReport, TwelveLinesOnThreeDatesPrintThreeDateGroups) {
    std::vector<std::string> dates;
    for (const char* d : {"0208", "0215", "0222"})
        for (int i = 0; i < 4; ++i) dates.emplace_back(d);
    const std::string text = report_of(dates);
    EXPECT_EQ(count_of(text, "\r\n\r\n 02/"), 3);
    EXPECT_NE(text.find("\r\n\r\n 02/15: 00005  SMITH, JOHN Q                           100-      7.0     14\r\n"
                        "        00006  SMITH, JOHN Q"),
              std::string::npos)
        << text;
    EXPECT_EQ(count_of(text, "PAGE"), 1);
    EXPECT_EQ(text.back(), '\f');
}

TEST(ExceptionReport, APageHoldsFiftyOneCountedLines) {
    // One date label and 50 person lines fill the page.
    EXPECT_EQ(count_of(report_of(std::vector<std::string>(50, "0208")), "PAGE"), 1);
    const std::string text = report_of(std::vector<std::string>(51, "0208"));
    ASSERT_EQ(count_of(text, "PAGE"), 2);
    const std::string page2 = text.substr(text.find("\f"));
    EXPECT_NE(page2.find("PAGE 2 "), std::string::npos);
    // The 51st line follows the heading without a new date label.
    EXPECT_NE(page2.find(std::string(79, '-') + "\r\n\r\n        00051  SMITH"), std::string::npos) << page2;
}

// A spool whose count says more lines than the file holds (cut short, damaged) prints the lines
// that are there and takes the next line after them.
TEST(ExceptionReport, ACountPastTheSpoolsLinesCountsOnlyTheLinesThere) {
    testing_support::Harness h;
    {
        shared::ExceptionSpool spool(h.folder(), "", "wor");
        spool.add({"0208", 1, -100, 70, 28, "SMITH", "JOHN", "Q"});
        spool.add({"0208", 2, -100, 70, 28, "JONES", "MARY", "R"});
    }
    const auto file = platform::resolve_file(h.folder(), "ATTwor.SPL");
    std::string bytes = testing_support::read_file_bytes(file);
    ASSERT_EQ(bytes.size(), 3 * shared::attendance_spool_record_length);
    bytes.replace(0, 5, " 9999");
    testing_support::write_file_bytes(file, bytes);
    shared::ExceptionSpool spool(h.folder(), "", "wor");
    EXPECT_EQ(spool.count(), 2);
    spool.add({"0215", 3, -100, 70, 28, "BAKER", "ANN", "S"});
    EXPECT_EQ(spool.line(3).last_name.substr(0, 5), "BAKER");
    EXPECT_EQ(shared::ExceptionSpool(h.folder(), "", "wor").count(), 3);
}
