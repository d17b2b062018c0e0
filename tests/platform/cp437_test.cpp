/*
 * Pins down how DOS text in code page 437 travels to a terminal and back: bytes become Unicode
 * glyphs one cell wide, typed UTF-8 becomes bytes again, and terminals with less get ASCII or
 * line-drawing substitutes. The tests call plain functions that keep no state between calls here,
 * so they can run in any order. The one shared thing they touch is the process locale, which the
 * cell width test sets and puts back.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

using namespace platform;

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
    std::string all;
    // Byte 0 is left out because its glyph is a space, the same as that of byte 32, so the way
    // back could not tell the two apart.
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(cp437_from_unicode(cp437_code_point(byte)), byte) << b;
        all += static_cast<char>(b);
    }
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all)), all);
    EXPECT_EQ(cp437_glyph(0), " ");
}

TEST(Cp437, GlyphsOfControlBytesShadesBoxesAndLetters) {
    struct Row {
        int byte;
        const char* glyph;
    } rows[] = {
        {1, "☺"},  {7, "•"},  {13, "♪"}, {16, "►"}, {24, "↑"}, {27, "←"}, {31, "▼"}, {127, "⌂"},
        {128, "Ç"}, {130, "é"}, {154, "Ü"}, {158, "₧"}, {176, "░"}, {178, "▓"}, {179, "│"}, {186, "║"},
        {191, "┐"}, {196, "─"}, {201, "╔"}, {205, "═"}, {216, "╪"}, {218, "┌"}, {219, "█"}, {223, "▀"},
        {225, "ß"}, {227, "π"}, {249, "∙"}, {250, "·"}, {254, "■"}, {255, "\u00a0"},
    };
    for (const auto& row : rows) EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(row.byte)), row.glyph) << row.byte;
}

TEST(Cp437, EveryGlyphTakesOneCell) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    // wcwidth gives -1 for control characters, so bytes below 32 pass only because they stand for
    // symbols such as ☺.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(cp437_code_point(static_cast<std::uint8_t>(b)))), 1) << b;
    std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, TypedTextWithoutACp437ByteIsDropped) {
    // The literal is split before the 5, since a hex escape takes in the hex digits that follow
    // it.
    EXPECT_EQ(utf8_to_cp437("M\xc3\xbcller \xe2\x82\xac" "5"), "M\x81ller 5");  // € has no byte
    EXPECT_EQ(utf8_to_cp437("\xce\xb2\xce\xbc"), "\xe1\xe6");               // Greek β μ as ß µ
    // FF starts no character, C3 lacks its second byte and E2 96 its third; the b after C3 is
    // kept, not swallowed as part of it.
    EXPECT_EQ(utf8_to_cp437("a\xff\xc3" "b\xe2\x96"), "ab");               // broken UTF-8
}

TEST(Cp437, StandInsForTerminalsWithoutUtf8) {
    struct Row {
        int byte;
        char ascii;         // on a terminal of plain ASCII
        char line_drawing;  // in the VT100 line-drawing set, 0 for none
    } rows[] = {
        {201, '+', 'l'}, {205, '-', 'q'}, {186, '|', 'x'}, {197, '+', 'n'}, {176, '#', 'a'}, {178, '#', 'a'},
        {219, '#', '0'}, {130, 'e', 0},   {144, 'E', 0},   {165, 'N', 0},   {225, 's', 0},   {24, '^', '-'},
        {27, '<', ','},  {'A', 'A', 0},   {0, ' ', 0},     {255, ' ', 0},
    };
    for (const auto& row : rows) {
        const auto byte = static_cast<std::uint8_t>(row.byte);
        EXPECT_EQ(cp437_ascii(byte), row.ascii) << row.byte;
        EXPECT_EQ(cp437_line_drawing(byte), row.line_drawing) << row.byte;
    }
    for (int b = 0; b < 256; ++b) {
        const char c = cp437_ascii(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(c >= 32 && c < 127) << b << ": a printable ASCII character";
    }
}

TEST(Cp437, LettersTheirCapitalsAndTheLettersTheyAreMadeFrom) {
    EXPECT_EQ(cp437_capital(130), 144);  // é É
    EXPECT_EQ(cp437_capital(164), 165);  // ñ Ñ
    EXPECT_EQ(cp437_capital(133), 133);  // à: no capital in the code page
    EXPECT_EQ(cp437_capital('q'), 'Q');
    EXPECT_EQ(cp437_base_letter(144), 'E');
    EXPECT_EQ(cp437_base_letter(145), 'a');  // æ
    EXPECT_EQ(cp437_base_letter(176), 176) << "a shade is no letter";
    EXPECT_TRUE(is_cp437_letter(154));
    EXPECT_FALSE(is_cp437_letter(155));  // ¢
}

TEST(Cp437, ATextFileKeepsItsControlBytesAndGetsItsLettersInUtf8) {
    // CR, LF, form feed and tab pass through here, although cp437_glyph shows byte 13 as ♪; only
    // the é changes, from 82 to C3 A9.
    EXPECT_EQ(cp437_text_as_utf8("Jos\x82\r\n\f" "END\t"), "Jos\xc3\xa9\r\n\fEND\t");
    EXPECT_EQ(cp437_text_as_utf8("SMITH, JOHN\r\n"), "SMITH, JOHN\r\n");
}
