// The 4-byte Microsoft Binary Format single-precision number that ZIP.NDX keeps its ZIP codes
// in (docs/files.md, "Numbers in binary"): bytes 0 to 2 the mantissa, low byte first, with the
// sign in the top bit of byte 2 and the leading 1 implied; byte 3 the exponent biased by 129
// (0 means the number 0). Every whole number up to 16,777,216 is held exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// The 4 bytes of value. Magnitudes too small for the format become 0, too large the largest.
std::string mbf_single_bytes(float value);
// The value of 4 bytes (fewer bytes read as 0). Never fails: every byte pattern is a number.
float mbf_single_value(std::string_view bytes);

}  // namespace shared
