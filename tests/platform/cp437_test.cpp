/*
 * Checks the mapping between CP437 bytes, Unicode code points and UTF-8 text in both directions.
 * One test takes the bytes there and back, a table pins chosen glyphs, and the others cover cell
 * width and text that has no byte. Only the width test touches shared state: it changes the
 * process locale and sets it back.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

using namespace platform;

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
    std::string all;
    // Byte 0 stays out of the round trip because it is drawn as a blank, which is also the glyph
    // of byte 32.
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
    // wcwidth depends on LC_CTYPE, and the plain "C" locale need not know the non-ASCII glyphs.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(cp437_code_point(static_cast<std::uint8_t>(b)))), 1) << b;
    std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, TypedTextWithoutACp437ByteIsDropped) {
    // Literals here are split after an escape when the next character is a hex digit, which would
    // otherwise be read as part of the escape.
    EXPECT_EQ(utf8_to_cp437("M\xc3\xbcller \xe2\x82\xac" "5"), "M\x81ller 5");  // € has no byte
    EXPECT_EQ(utf8_to_cp437("\xce\xb2\xce\xbc"), "\xe1\xe6");               // Greek β μ as ß µ
    EXPECT_EQ(utf8_to_cp437("a\xff\xc3" "b\xe2\x96"), "ab");               // broken UTF-8
}
