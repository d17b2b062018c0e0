// The stored values as the screens, reports and files of the suite show them: a date, a month and
// day, a phone number, a ZIP code and a person's name. Each value is given as its record holds
// it; a shorter one is taken as padded with blanks.
#pragma once

#include <string>
#include <string_view>

namespace shared {

// MMDDYY as MM/DD/YY.
std::string date_shown(std::string_view mmddyy);
// MMDD as MM/DD (a month and year MMYY as MM/YY the same way).
std::string month_day_shown(std::string_view mmdd);
// Ten phone digits as AAA/PPP-NNNN, or with the area code in brackets as (AAA) PPP-NNNN.
std::string phone_shown(std::string_view phone);
std::string phone_shown_in_brackets(std::string_view phone);
// A nine-digit ZIP code as its first 5 digits, with "-" and the last 4 when their value is not 0
// (a five-digit code is stored followed by "0000"); whole, the last 4 always.
std::string zip_shown(std::string_view zip);
std::string whole_zip_shown(std::string_view zip);
// A name as LAST, FIRST MI: the last and first names each cut back to their text (trim_field),
// then the middle initial as it stands.
std::string name_shown(std::string_view last_name, std::string_view first_name, std::string_view middle_initial);

}  // namespace shared
