// ACCOUNTS.DAT of the contributions and accounting programs, as far as KIRV writes it: the chart
// of accounts of a new installation, and the layouts the conversion of older data reads.
#pragma once

#include <cstddef>
#include <cstdint>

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
// Record 1 holds the number of records in its first 6 characters.
inline constexpr Field account_count{0, 6};
// The first layout: the account (158 characters), its annual amount and 10 characters more; the
// monthly layout holds twelve amounts of 8 characters where the annual one stood.
namespace first_accounts {
inline constexpr Field account{0, 158};
inline constexpr Field annual_amount{158, 8};
inline constexpr Field rest{166, 10};
}  // namespace first_accounts
namespace monthly_accounts {
inline constexpr Field account{0, 158};
inline constexpr Field amounts{158, 96};
inline constexpr std::size_t amount_width = 8;
inline constexpr Field rest{254, 10};
}  // namespace monthly_accounts
// The fund status the conversion gives every account ("M00").
inline constexpr Field account_fund_status{monthly_accounts_length, accounts_record_length - monthly_accounts_length};
inline constexpr const char* converted_fund_status = "M00";

// MEMCON.DAT: six groups (of 15 characters before 4.0, of 21 now) and a 5-character field, in
// which record 1 holds the number of records.
inline constexpr int member_contribution_groups = 6;
namespace earlier_member_contributions {
inline constexpr std::size_t length = 95;
inline constexpr std::size_t group_width = 15;
inline constexpr Field count{90, 5};
}  // namespace earlier_member_contributions
namespace member_contributions {
inline constexpr std::size_t length = 131;
inline constexpr std::size_t group_width = 21;
inline constexpr Field groups{0, 126};
inline constexpr Field count{126, 5};
}  // namespace member_contributions

// DEPSLIP.SPL: a slip of 13 characters (record 1 holds the number of slips in its first 5); since
// 4.0 followed by two 2-byte integers, which the conversion makes 0 and 9999.
namespace deposit_slip {
inline constexpr std::size_t earlier_length = 13;
inline constexpr std::size_t length = 17;
inline constexpr Field count{0, 5};
inline constexpr Field slip{0, 13};
inline constexpr Field first_number{13, 2};
inline constexpr Field last_number{15, 2};
inline constexpr std::int16_t converted_first_number = 0;
inline constexpr std::int16_t converted_last_number = 9999;
}  // namespace deposit_slip

}  // namespace shared
