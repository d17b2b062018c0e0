// Printed labels and a list file for a spreadsheet through a real terminal: a request made in
// krvlst from the master menu, three-across labels printed after the alignment step, then the
// same persons written to a comma-separated file that Python's csv module reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kirv_sample_church.hpp"
#include "data/index_files.hpp"
#include "lists/list_texts.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "lists/person_scan.hpp"
#include "records/record_file.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"
#include "support/pdf_reading.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;
namespace page1 = shared::page1;
namespace page2 = shared::page2;

namespace {

constexpr long sample_size = 12;

// The rows of a comma-separated file as Python's csv module reads them.
std::vector<std::vector<std::string>> rows_read_by_python(const std::filesystem::path& file) {
    return testing_support::python_rows("import csv,sys\n"
                                        "for row in csv.reader(open(sys.argv[1], newline='', encoding='latin-1')):\n"
                                        "    sys.stdout.write(chr(31).join(row) + chr(30))\n",
                                        file);
}

// The fields the list file must hold for each person of the sample, from the person files.
std::vector<std::vector<std::string>> fields_on_file(const std::filesystem::path& folder) {
    const auto mas = shared::open_record_file(folder, shared::master_index_name, shared::master_entry_length);
    const auto masfl = shared::open_record_file(folder, shared::person_file_name, shared::person_record_length);
    const shared::PersonsOnFile persons(mas, masfl, sample_size);
    std::vector<std::vector<std::string>> out;
    const auto trimmed = [](std::string_view t) { return shared::without_trailing_blanks(t); };
    for (long n = 1; n <= sample_size; ++n) {
        const auto p = persons.look_up(n);
        if (!p) continue;
        const auto& r = p->record;
        const shared::ShownAddress a = shared::shown_address(r, "122226");
        out.push_back({trimmed(shared::field_of(r.page1, page1::last_name)),
                       trimmed(shared::field_of(r.page1, page1::first_name)),
                       trimmed(shared::field_of(r.page1, page1::middle_initial)), trimmed(a.line_one),
                       trimmed(a.line_two), trimmed(a.city), a.state, a.zip.substr(0, 5),
                       trimmed(shared::field_of(r.page2, page2::nickname)),
                       shared::phone_shown(shared::field_of(r.page1, page1::home_phone)), ""});
    }
    return out;
}

}  // namespace

TEST(ListsThroughTmux, LabelsPrintedAndAListFileForASpreadsheet) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::write_sample_church(folder.path(), sample_size);
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::open_lists(kirv, tools::sample_master_password, "122226"));

    // Labels to the printer, by person number, everybody, three across on letter sheets, no
    // option line, couples combined.
    kirv.send_text("9");
    ASSERT_TRUE(kirv.wait_for("In what order?"));
    kirv.send_text("3");
    ASSERT_TRUE(kirv.wait_for("Which persons?"));
    kirv.send_text("A");
    kirv.send_key("Enter");
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Which labels?"));
    kirv.send_text("1");
    ASSERT_TRUE(kirv.wait_for("The last line of each label:"));
    kirv.send_text("0");
    ASSERT_TRUE(kirv.wait_for("One label per person"));
    kirv.send_text("N");
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("[ENTER] to align labels or [S] to start printing"));
    kirv.send_text("S");
    ASSERT_TRUE(kirv.wait_for("More lists/labels? [Y/N]:"));
    kirv.send_text("Y");

    // The same persons to a comma-separated file.
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_text("O");
    ASSERT_TRUE(kirv.wait_for("Where should the list go?"));
    kirv.send_text("7");
    ASSERT_TRUE(kirv.wait_for("Name of the file to write:"));
    kirv.send_text("MAILING.CSV");
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("More lists/labels? [Y/N]:"));
    kirv.send_text("N");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    // Every label row takes six printed lines; each household's family name is on a label.
    const std::string printed = testing_support::read_file_bytes(folder.path() / "LPT1.PRN");
    ASSERT_FALSE(printed.empty());
    std::size_t lines = 0;
    for (std::size_t at = printed.find("\r\n"); at != std::string::npos; at = printed.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines % 6, 0u) << printed;
    const auto expected = fields_on_file(folder.path());
    for (const auto& person : expected) EXPECT_NE(printed.find(person[0].substr(0, 15)), std::string::npos) << person[0];

    // The spreadsheet reads the same fields back, one row a person, then the rule and the count.
    const auto rows = rows_read_by_python(folder.path() / "MAILING.CSV");
    ASSERT_EQ(rows.size(), expected.size() + 2);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
    EXPECT_EQ(rows.back()[0].substr(0, 7), "Count =");
}
