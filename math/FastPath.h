// The fast path of the correctly rounded functions: double-double approximations with a
// proven error bound, and the test whether such an approximation rounds safely.
#pragma once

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
bool roundsSafely(const Approximation& a) noexcept;

// hi × 2^exponent for -1022 <= exponent <= 1024 (overflowing to infinity).
double scaledResult(const Approximation& a) noexcept;

// Domains: expFast 2^-54 <= |x|, -707 <= x <= 709.79 (exponent in [-1021, 1024], hi in
// [0.7, 1.42]); logFast x positive, finite and not 1; sinFast 2^-26 <= |x| <= 2^19;
// cosFast 2^-27 <= |x| <= 2^19.
Approximation expFast(double x) noexcept;
Approximation logFast(double x) noexcept;
Approximation sinFast(double x) noexcept;
Approximation cosFast(double x) noexcept;
// Both of the above from one reduction: exactly sinFast(x) and cosFast(x), for
// 2^-26 <= |x| <= 2^19.
struct SinCosApproximation {
    Approximation sin;
    Approximation cos;
};
SinCosApproximation sinCosFast(double x) noexcept;

}  // namespace crmath::detail
