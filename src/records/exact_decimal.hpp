// A real number of the common block whose decimals carry meaning, held exactly.
#pragma once

namespace shared {

// The whole part and the hundredths (1.43 is {1, 43}), so that it compares with ==.
struct ExactDecimal {
    int whole = 0;
    int hundredths = 0;
    friend bool operator==(const ExactDecimal&, const ExactDecimal&) = default;
    // The first decimal (5.91 gives 9).
    int first_decimal() const { return hundredths / 10; }
};

}  // namespace shared
