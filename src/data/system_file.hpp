// SYSFL.DAT, the system file: forty 6-byte records of text, read and written one by one.
// Record numbers and their meaning are in docs/files.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "records/record_file.hpp"
#include "records/record_layout.hpp"

namespace shared {

inline constexpr const char* system_file_name = "SYSFL.DAT";
inline constexpr std::size_t system_record_length = 6;
inline constexpr int system_record_count = 40;

// Records of SYSFL.DAT by what they hold.
namespace sysrec {
inline constexpr int today = 1;
inline constexpr int erased_month = 2;  // the month of attendance last erased, MMYYYY
inline constexpr int person_count = 3;
inline constexpr int envelope_count = 4;
inline constexpr int next_person_slot = 5;
inline constexpr int next_potential = 6;
inline constexpr int next_shut_in_visit = 7;
inline constexpr int data_disk = 8;
inline constexpr int fiscal_month = 9;
inline constexpr int membership_year = 10;
inline constexpr int login_state = 14;
inline constexpr int master_password = 15;
inline constexpr int accounting_password = 16;
inline constexpr int suppress_pledge = 20;
inline constexpr int installation_tag = 21;
inline constexpr int contribution_year = 22;
inline constexpr int accounting_year = 23;
inline constexpr int setup_kind = 24;
inline constexpr int setup_year = 25;
inline constexpr int area_with_address = 26;
inline constexpr int menu_position = 27;
inline constexpr int data_version = 30;
inline constexpr int directory_settings = 31;
inline constexpr int statement_settings = 32;
inline constexpr int contribution_password = 33;
inline constexpr int user_field_label = 34;  // and 35
inline constexpr int user_date_label = 36;   // and 37
}  // namespace sysrec

// Record 21 begins with this tag once an installation is complete (it is written last).
inline constexpr std::string_view installation_tag_text = "KIRV";

// The one-character settings of record 31 (the member directory).
namespace directory_setting {
inline constexpr Field flag_deviations{0, 1};
inline constexpr Field display_name{1, 1};
inline constexpr Field left_margin{2, 1};
inline constexpr Field family_spacing{3, 1};
inline constexpr Field phone_side{4, 1};
inline constexpr Field work_phone{5, 1};
}  // namespace directory_setting

// The one-character settings of record 32 (the contribution statements).
namespace statement_setting {
inline constexpr Field detail{0, 1};
inline constexpr Field by_period{1, 1};
inline constexpr Field by_account{2, 1};
inline constexpr Field three_level{3, 1};
}  // namespace statement_setting

class SystemFile {
public:
    SystemFile(const std::filesystem::path& folder, std::string_view data_prefix = "");

    // The 6 characters of record n (zero bytes where the file is short).
    std::string read_record(int n) const;
    // Stores text in record n, left- or right-justified, cut to 6 characters.
    void write_left(int n, std::string_view text);
    void write_right(int n, std::string_view text);
    // The numeric value of record n's text (blank reads as 0).
    std::int64_t read_number(int n) const;

    // A 12-character text kept in two records (n and n + 1), and cut back with trim_field.
    std::string read_label(int n) const;
    void write_label(int n, std::string_view text);

    // Records first, first + 1, ... in one write (whole 6-byte records).
    void write_records(int first, std::string_view records);
    // The file itself, for a journaled action to declare.
    RecordFile& file() { return file_; }

private:
    RecordFile file_;
};

// True when record 21 holds the installation tag.
bool has_installation_tag(const SystemFile& sys);

// Opens data_prefix + "SYSFL.DAT" in the folder, creating it when absent.
SystemFile open_system_file(const std::filesystem::path& folder, std::string_view data_prefix = "");

}  // namespace shared
