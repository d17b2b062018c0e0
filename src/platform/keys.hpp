// One key as the programs see it: a character code, or 0 and an extended scan code.
#pragma once

#include <cstdint>

namespace platform {

struct Key {
    std::uint8_t ch = 0;    // character code (CP437); 0 for an extended key
    std::uint8_t scan = 0;  // scan code of an extended key, else 0

    constexpr bool extended() const { return ch == 0; }
    constexpr bool is(std::uint8_t c) const { return ch == c && c != 0; }
    constexpr bool is_scan(std::uint8_t s) const { return ch == 0 && scan == s; }
    friend constexpr bool operator==(Key, Key) = default;
};

// Character codes.
inline constexpr std::uint8_t ctrl_d = 4;
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t ctrl_p = 16;
inline constexpr std::uint8_t escape = 27;

// Extended scan codes.
inline constexpr std::uint8_t scan_f1 = 59;
inline constexpr std::uint8_t scan_f2 = 60;
inline constexpr std::uint8_t scan_f3 = 61;
inline constexpr std::uint8_t scan_f4 = 62;
inline constexpr std::uint8_t scan_home = 71;
inline constexpr std::uint8_t scan_up = 72;
inline constexpr std::uint8_t scan_page_up = 73;
inline constexpr std::uint8_t scan_left = 75;
inline constexpr std::uint8_t scan_right = 77;
inline constexpr std::uint8_t scan_end = 79;
inline constexpr std::uint8_t scan_down = 80;
inline constexpr std::uint8_t scan_page_down = 81;
inline constexpr std::uint8_t scan_insert = 82;
inline constexpr std::uint8_t scan_delete = 83;
inline constexpr std::uint8_t scan_shift_tab = 15;

constexpr Key char_key(std::uint8_t c) { return Key{c, 0}; }
constexpr Key scan_key(std::uint8_t s) { return Key{0, s}; }

}  // namespace platform
