// The rules a value of the data-entry forms is held to, apart from the screen: the capital
// letters a text takes, the characters a text field takes, the month and day a date may have,
// and the address configuration and include code as the person pages store them. input_field
// asks them key by key; a value that comes from elsewhere (a roster moved in from a
// spreadsheet) is put through the same rules, so that it is stored as if it had been typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shared {

// The letter as a text field takes it after `previous` (0 at the start of the field): in a
// person's name the capital of each of its parts (letter_in_name), in another text a capital at
// the start and after a blank.
char letter_in_text(char previous, char c, bool name);
// A whole text as typed key by key: "john o'brien" -> "John O'Brien" as a name.
std::string with_capitals(std::string_view text, bool name);

// Whether a text field (class 1 or 2) takes character c after the value typed so far: any
// character from "#" to "z", and a blank that neither starts the field nor follows a blank.
bool text_field_takes(char c, std::string_view typed);

// Whether the last character of a date typed so far (MMDDYY, "?" for a digit not given) may
// stand there: the first digit of the month 0 or 1, the month 01 to 12, the first digit of the
// day 0 to 3, the day 01 to the days of the month in month_days (24 digits, two a month; a month
// of "?" digits counts as January). The year is not checked.
bool date_key_fits(std::string_view typed, std::string_view month_days);
// Whether every character of a date fits as it was typed.
bool date_digits_fit(std::string_view date, std::string_view month_days);

// The address configuration as the person page stores it: 1 to 28 as two digits, none (or 0)
// as "03"; nothing for a number above 28, which the page refuses.
std::optional<std::string> address_configuration_value(std::string_view typed);
// A state as addresses store it: two letters, in capitals; nothing for anything else.
std::optional<std::string> state_value(std::string_view typed);

// The directory include code as page 2 stores it: 1 to 3, none as "1"; nothing above 3.
std::optional<std::string> include_code_value(std::string_view typed);

}  // namespace shared
