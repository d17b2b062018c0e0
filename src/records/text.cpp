/*
 * Handles text as single bytes of code page 437, so changing case or dropping accents keeps the
 * length. The string forms apply a one-character rule to each byte, and comparing names chains two
 * of them. The rest fits text to field widths, breaks it into lines and turns numbers into digits
 * and back.
 */
#include "records/text.hpp"

#include <limits>

#include "platform/cp437.hpp"

namespace shared {

char upper_case(char c) { return static_cast<char>(platform::cp437_capital(static_cast<std::uint8_t>(c))); }

// Letters are only ever raised: a capital inside a part stays as typed, so "McKay" keeps its K.
char letter_in_name(char previous, char c) {
    const bool part_begins = previous == 0 || previous == ' ' || previous == '-' || previous == '\'';
    return part_begins ? upper_case(c) : c;
}

std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper_case(c);
    return out;
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || platform::is_cp437_letter(static_cast<std::uint8_t>(c));
}

std::string without_accents(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(platform::cp437_base_letter(static_cast<std::uint8_t>(c)));
    return out;
}

// Accents go first because code page 437 lacks some accented capitals: "á" has none there, but as
// "a" it becomes "A".
std::string compared_name(std::string_view text) { return upper_case(without_accents(text)); }

std::string trim_field(std::string_view text) {
    // A single blank inside the text is kept, so "DE LA   " gives "DE LA"; text that begins with
    // two blanks gives an empty string.
    std::size_t k = text.find("  ");
    if (k == std::string_view::npos) {
        k = (!text.empty() && text.back() == ' ') ? text.size() - 1 : text.size();
    }
    return std::string(text.substr(0, k));
}

std::string left_justified(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string right_justified(std::string_view text, std::size_t width) {
    // Cut before padding, or the unsigned width - size would wrap round for text longer than the
    // field. Such text keeps its left end.
    std::string_view cut = text.substr(0, width);
    return std::string(width - cut.size(), ' ') + std::string(cut);
}

std::int64_t number_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\0' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Below this limit, value * 10 + 9 still fits. Once value reaches it, further digits are
    // passed over, so an overlong number keeps its leading digits.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < limit) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string digits_text(std::int64_t n) { return std::to_string(n); }

std::string number_text(std::int64_t n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

std::string zero_padded(std::int64_t n, std::size_t width) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string blanks_for_zeros(std::string text) {
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

bool is_blank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\0') return false;
    return true;
}

std::vector<std::string> lines_of_words(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    // With width 0 each cut would take nothing and the loop would never end.
    if (width == 0) return lines;
    auto drop_blanks = [&] {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    };
    drop_blanks();
    while (!text.empty()) {
        std::size_t cut = text.size();
        if (cut > width) {
            // Looks one character past the width, so a word ending exactly there stays whole: "AB
            // CD EF" at width 5 gives "AB CD" and "EF".
            cut = text.substr(0, width + 1).rfind(' ');
            if (cut == std::string_view::npos || cut == 0) cut = width;
        }
        std::string_view line = text.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(cut);
        drop_blanks();
    }
    return lines;
}

}  // namespace shared
