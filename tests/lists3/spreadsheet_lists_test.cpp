// krvlst3's lists for spreadsheets read back as a spreadsheet reads them: the workbook through
// Python's openpyxl (the header, every person's fields as text, nothing else), the comma-separated
// file for spreadsheets through Python's csv module (the person files' fields, column by column,
// with everything on file).
#include <gtest/gtest.h>

#include "data/person_record.hpp"
#include "lists/person_columns.hpp"
#include "lists2/lists2_fixture.hpp"
#include "platform/cp437.hpp"
#include "support/pdf_reading.hpp"

using namespace shared;
using lists2_fixture::ListsFixture;
using platform::Script;
using testing_support::TestPerson;
using Rows = std::vector<std::vector<std::string>>;

namespace {

Script answer() {
    return Script{}
        .check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(25, 1, 19), "More lists/labels? "); })
        .type("N");
}

// Four persons: a ZIP code with a leading zero and a middle initial, no phone, the church's own
// letters and a comma, the alternate address in its period.
void write_church(ListsFixture& f) {
    f.add(TestPerson("ADAMS", "ANN").p1(page1::middle_initial, "B").p1(page1::zip, "010020000")
              .p1(page1::home_phone, "9373237403").p1(page1::birth_date, "031580").p1(page1::envelope, "0042"));
    f.add(TestPerson("BAKER", "BOB").p1(page1::home_phone, "          "));
    f.add(TestPerson("M\x9ALLER", "J\x9ARG").p1(page1::address_one, "12 ELM, REAR").p2(page2::nickname, "JOE")
              .p1(page1::zip, "455011234").p1(page1::birth_date, "0101??"));
    f.add(TestPerson("DOE", "DAN").p1(page1::alternate_address, "PO BOX 9").p1(page1::alternate_city, "NAPLES")
              .p1(page1::alternate_from, "1201").p2(page2::alternate_state, "FL")
              .p2(page2::alternate_zip, "341020000").p2(page2::alternate_thru, "0228"));
}

void ask(ListsFixture& f, ExactDecimal kind, int format, const char* file) {
    auto& r = f.request();
    r.output_kind = kind;
    r.list_format = format;
    r.list_order = {3, 0};
    r.output_file_name = file;
}

}  // namespace

TEST(SpreadsheetLists, TheWorkbookHoldsTheHeaderAndEveryPersonsFieldsAsTextAndNothingElse) {
    ListsFixture f;
    write_church(f);
    ask(f, output_xlsx, 2, "PERSONS.XLSX");
    f.request().show_envelope = f.request().show_age = f.request().show_birth_date = 1;
    f.run(answer(), "krvlst3");
    const Rows read = testing_support::python_rows(
        "import openpyxl, sys\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "sys.stdout.write(str(ws.freeze_panes) + chr(30))\n"
        "for row in ws.iter_rows():\n"
        "    sys.stdout.write(chr(31).join('' if c.value is None else c.data_type + ':' + c.value for c in row) + chr(30))\n",
        f.h.folder() / "PERSONS.XLSX");
    const Rows expected = {
        {"A2"},
        {"s:Last name", "s:First name", "s:Middle initial", "s:Address 1", "s:Address 2", "s:City", "s:State", "s:ZIP",
         "s:Nickname", "s:Home phone", "s:Envelope", "s:Age", "s:Birth date"},
        {"s:ADAMS", "s:ANN", "s:B", "s:1 MAIN ST", "", "s:SPRINGFIELD", "s:OH", "s:01002", "", "s:937-323-7403", "s:42",
         "s:46", "s:03/15/80"},
        {"s:BAKER", "s:BOB", "", "s:1 MAIN ST", "", "s:SPRINGFIELD", "s:OH", "s:45501", "", "", "", "", ""},
        {"s:M\xC3\x9CLLER", "s:J\xC3\x9CRG", "", "s:12 ELM, REAR", "", "s:SPRINGFIELD", "s:OH", "s:45501", "s:JOE", "", "",
         "", "s:01/01/??"},
        {"s:DOE", "s:DAN", "", "s:PO BOX 9", "", "s:NAPLES", "s:FL", "s:34102", "", "", "", "", ""},
    };
    EXPECT_EQ(read, expected);
}

TEST(SpreadsheetLists, WithEverythingOnFileTheCommaSeparatedFileHoldsEveryFieldOfThePersonFiles) {
    ListsFixture f;
    write_church(f);
    f.add(TestPerson("DOE", "DORA").p1(page1::household, "S").p1(page1::marital_status, "M")
              .p2(page2::family_link(1), "00004"));  // 5: the spouse of 4
    ask(f, output_spreadsheet_csv, 3, "everything");
    f.run(answer(), "krvlst3");
    EXPECT_EQ(f.request().output_file_name, "everything");  // the ending is krvlst's to add
    const auto file = f.h.folder() / "everything";
    const std::string bytes = testing_support::read_file_bytes(file);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBFPerson number,Household number,"));
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    EXPECT_EQ(bytes.find("Count ="), std::string::npos);
    const Rows read = testing_support::python_rows(
        "import csv, sys\n"
        "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig'), strict=True):\n"
        "    sys.stdout.write(chr(31).join(row) + chr(30))\n",
        file);
    ASSERT_EQ(read.size(), 6u);
    std::vector<std::string> headings;
    for (const PersonColumn& c : person_columns()) headings.push_back(c.name);
    EXPECT_EQ(read[0], headings);
    // Each row is the person's fields as the column table writes them; the household number is
    // the head's person number.
    const std::string masfl = f.h.bytes("MASFL.DAT");
    for (long n = 1; n <= 5; ++n) {
        const std::size_t at = static_cast<std::size_t>(2 * n - 2) * person_record_length;
        const PersonRecord p{masfl.substr(at, person_record_length), masfl.substr(at + person_record_length, person_record_length)};
        const auto& row = read[static_cast<std::size_t>(n)];
        ASSERT_EQ(row.size(), headings.size()) << n;  // no field past the last column
        for (std::size_t c = 0; c < headings.size(); ++c) {
            const PersonColumn& column = person_columns()[c];
            const std::string want = column.kind == CellKind::household ? std::to_string(n == 5 ? 4 : n)
                                                                         : platform::cp437_to_utf8(cell_text(column, field_of_person(column, p, "")));
            EXPECT_EQ(row[c], want) << "person " << n << ", " << column.name;
        }
    }
    EXPECT_EQ(read[1][2], "H");                 // household code
    EXPECT_EQ(read[3][8], "M\xC3\x9CLLER");      // the last name, in its own letters
}
