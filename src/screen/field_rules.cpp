/*
 * Judges and reshapes form values without a screen and without state kept between calls. The
 * key-by-key functions judge one character by what stands before it, and the whole-text ones run
 * them from the first character on, so both ways lead to the same result. The value functions
 * return the text to store, or nothing when the entry is refused.
 */
#include "screen/field_rules.hpp"

#include <algorithm>

#include "runner/common_block.hpp"
#include "records/text.hpp"

namespace shared {

char letter_in_text(char previous, char c, bool name) {
    if (name) return letter_in_name(previous, c);
    return previous == '\0' || previous == ' ' ? upper_case(c) : c;
}

std::string with_capitals(std::string_view text, bool name) {
    std::string out;
    out.reserve(text.size());
    // The previous character is taken from the output, so it is seen as already capitalised, just
    // as in a field being typed.
    for (char c : text) out += letter_in_text(out.empty() ? '\0' : out.back(), c, name);
    return out;
}

bool text_field_takes(char c, std::string_view typed) {
    if (c == ' ') return !typed.empty() && typed.back() != ' ';
    const auto u = static_cast<unsigned char>(c);
    return (u >= 35 && u <= 122) || is_letter(c);
}

bool date_key_fits(std::string_view typed, std::string_view month_days) {
    if (typed.empty()) return true;
    const char c = typed.back();
    switch (typed.size()) {
        case 1: return c == '0' || c == '1' || c == '?';
        case 2: return number_value(typed.substr(0, 2)) <= 12 && typed.substr(0, 2) != "00";
        case 3: return c >= '0' && c <= '3';
        case 4: {
            if (month_days.size() < 24) month_days = full_month_days;
            const auto month = std::max<std::int64_t>(1, number_value(typed.substr(0, 2)));
            const auto in_month = number_value(month_days.substr(static_cast<std::size_t>(2 * month - 2), 2));
            return typed.substr(2, 2) != "00" && number_value(typed.substr(2, 2)) <= in_month;
        }
        default: return true;
    }
}

bool date_digits_fit(std::string_view date, std::string_view month_days) {
    for (std::size_t n = 1; n <= date.size(); ++n)
        if (!date_key_fits(date.substr(0, n), month_days)) return false;
    return true;
}

std::optional<std::string> address_configuration_value(std::string_view typed) {
    const auto n = number_value(typed);
    if (n > 28) return std::nullopt;
    // "5" becomes "05".
    return n <= 0 ? std::string("03") : zero_padded(n, 2);
}

std::optional<std::string> state_value(std::string_view typed) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (typed.size() != 2 || !letter(typed[0]) || !letter(typed[1])) return std::nullopt;
    return upper_case(typed);
}

std::optional<std::string> include_code_value(std::string_view typed) {
    const auto n = number_value(typed);
    if (n > 3) return std::nullopt;
    return typed.empty() ? std::string("1") : std::string(typed);
}

}  // namespace shared
