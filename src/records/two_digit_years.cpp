/*
 * Reads two-digit years from stored text and places them in a century, with the current year
 * handed in by the caller.
 */
#include "records/two_digit_years.hpp"

namespace shared {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int this_year_digits(std::string_view today) {
    if (today.size() < 6 || !is_digit(today[4]) || !is_digit(today[5])) return 0;
    return (today[4] - '0') * 10 + (today[5] - '0');
}

// With this_year 0, as an unreadable today gives, only 00 falls in the 2000s: 01 becomes 1901.
int full_year(int two_digits, int this_year) { return (two_digits <= this_year ? 2000 : 1900) + two_digits; }

std::optional<int> full_year_of(std::string_view two_characters, int this_year) {
    if (two_characters.size() != 2 || !is_digit(two_characters[0]) || !is_digit(two_characters[1])) return std::nullopt;
    return full_year((two_characters[0] - '0') * 10 + (two_characters[1] - '0'), this_year);
}

}  // namespace shared
