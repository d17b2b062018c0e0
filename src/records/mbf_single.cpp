/*
 * Converts between a float and its 4-byte stored form. Decoding undoes encoding except where
 * encoding had to replace the value: NaN and magnitudes below the range are stored as zero, while
 * infinity and magnitudes above it become the largest number of the same sign.
 */
#include "records/mbf_single.hpp"

#include <cmath>
#include <limits>

namespace shared {

namespace {
constexpr int exponent_bias = 129;  // 1.0 is held with exponent byte 0x81
}

std::string mbf_single_bytes(float value) {
    std::string out(4, '\0');
    if (value == 0.0f || std::isnan(value)) return out;
    const bool negative = std::signbit(value);
    float magnitude = std::fabs(value);
    int exp = 0;
    // magnitude = fraction x 2^exp with 0.5 <= fraction < 1: the fraction's 24 bits are exact.
    float fraction = std::isinf(magnitude) ? 0.0f : std::frexp(magnitude, &exp);
    // The fraction from frexp starts at 0.5 but the stored mantissa starts at 1, hence the minus
    // 1. For -2.5 the fraction is 0.625 and exp 2, so the exponent is 130 and the bytes are 00 00
    // A0 82.
    int exponent = exp + exponent_bias - 1;
    std::uint32_t mantissa = 0;
    if (std::isinf(magnitude) || exponent > 255) {
        exponent = 255;
        mantissa = 0x7fffff;
    } else if (exponent < 1) {
        return out;
    } else {
        mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24)) & 0x7fffff;
    }
    out[0] = static_cast<char>(mantissa & 0xff);
    out[1] = static_cast<char>((mantissa >> 8) & 0xff);
    out[2] = static_cast<char>(((mantissa >> 16) & 0x7f) | (negative ? 0x80 : 0));
    out[3] = static_cast<char>(exponent);
    return out;
}

float mbf_single_value(std::string_view bytes) {
    if (bytes.size() < 4) return 0.0f;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const std::uint32_t exponent = byte(3);
    if (exponent == 0) return 0.0f;
    // Puts back the leading 1 that encoding masked off: 00 00 A0 82 gives 0xA00000, and times
    // 2^(130 - 129 - 23) that is 2.5.
    const std::uint32_t mantissa = byte(0) | (byte(1) << 8) | ((byte(2) & 0x7f) << 16) | 0x800000;
    const double magnitude = std::ldexp(static_cast<double>(mantissa), static_cast<int>(exponent) - exponent_bias - 23);
    const double limited = magnitude > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max() : magnitude;
    const float result = static_cast<float>(limited);
    return (byte(2) & 0x80) ? -result : result;
}

}  // namespace shared
