// The church profile: address, directory settings, the two field labels, the contribution and
// accounting settings, the year and the passwords, kept in church.dat and SYSFL.DAT.
#pragma once

#include <filesystem>
#include <string>

#include "data/church_file.hpp"

namespace main_program {

// Every value as its text: one-character answers hold one character (or none).
struct ChurchProfile {
    std::string street;     // church.dat record 2
    std::string city_line;  // church.dat record 3: city, state, ZIP
    // SYSFL.DAT record 31, characters 1 to 6.
    std::string flag_deviations;
    std::string display_name;
    std::string left_margin;
    std::string family_spacing;
    std::string phone_side;
    std::string work_phone;
    std::string area_with_address;  // record 26
    std::string user_date_label;    // records 36 and 37
    std::string user_field_label;   // records 34 and 35
    std::string suppress_pledge;    // record 20
    // Record 32, characters 1 to 4.
    std::string statement_detail;
    std::string by_period;
    std::string by_account;
    std::string three_level;
    std::string fiscal_month;           // record 9
    std::string year;                   // record 10 (its last 4 characters)
    std::string master_password;        // record 15
    std::string contribution_password;  // record 33
    std::string accounting_password;    // record 16
};

// The profile as stored.
ChurchProfile load_church_profile(const std::filesystem::path& folder, std::string_view data_prefix = "",
                                  std::string_view program_prefix = "");

// Stores what both profile forms save (church.dat records 2 and 3; SYSFL.DAT records 9, 20, 10,
// 26, 31, 32, 15, 34 to 37).
void save_church_profile(const std::filesystem::path& folder, const ChurchProfile& p,
                         std::string_view data_prefix = "", std::string_view program_prefix = "");

// A new installation's first profile: blanks SYSFL.DAT records 1 to 40 and church.dat records
// 2 to 4, stores the profile and every record a new installation starts with (the year markers,
// the default attendance kinds and chart of accounts, the counters), and writes the
// installation tag last. Persons moved in before it (a person count above 0) keep their
// counters, records 3 to 8.
void save_first_profile(const std::filesystem::path& folder, const ChurchProfile& p,
                        std::string_view data_prefix = "", std::string_view program_prefix = "");

}  // namespace main_program
