// What both list programs print of a person beside the selection: the code descriptions read
// once at start, dates and phones as lists show them, the address with the alternate mailing
// address applied, and the extra-information lines of the list request's flags.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runner/common_block.hpp"
#include "runner/list_request.hpp"
#include "lists/person_scan.hpp"
#include "lists/selection.hpp"
#include "records/value_texts.hpp"

namespace shared {

// The descriptions the lists print, read from MAINTFL.DAT and SYSFL.DAT once per run.
struct ListCodes {
    // Long tables by letter (A to G) and code 1 to 99: the description (for G the group name),
    // cut at its first two blanks; empty when the slot is empty.
    std::array<std::array<std::string, 100>, 7> long_tables;
    std::array<std::string, 10> membership;  // table K by code digit: the 15 characters of the slot
    std::string user_date_name;              // "Confirmation"
    std::vector<char> attendance_letters;    // the identifier of each defined kind
    const std::string& description(char table, long code) const;
};
ListCodes read_list_codes(const std::filesystem::path& folder, const CommonBlock& block);

// The office's own words that the criteria are told in: the descriptions of the code tables, the
// names of the attendance kinds, and the church profile's name of the user-defined date.
struct OfficeWords {
    ListCodes codes;
    std::vector<std::string> attendance_names;  // kinds 1 to 3
    // The user-defined date in words: "BAPTISM DAY date", or "User date" while it has no name.
    std::string user_date() const;
    // A code of table A to G with its description: "01 CHOIR", or "01" when the slot is empty.
    std::string code(char table, std::string_view code) const;
};

// The name of the user-defined date from SYSFL.DAT records 36 and 37: the first letter in upper
// case, each record cut at its first two blanks, without a trailing blank.
std::string user_date_name(std::string_view record_36, std::string_view record_37);

// The address a list prints: the alternate mailing address in its period (MMDD from..thru,
// wrapping over the year end), shown with "*" before it and no second line; else the regular one.
struct ShownAddress {
    std::string line_one;
    std::string line_two;
    std::string city;
    std::string state;
    std::string zip;  // 9 characters
    bool alternate = false;
};
ShownAddress shown_address(const PersonView& person, std::string_view today);
// Whether today lies in the person's alternate-address period (the thru date's value above 0).
bool alternate_address_applies(const PersonView& person, std::string_view today);

// The city line of a list: city without trailing blanks, ", ", state, " " and the ZIP code.
std::string list_city_line(const ShownAddress& a);

// The termination code in words ("Death", "Transfer", "Removal", "By request", "Other"); empty for
// a person not terminated (code 0).
std::string termination_word(std::string_view code);

// The extra-information lines of the request's flags, in order, each written from column 55. The
// printed lists say "Age:" and "Envelope number: " where the screen says "AGE:" and "Envelope #: ".
enum class ExtraWording { screen, printed };
std::vector<std::string> extra_information(const ListRequest& request, const PersonView& person, const ListCodes& codes,
                                           std::string_view today, ExtraWording wording = ExtraWording::screen);

// A field of a comma-separated record: quoted as spreadsheets expect when it holds a comma or a
// double quote (inner quotes doubled); every other field exactly as it stands. The file for
// spreadsheets quotes a line break too, as RFC 4180 asks.
enum class CsvQuoting { comma_and_quote, line_breaks_too };
std::string csv_field(std::string_view text);
// The same, appended to a record.
void append_csv_field(std::string& record, std::string_view text, CsvQuoting quoting = CsvQuoting::comma_and_quote);

}  // namespace shared
