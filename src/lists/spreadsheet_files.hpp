// The list outputs for spreadsheets: a workbook (.xlsx) written with libxlsxwriter, and the
// comma-separated file for spreadsheets. Both hold a header row and a row a person, every cell
// text in UTF-8: in the workbook each cell is stored as text (a ZIP code 01002 stays 01002), its
// first row frozen and its columns sized to what they hold; the comma-separated file follows RFC
// 4180 (a field quoted when it holds a comma, a double quote or a line break, CRLF line ends) and
// begins with the byte-order mark by which a spreadsheet knows UTF-8.
//
// The columns: for formats 1 and 2 those of the comma-separated list (last name to home phone, the
// alternate mailing address in its period) and the request's extra columns by their names; with
// "everything on file" every column of person_columns, each field as kirv-import reads it back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_texts.hpp"
#include "lists/person_scan.hpp"
#include "records/record_file.hpp"
#include "report/list_file.hpp"
#include "report/report_channel.hpp"
#include "runner/list_request.hpp"

namespace shared {

inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// The header row of the request's spreadsheet.
std::vector<std::string> spreadsheet_headings(const ListRequest& r, const ListCodes& codes);
// A person's row under those headings (UTF-8); potfl holds the potential-member records.
std::vector<std::string> spreadsheet_row(const ListRequest& r, const ListCodes& codes, const ScannedPerson& person,
                                         const PersonsOnFile& persons, const RecordFile& potfl, std::string_view today);
// The person number of the head of the person's household, as the family links tell it: his own
// for a head, the spouse's for a spouse, the household of a parent for a child and of the first
// child for a parent of the head; his own when the links tell nothing.
long household_number(const ScannedPerson& person, const PersonsOnFile& persons);

// A row of the comma-separated file for spreadsheets (without its line end).
std::string spreadsheet_csv_row(const std::vector<std::string>& cells);

// The workbook as the destination of a report channel: rows are added one by one (the channel's
// text is no part of it); the end of the report writes the file, a fault drops it.
class XlsxSink : public ReportSink {
public:
    XlsxSink(ListFile file, std::string_view sheet_name);
    ~XlsxSink() override;
    XlsxSink(const XlsxSink&) = delete;
    XlsxSink& operator=(const XlsxSink&) = delete;

    // The next row: the first is the header. Cells are UTF-8 text; an empty one is left blank.
    void add_row(const std::vector<std::string>& cells);

    void write(std::string_view) override {}
    int column() const override { return 1; }
    void end() override;
    void abandon() override;

private:
    struct Workbook;
    std::unique_ptr<Workbook> book_;
};

}  // namespace shared
