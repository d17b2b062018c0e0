/*
 * Lays out stored fields for display: each is padded to its full width, then cut at fixed
 * positions with the marks set between.
 */
#include "records/value_texts.hpp"

#include "records/text.hpp"

namespace shared {

std::string date_shown(std::string_view mmddyy) {
    // The padding keeps every substr start within the string, as one past the end would throw. A
    // short "0315" shows as "03/15/" and two blanks.
    const std::string d = left_justified(mmddyy, 6);
    return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

std::string month_day_shown(std::string_view mmdd) {
    const std::string d = left_justified(mmdd, 4);
    return d.substr(0, 2) + "/" + d.substr(2, 2);
}

std::string phone_shown(std::string_view phone) {
    const std::string p = left_justified(phone, 10);
    return p.substr(0, 3) + "/" + p.substr(3, 3) + "-" + p.substr(6, 4);
}

std::string phone_shown_in_brackets(std::string_view phone) {
    const std::string p = left_justified(phone, 10);
    return "(" + p.substr(0, 3) + ") " + p.substr(3, 3) + "-" + p.substr(6, 4);
}

std::string whole_zip_shown(std::string_view zip) {
    const std::string z = left_justified(zip, 9);
    return z.substr(0, 5) + "-" + z.substr(5, 4);
}

std::string zip_shown(std::string_view zip) {
    const std::string z = left_justified(zip, 9);
    // A blank or zero last part reads as 0 and is left off: "123450000" gives "12345", while
    // "123450678" gives "12345-0678".
    return number_value(z.substr(5, 4)) != 0 ? whole_zip_shown(z) : z.substr(0, 5);
}

std::string name_shown(std::string_view last_name, std::string_view first_name, std::string_view middle_initial) {
    // The initial is not trimmed, so a blank one leaves blanks at the end.
    return trim_field(last_name) + ", " + trim_field(first_name) + " " + std::string(middle_initial);
}

}  // namespace shared
