// Splits a logarithm's argument into a power of two and a mantissa near 1, with the index of
// the mantissa's table entry; shared by the fast and the accurate path.
#pragma once

#include <cstdint>

#include "math/DoubleDouble.h"

namespace crmath::detail {

// x = 2^exponent × mantissa, mantissa in [0.705, 1.41); index = round((m − 1) × 128) for the
// significand m in [1, 2) of x, and mantissa = m / 2 (exponent one higher) when index >= 53.
// So x near 1 always has exponent 0 and index 0 or 128, whose table entries are exactly 1.
struct LogArgument {
    int exponent;
    double mantissa;
    unsigned index;
};

// x positive and finite (subnormals included).
inline LogArgument splitLogArgument(double x) noexcept {
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t bits = toBits(x);
    int biased = static_cast<int>(bits >> 52);
    std::uint64_t fraction = bits & kFractionMask;
    if (biased == 0) {  // subnormal: bring the leading one to the hidden bit's place
        biased = 1;
        while ((fraction >> 52) == 0) {
            fraction <<= 1;
            --biased;
        }
        fraction &= kFractionMask;
    }
    const unsigned index = static_cast<unsigned>((fraction + (std::uint64_t{1} << 44)) >> 45);
    const bool halve = index >= 53;
    const std::uint64_t mantissaExponent = halve ? 1022 : 1023;
    return {biased - 1023 + (halve ? 1 : 0), fromBits((mantissaExponent << 52) | fraction), index};
}

}  // namespace crmath::detail
