// The columns of a person in a spreadsheet: every field of the person record (both pages of
// MASFL.DAT and the POTFL.DAT record) under a heading of its own, the headings other programs
// give the same column, and how a cell's text maps to the stored field and back. The
// spreadsheet outputs head their columns with these names and write cell_text; kirv-import finds
// a column by any of its headings and stores a cell through stored_value, which holds it to the
// rules of the member form. What one writes the other reads back to the same bytes.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/person_record.hpp"
#include "records/record_layout.hpp"

namespace shared {

enum class CellKind {
    text,           // as typed on the form: capitals, single blanks, the form's characters
    state,          // two letters, in capitals
    initial,        // one character; a middle name gives its first letter
    letter,         // one letter of a list, or its word ("Active", "Head")
    yes_no,         // "Y" or "N" ("Yes", "No")
    date,           // MMDDYY, "?" for a digit not given
    month_day,      // MMDD
    month_year,     // MMYY (since when in a group)
    phone,          // 10 digits
    zip,            // 9 digits
    code,           // a code of a code table, by its number or its description
    envelope,       // 4 digits
    carrier_route,  // up to 4 letters and digits
    school_year,    // N, P, K, 1 to 12
    configuration,  // the address configuration, 1 to 28
    include,        // the directory include code, 1 to 3
    digit,          // the termination code
    person_number,  // who the row is (the record number); the links name persons by it
    household,      // who lives together: the rows with the same value are one household
    link,           // a family link, the person number of the relative
};

// Which record holds a column's field.
enum class CellRecord { page1, page2, potential, none };

struct PersonColumn {
    std::string name;                      // the heading the spreadsheet outputs give it
    std::vector<std::string> other_names;  // headings other programs give the same column
    CellKind kind = CellKind::text;
    CellRecord record = CellRecord::none;
    Field field{0, 0};
    std::string words;       // letter: the letters, then "|" and "WORD=L" pairs ("AI|ACTIVE=A|...")
    char table = ' ';        // code: the code table
    int link = 0;            // link: 1 spouse, 2 father, 3 mother, 4 to 13 children 1 to 10
    int least = 0;           // the fewest characters the form takes of a value that is given
    bool required = false;   // the form takes no empty value (the name and address of page 1)
    bool persons_name = false;  // a person's name: each of its parts begins with a capital
    std::string meaning;     // for the printed table of columns
};

// Every column, in the order the spreadsheet outputs write them.
const std::vector<PersonColumn>& person_columns();

// A heading as columns are matched: letter case, blanks, hyphens, underscores and periods aside
// ("Last Name", "LAST_NAME", "last-name" -> "LASTNAME").
std::string heading_key(std::string_view heading);
// The column a heading names, by its name or another name, or by the church's label of the
// user-defined date or field (SYSFL.DAT records 34 to 37); nullptr when none.
const PersonColumn* column_of_heading(std::string_view heading, std::string_view user_date_label = "",
                                      std::string_view user_field_label = "");

// What a cell needs besides its text: the code tables and the church's own area code.
struct CellContext {
    std::array<int, 11> table_counts{};                       // by code_table_letters
    std::array<std::vector<std::string>, 11> descriptions;  // by table, code n at n - 1
    std::string area_code;                                   // for a phone of 7 digits
};
// The code tables of the folder's MAINTFL.DAT (none when it has none) and the area code.
CellContext read_cell_context(const std::filesystem::path& folder, std::string_view area_code);

struct StoredCell {
    bool empty = false;   // the cell holds nothing: the field keeps the value it has
    std::string value;    // the field's text as the record holds it
    std::string refusal;  // why the member form would not take the cell; empty when it does
};
// The cell (UTF-8) as its field stores it, held to the rules of the member form. A person number,
// a household or a link gives its text: the caller maps them.
StoredCell stored_value(const PersonColumn& column, std::string_view cell, const CellContext& context);

// The cell a stored field is written as (a spreadsheet's plain text: dates MM/DD/YY, phones
// AAA-PPP-NNNN, ZIP codes 12345 or 12345-6789, codes by number, nothing for a field that holds
// none), which stored_value reads back to the same bytes.
std::string cell_text(const PersonColumn& column, std::string_view stored);

// The field of a person that a column stands for; empty for a column of no field, and for a
// potential-member field when there is no POTFL.DAT record.
std::string field_of_person(const PersonColumn& column, const PersonRecord& person, std::string_view potential);
// Stores a value in the column's field (a potential-member field in `potential`).
void store_in_person(const PersonColumn& column, PersonRecord& person, std::string& potential, std::string_view value);

}  // namespace shared
