// Two-digit years and the century they stand for. The files keep years as two digits (dates
// MMDDYY, group terms MMYY); wherever such a year is compared, aged or ordered it is read by one
// rule: a year up to this year's two digits is of the 2000s, a later one of the 1900s. So a
// member who joined in '98 joined in 1998, and in 2027 a child born in '27 was born in 2027
// while '28 is 1928. The stored bytes stay as they are.
#pragma once

#include <optional>
#include <string_view>

namespace shared {

// This year's two digits, taken from today (MMDDYY); 0 when today holds no year.
int this_year_digits(std::string_view today);

// The year that two digits (0 to 99) stand for in a year whose own two digits are this_year.
int full_year(int two_digits, int this_year);

// The year two characters of a stored date stand for; nothing unless both are digits.
std::optional<int> full_year_of(std::string_view two_characters, int this_year);

}  // namespace shared
