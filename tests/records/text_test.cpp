#include "records/text.hpp"

#include <gtest/gtest.h>

using namespace shared;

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
    EXPECT_EQ(upper_case('\x81'), '\x81');
}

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
