// Code page 437 as Unicode: every cell byte has a printable glyph, so no data byte ever reaches
// the terminal as a control character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 text of the glyph for a cell byte; byte 0 is shown as a blank.
std::string_view cp437_glyph(std::uint8_t byte);
// The Unicode code point of a cell byte's glyph.
char32_t cp437_code_point(std::uint8_t byte);
// The CP437 byte for a typed character, if code page 437 has one.
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point);
// A CP437 text as UTF-8 (for dumps and printed reports shown on a terminal).
std::string cp437_to_utf8(std::string_view text);
// Takes one UTF-8 character from the front of text (at least one byte); nothing for a malformed
// one.
std::optional<char32_t> take_utf8_character(std::string_view& text);
// A CP437 text as the UTF-8 of a text file (a list file, a report for the printer): line ends,
// form feeds and the other control bytes stay as they are, bytes 128-255 become their
// characters. ASCII text comes out unchanged.
std::string cp437_text_as_utf8(std::string_view text);
// Whether the text holds only ASCII bytes (0 to 127), the same in the code page and in UTF-8.
bool is_ascii(std::string_view text);
// UTF-8 text as CP437; characters without a CP437 byte are dropped.
std::string utf8_to_cp437(std::string_view text);

// The plain ASCII character that stands for a cell byte on a terminal that shows nothing else:
// letters without their accents (é as e, Ñ as N), lines as + - |, shades and blocks as #.
char cp437_ascii(std::uint8_t byte);
// Whether a byte is one of the letters of code page 437 beyond ASCII (128-154, 160-165, and 225
// as ß): the accented letters of names and texts.
bool is_cp437_letter(std::uint8_t byte);
// The capital of a letter: a-z and the CP437 letters that have a capital in the code page (ç ü é
// ä å æ ö ñ); every other byte as it is (à, ê, á have none there and stay).
std::uint8_t cp437_capital(std::uint8_t byte);
// The letter of the alphabet a CP437 letter is made from (é -> e, Ñ -> N), in its own case;
// every other byte is returned as it is, so ASCII text is unchanged.
std::uint8_t cp437_base_letter(std::uint8_t byte);
// The character of the VT100 line-drawing set that shows a cell byte (a corner, a line, the
// checkerboard for shades, a block), or 0 when that set has none for it.
char cp437_line_drawing(std::uint8_t byte);

}  // namespace platform
