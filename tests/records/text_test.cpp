/*
 * Checks the text helpers behind stored fields: trimming, capitals and accents in CP437 bytes,
 * numbers to and from text, justifying and line breaking. They are plain functions of their
 * arguments, so the cases stand alone and can be added to freely.
 */
#include "records/text.hpp"

#include <gtest/gtest.h>

using namespace shared;

// Single blanks inside a name stay, and a lone blank at the end goes too. A field that begins with
// two blanks is empty, whatever follows them.
TEST(Text, TrimFieldCutsAtTheFirstDoubleBlank) {
    struct Case { std::string in, out; } cases[] = {
        {"SMITH" + std::string(25, ' '), "SMITH"},
        {"VAN DER BERG" + std::string(18, ' '), "VAN DER BERG"},
        {"A ", "A"},
        {"NOBLANKS", "NOBLANKS"},
        {"  LEADING", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(trim_field(c.in), c.out) << "[" << c.in << "]";
}

TEST(Text, UpperCaseChangesOnlyLetters) {
    EXPECT_EQ(upper_case("o'Neil 3rd"), "O'NEIL 3RD");
    EXPECT_EQ(upper_case('y'), 'Y');
    // The letters beyond ASCII (CP437 bytes) whose capital the code page has: é ñ ç ü ö å æ ä.
    EXPECT_EQ(upper_case("Ren\x82" "e \xa4 \x87 \x81 \x94 \x86 \x91 \x84"), "REN\x90" "E \xa5 \x80 \x9a \x99 \x8f \x92 \x8e");
    // à ê á have no capital there and stay; so do the symbols (½, the lines).
    EXPECT_EQ(upper_case("\x85\x88\xa0\xab\xcd"), "\x85\x88\xa0\xab\xcd");
}

TEST(Text, NamesCompareWithoutCapitalsOrAccents) {
    // One byte becomes one byte, so the length stays: the ligature \x92 turns into a single A, not
    // AE.
    EXPECT_EQ(without_accents("Jos\x82 \xa5u\xa4" "ez \x8fsa \x92" "be"), "Jose Nunez Asa Abe");
    EXPECT_EQ(without_accents("O'NEIL 3rd \xab"), "O'NEIL 3rd \xab") << "ASCII and symbols stay";
    EXPECT_EQ(compared_name("Jos\x82"), compared_name("JOSE"));
    EXPECT_EQ(compared_name("jos\x90"), "JOSE");
    for (char c : {'a', 'Z', '\x82', '\x90', '\xa4', '\xe1'}) EXPECT_TRUE(is_letter(c)) << int(c);
    for (char c : {'1', ' ', '\'', '\x9b', '\xb0', '\xe0'}) EXPECT_FALSE(is_letter(c)) << int(c);  // ¢ ░ α
}

// Leading blanks are skipped and reading stops at the first character that is not a digit, so
// "12AB" gives 12. The ten-digit phone number does not fit in 32 bits, hence the 64-bit value.
TEST(Text, NumbersReadAsTheirValueAndNeverThrow) {
    struct Case { std::string in; std::int64_t value; } cases[] = {
        {"  1990", 1990}, {"     1", 1}, {"", 0}, {"      ", 0}, {std::string(6, '\0'), 0},
        {"ABC", 0}, {"12AB", 12}, {"-5", -5}, {"6145551212", 6145551212},
    };
    for (const auto& c : cases) EXPECT_EQ(number_value(c.in), c.value) << "[" << c.in << "]";
    EXPECT_GT(number_value(std::string(40, '9')), 0);  // far too many digits: no overflow
}

TEST(Text, NumbersWriteWithTheSignBlank) {
    EXPECT_EQ(number_text(5), " 5");
    EXPECT_EQ(number_text(-5), "-5");
    EXPECT_EQ(right_justified(number_text(1), 6), "     1");
    EXPECT_EQ(left_justified("KIRVANTA", 6), "KIRVAN");
    EXPECT_EQ(right_justified("AB", 4), "  AB");
    EXPECT_EQ(zero_padded(7, 2), "07");
}

// The width is inclusive: "exactly ten" has 11 characters and fits in 11. In the first case
// "NAM.NDX record" would take 14 of 12, so the line breaks before "record". Blanks at a break are
// dropped, and text of blanks alone gives no lines at all.
TEST(Text, LinesOfWordsBreakAtTheBlankBeforeTheWordThatPassesTheWidth) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        std::size_t width;
        Lines lines;
    } cases[] = {
        {"Not saved: NAM.NDX record 12", 12, Lines{"Not saved:", "NAM.NDX", "record 12"}},
        {"exactly ten", 11, Lines{"exactly ten"}},
        {"one  two", 4, Lines{"one", "two"}},
        {"ABCDEFGHIJ KL", 4, Lines{"ABCD", "EFGH", "IJ", "KL"}},  // a word longer than a line is cut
        {"  ", 5, Lines{}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of_words(c.text, c.width), c.lines) << c.text;
}
