// Text of fixed-width fields: case, cutting a padded field back to its text, justifying, and
// numbers held as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

// "a" to "z" become "A" to "Z", and the letters beyond ASCII that have a capital in code page
// 437 become it (é -> É, ñ -> Ñ); everything else stays.
std::string upper_case(std::string_view text);
char upper_case(char c);
// A letter: A-Z, a-z, or a letter of code page 437 beyond ASCII (é, Ñ, ß, ...).
bool is_letter(char c);
// The letters beyond ASCII as the letters they are made from, in their case (José -> Jose).
std::string without_accents(std::string_view text);
// A name as names are compared: without accents and in capitals ("José" and "jose" -> "JOSE").
std::string compared_name(std::string_view text);

// The capital rule of a person's name, one letter at a time: a lower-case letter at the start
// of the name or of one of its parts (after a blank, a hyphen or an apostrophe) becomes its
// capital, so "o'brien" is O'Brien and "nguyen-park" Nguyen-Park. `previous` is the character
// before it, 0 at the start of the name.
char letter_in_name(char previous, char c);

// The text up to the first two blanks in a row; without them, the text less one trailing blank.
std::string trim_field(std::string_view text);

// text padded with blanks (or cut) to width, on the right or on the left.
std::string left_justified(std::string_view text, std::size_t width);
std::string right_justified(std::string_view text, std::size_t width);

// The numeric value of a text: leading blanks (and zero bytes) skipped, an optional sign, the
// digits up to the first other character; no digits read as 0. Never throws or overflows.
std::int64_t number_value(std::string_view text);

// A number as printed: a blank for the sign of a positive number, then the digits (" 5", "-5").
std::string number_text(std::int64_t n);
// The digits alone, without the sign blank ("5", "-5").
std::string digits_text(std::int64_t n);
// n as exactly `width` digits with leading zeros ("07").
std::string zero_padded(std::int64_t n, std::size_t width);

// The text with its zero bytes (read past the end of a short file) as blanks.
std::string blanks_for_zeros(std::string text);

// True when every byte of text is a blank or a zero byte.
bool is_blank(std::string_view text);

// The text in lines of at most `width` characters, broken at the blank before the word that
// would pass the width (a word longer than a line is cut). Blanks at a break are dropped.
std::vector<std::string> lines_of_words(std::string_view text, std::size_t width);

}  // namespace shared
