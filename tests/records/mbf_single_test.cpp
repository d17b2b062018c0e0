/*
 * Checks the conversion between a float and its four-byte stored form in both directions: fixed
 * pairs pin the byte layout, a full sweep proves whole numbers survive the round trip, and odd
 * input shows where the result becomes zero.
 */
#include "records/mbf_single.hpp"

#include <gtest/gtest.h>

using namespace shared;

namespace {
std::string bytes(std::initializer_list<int> b) {
    std::string out;
    for (int v : b) out += static_cast<char>(v);
    return out;
}
}  // namespace

// The last byte is the exponent, raised by 128, and the top bit of the third is the sign, which
// takes the place of the mantissa's leading 1. So 10 is 0.625 * 2^4: exponent 0x84, and 0x20 for
// the 0.125 beyond the implied half.
TEST(MbfSingle, KnownNumbersHaveTheirBytes) {
    struct Case {
        float value;
        std::string bytes;
    } cases[] = {
        {0.0f, bytes({0, 0, 0, 0})},          {1.0f, bytes({0, 0, 0, 0x81})},
        {-1.0f, bytes({0, 0, 0x80, 0x81})},   {10.0f, bytes({0, 0, 0x20, 0x84})},
        {0.5f, bytes({0, 0, 0, 0x80})},       {45501.0f, bytes({0, 0xbd, 0x31, 0x90})},
        {99999.0f, bytes({0x80, 0x4f, 0x43, 0x91})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mbf_single_bytes(c.value), c.bytes) << c.value;
        EXPECT_EQ(mbf_single_value(c.bytes), c.value) << c.value;
    }
}

TEST(MbfSingle, EveryFiveDigitZipCodeGoesThereAndBackExactly) {
    for (int zip = 0; zip <= 99999; ++zip) {
        const std::string b = mbf_single_bytes(static_cast<float>(zip));
        ASSERT_EQ(b.size(), 4u);
        ASSERT_EQ(mbf_single_value(b), static_cast<float>(zip)) << zip;
    }
}

TEST(MbfSingle, AnyBytesReadAsANumberAndShortTextAsZero) {
    EXPECT_EQ(mbf_single_value("ab"), 0.0f);
    EXPECT_EQ(mbf_single_value(bytes({0xff, 0xff, 0xff, 0xff})), -mbf_single_value(bytes({0xff, 0xff, 0x7f, 0xff})));
    EXPECT_GT(mbf_single_value(bytes({0xff, 0xff, 0x7f, 0xff})), 1e38f);
    // The other three bytes do not count once the exponent is 0.
    EXPECT_EQ(mbf_single_value(bytes({0x12, 0x34, 0x56, 0x00})), 0.0f);  // exponent 0 is zero
    EXPECT_EQ(mbf_single_bytes(1e-40f), bytes({0, 0, 0, 0}));            // too small for the format
}
