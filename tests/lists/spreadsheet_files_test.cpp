// The spreadsheet files read back as a spreadsheet reads them: the workbook through Python's
// openpyxl (every cell text, the header row frozen, the columns sized and kept as text), the
// comma-separated file through Python's csv module (RFC 4180 quoting, CRLF, UTF-8 with its
// byte-order mark, no trailing comma).
#include "lists/spreadsheet_files.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"
#include "support/pdf_reading.hpp"

using Rows = std::vector<std::vector<std::string>>;

namespace {

// The cells are chosen to break a careless writer: a letter of two UTF-8 bytes, a ZIP code whose
// leading zero a number would lose, a comma with quotes, empty cells and a line break inside a
// cell.
const Rows rows = {
    {"Last name", "ZIP", "Home phone", "Comment"},
    {"M\xC3\x9CLLER", "01002", "937-323-7403", "SINGS, \"LOUDLY\""},
    {"O'BRIEN", "", "", "TWO\nLINES"},
};

}  // namespace

TEST(SpreadsheetFiles, TheWorkbookHoldsEveryCellAsTextWithItsHeaderFrozen) {
    testing_support::TempFolder t;
    const auto file = t.path() / "persons.xlsx";
    {
        // The inner block ends the sink's life before Python opens the file.
        shared::XlsxSink sink(shared::ListFile(t.path(), file), "Persons");
        for (const auto& row : rows) sink.add_row(row);
        sink.end();
    }
    // Cells are parted by character 31 and rows by character 30, since the cells themselves
    // contain commas and line breaks. The sheet's properties go out first as a row of their own,
    // hence one row more than was written.
    const Rows read = testing_support::python_rows(
        "import openpyxl, sys\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "out = [ws.title, ws.freeze_panes, str(ws.max_row), str(ws.max_column)]\n"
        "out += [ws.column_dimensions[c].number_format + ':' + str(int(ws.column_dimensions[c].width or 0) > 0)"
        " for c in 'ABCD']\n"
        "sys.stdout.write(chr(31).join(out) + chr(30))\n"
        "for row in ws.iter_rows():\n"
        "    sys.stdout.write(chr(31).join('' if c.value is None else c.data_type + c.value for c in row) + chr(30))\n",
        file);
    ASSERT_EQ(read.size(), rows.size() + 1) << "openpyxl read nothing";
    // Freezing at A2 keeps row 1 in view, and "@" is the number format for text.
    EXPECT_EQ(read[0], (std::vector<std::string>{"Persons", "A2", "3", "4", "@:True", "@:True", "@:True", "@:True"}));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> expected;
        // openpyxl marks a string cell with "s", so 01002 stored as a number would not match.
        for (const auto& cell : rows[r]) expected.push_back(cell.empty() ? "" : "s" + cell);
        EXPECT_EQ(read[r + 1], expected) << r;
    }
}

TEST(SpreadsheetFiles, TheCommaSeparatedFileReadsBackWithPythonsCsvModule) {
    testing_support::TempFolder t;
    const auto file = t.path() / "persons.csv";
    std::string text(shared::utf8_byte_order_mark);
    // spreadsheet_csv_row gives a row without its line end, so CRLF is added here. Fields are
    // quoted only where a comma, quote or line break calls for it.
    for (const auto& row : rows) text += shared::spreadsheet_csv_row(row) + "\r\n";
    testing_support::write_file_bytes(file, text);
    EXPECT_EQ(shared::spreadsheet_csv_row(rows[1]), "M\xC3\x9CLLER,01002,937-323-7403,\"SINGS, \"\"LOUDLY\"\"\"");
    EXPECT_EQ(shared::spreadsheet_csv_row(rows[2]), "O'BRIEN,,,\"TWO\nLINES\"");
    const Rows read = testing_support::python_rows(
        "import csv, sys\n"
        "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig'), strict=True):\n"
        "    sys.stdout.write(chr(31).join(row) + chr(30))\n",
        file);
    EXPECT_EQ(read, rows);
}
