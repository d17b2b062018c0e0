// MAINTFL.DAT, the eleven code tables: 55 records of 255 bytes. Tables A to G are long tables of
// 7 records (99 slots of 17 bytes, 15 to a record), tables H to K short tables of one record
// (9 slots of 21 bytes); record 54 holds the counts, record 55 the tag "KIRV". Layouts as
// docs/files.md gives them ("MAINTFL.DAT").
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_file.hpp"
#include "records/record_layout.hpp"

namespace shared {

inline constexpr const char* code_file_name = "MAINTFL.DAT";
// The conversion's new code file, put in place of the old one when it is complete.
inline constexpr const char* converted_code_file_name = "MAINTFL.NEW";
inline constexpr std::size_t code_record_length = 255;
inline constexpr int code_record_count = 55;
inline constexpr int code_count_record = 54;
inline constexpr int code_tag_record = 55;
inline constexpr const char* code_file_tag = "KIRV";
// Before version 4.0 the counts stood in record 53 and the tag in record 54, and the counts were
// those of the ten tables A to J (20 characters).
inline constexpr int earlier_code_count_record = 53;
inline constexpr int earlier_code_tag_record = 54;
inline constexpr std::size_t earlier_code_counts_width = 20;
// True when a record begins with the tag.
bool is_code_file_tag(std::string_view record);
// The tables in the order of the count record.
inline constexpr std::string_view code_table_letters = "ABCDEFGHIJK";
// The error number of a MAINTFL.DAT that has content but no tag (a file of another kind).
inline constexpr int untagged_code_file_error = 54;

struct CodeTableInfo {
    char letter;
    std::string_view menu_title;
    std::string_view list_title;
    int first_record;
    int record_count;
    int slots;             // 99 or 9
    std::size_t slot_width;  // 17 or 21
    std::size_t code_width;  // 2 or 1
    int slots_per_record;  // 15 or 9
};

// The table of a letter (upper or lower case); nullptr for a letter that names no table.
const CodeTableInfo* code_table_info(char letter);
const std::array<CodeTableInfo, 11>& code_tables();

// Long-table slot: code (2, right-justified number) and description (15); in table G the
// description is the group name (13) and the term in months (2, "01" to "99" or "**").
namespace long_slot_field {
inline constexpr Field code{0, 2};
inline constexpr Field description{2, 15};
inline constexpr Field group_name{2, 13};
inline constexpr Field group_term{15, 2};
}  // namespace long_slot_field
// Short-table slot: code (1 digit) and description (20).
namespace short_slot_field {
inline constexpr Field code{0, 1};
inline constexpr Field description{1, 20};
}  // namespace short_slot_field

// Where slot n of a table lies: the record and the byte offset in it.
struct SlotPlace {
    int record;
    std::size_t offset;
};
SlotPlace slot_place(const CodeTableInfo& table, int n);

// The slot text of entry n: " 7" + description for a long table, a group with its term
// (0 months: "**"), a digit + description for a short table.
std::string long_slot(int n, std::string_view description);
std::string group_slot(int n, std::string_view name, int term_months);
std::string short_slot(int n, std::string_view description);

// A group's term in months: 0 for "**", blanks or anything not a number.
int group_term(std::string_view slot);

struct CodeTable {
    char letter = 'A';
    std::vector<std::string> slots;  // slot n at index n - 1, each of the slot width
    int first_empty = 1;             // slots + 1 when the table is full
    int count = 0;                   // the filled slots before the first empty one
};

// The count of a table in the 22 characters of the count record.
int table_count(std::string_view counts, char letter);
// The 22 characters for eleven counts in letter order.
std::string counts_text(const std::array<int, 11>& counts);

class CodeFile {
public:
    explicit CodeFile(RecordFile file) : file_(std::move(file)) {}

    // Read table: the slots of a table, its first empty slot and its count.
    CodeTable read_table(char letter) const;
    // Write table: the slot texts in order, each record padded with blanks to 255 bytes.
    void write_table(char letter, const std::vector<std::string>& slots);
    // Saves a table as one journaled action: its records and, when given, the 22 characters of
    // the count record are written whole or, after a cut, put back as they were.
    void save_table(char letter, const std::vector<std::string>& slots, std::optional<std::string_view> counts = {});
    // The 22 characters of the count record (blanks when never written).
    std::string read_counts() const;
    void write_counts(std::string_view counts);
    // Description of a code: the text of slot n up to its first two blanks (for table G the
    // group name); empty when the slot is empty or n is not a slot of the table.
    std::string description(char letter, int n) const;
    // True when record 55 begins with the tag.
    bool is_tagged() const;

    // Tag check for the maintenance program: a tagged file is used as it is; a new file (empty,
    // or records 1 to 54 all blank) is initialised (records 1 to 54 blanks, record 55 the tag)
    // and true returned; a file with content but no tag is run-time error 54 and stays as it is.
    bool initialise_if_new();

private:
    RecordFile file_;
};

// Opens (creating when absent) data_prefix + "MAINTFL.DAT".
CodeFile open_code_file(const std::filesystem::path& folder, std::string_view data_prefix = "");
// Opens the existing file for reading only (its writes then fail).
CodeFile open_code_file_for_reading(const std::filesystem::path& folder, std::string_view data_prefix = "");

}  // namespace shared
