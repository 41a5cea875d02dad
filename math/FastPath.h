// The fast path of the correctly rounded functions: double-double approximations with a
// proven error bound, and the test whether such an approximation rounds safely.
#pragma once

#include <cstdint>

#include "math/DoubleDouble.h"

namespace crmath::detail {

// The exact result f lies within err of (hi + lo) × 2^exponent, that is
// |f × 2^-exponent − (hi + lo)| <= err; hi = RN(hi + lo).
struct Approximation {
    double hi;
    double lo;
    double err;
    int exponent;
};

// Whether every number within err of hi + lo rounds to hi (round to nearest); then hi ×
// 2^exponent is the correctly rounded result as long as it is not subnormal.
// Needs |hi| >= 2^-968 (so that half its last place is a normal number).
// Inline, like scaledResult: called on every result, a call would cost more than the test.
inline bool roundsSafely(const Approximation& a) noexcept;

// hi × 2^exponent for -1022 <= exponent <= 1024 (overflowing to infinity).
inline double scaledResult(const Approximation& a) noexcept;

struct SinCosApproximation {
    Approximation sin;
    Approximation cos;
};

struct SinCosPairApproximation {
    SinCosApproximation first;
    SinCosApproximation second;
};

// The fast paths, built twice: their exact products by Dekker's splitting (any processor) or
// by fused multiply-adds (processors with FMA). Both give the same bits for every argument.
// Domains: exp 2^-54 <= |x|, -707 <= x <= 709.79 (exponent in [-1021, 1024], hi in
// [0.7, 1.42]); log x positive, finite and not 1; sin 2^-26 <= |x| <= 2^19; cos 2^-27 <= |x|
// <= 2^19; sinCos, both from one reduction, exactly sin(x) and cos(x), for 2^-26 <= |x| <= 2^19;
// sinCosPair, exactly sinCos(x0) and sinCos(x1), for both in that domain.
struct FastPaths {
    Approximation (*exp)(double x) noexcept;
    Approximation (*log)(double x) noexcept;
    Approximation (*sin)(double x) noexcept;
    Approximation (*cos)(double x) noexcept;
    SinCosApproximation (*sinCos)(double x) noexcept;
    SinCosPairApproximation (*sinCosPair)(double x0, double x1) noexcept;
};

enum class ExactProducts { kDekker, kFused };

// Whether this processor, and this build, runs the fast paths of that kind (kFused: x86 with
// FMA).
bool exactProductsSupported(ExactProducts kind) noexcept;

// The fast paths of that kind (Dekker's where kFused is not supported).
const FastPaths& fastPaths(ExactProducts kind) noexcept;

inline bool roundsSafely(const Approximation& a) noexcept {
    constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t magnitude = toBits(a.hi) & ~kSignBit;
    const std::uint64_t biased = magnitude >> 52;
    // Half the gap to the next double away from zero, and towards zero (half as wide when
    // |hi| is a power of two). For h a power of two, RN(s) < h implies s < h.
    const double halfUp = fromBits((biased - 53) << 52);
    const double halfDown = (magnitude & kFractionMask) == 0 ? 0.5 * halfUp : halfUp;
    const double reach = absolute(a.lo) + a.err;
    const bool awayFromZero = (a.lo < 0.0) == (a.hi < 0.0);
    return awayFromZero ? reach < halfUp && a.err < halfDown : reach < halfDown;
}

inline double scaledResult(const Approximation& a) noexcept {
    if (a.exponent > 1023) {
        return (a.hi * 2.0) * 0x1p1023;
    }
    return a.hi * fromBits(static_cast<std::uint64_t>(a.exponent + 1023) << 52);
}

}  // namespace crmath::detail
