// ACCOUNTS.DAT of the contributions and accounting programs, as far as KIRV writes it: the chart
// of accounts of a new installation, and the layouts the conversion of older data reads.
#pragma once

#include <cstddef>

#include "records/record_layout.hpp"

namespace shared {

inline constexpr const char* accounts_file_name = "ACCOUNTS.DAT";
// The conversion's new file, put in place of ACCOUNTS.DAT when it is complete.
inline constexpr const char* accounts_scratch_name = "ACCOUNTS.NEW";
// The other files of those programs that the conversion reads or writes, and its new versions.
inline constexpr const char* transactions_file_name = "TRANSDAT.DAT";
inline constexpr const char* member_contributions_file_name = "MEMCON.DAT";
inline constexpr const char* member_contributions_scratch_name = "MEMCON.NEW";
inline constexpr const char* deposit_slips_file_name = "DEPSLIP.SPL";
inline constexpr const char* deposit_slips_scratch_name = "DEPSLIP.NEW";

// The record lengths, oldest first: accounts of 176 bytes, then with twelve monthly amounts, then
// ending in a fund status (the layout now).
inline constexpr std::size_t first_accounts_length = 176;
inline constexpr std::size_t monthly_accounts_length = 264;
inline constexpr std::size_t accounts_record_length = 267;

// An account's text, as the first layout held it.
inline constexpr Field account_text{0, first_accounts_length};
// The fund status the conversion gives every account ("M00").
inline constexpr Field account_fund_status{monthly_accounts_length, accounts_record_length - monthly_accounts_length};
inline constexpr const char* converted_fund_status = "M00";

}  // namespace shared
