// Sine, cosine, exponential and logarithm of our own, correctly rounded to nearest, so that
// every platform computes the same coefficients.
//
// Each function returns the double nearest to the exact value, for every double argument:
// sin and cos of any finite x, exp of any x (subnormal results and the overflow to +∞
// included), log of any positive x (subnormals included). Special values follow the C
// library: sin, cos of ±∞ or NaN give NaN, sin(±0) = ±0; exp(+∞) = +∞, exp(−∞) = +0;
// log(±0) = −∞, log(+∞) = +∞, log of a negative number or NaN gives NaN. Floating-point
// exception flags and errno are not part of the contract.
//
// They use integer operations and IEEE double + − × ÷ only, each rounded once: the build must
// not contract into fused multiply-adds (-ffp-contract=off) nor keep x87 extended precision
// (i686 needs -msse2 -mfpmath=sse; checked at compile time), and they expect round to nearest
// without flushing subnormals to zero. The one exception: on x86 processors with FMA the fast
// path takes its exact products from fused multiply-adds, which give exactly the products of
// Dekker's method that the other processors run (math/FastPath.h), so the same bits.
//
// How each result is made (u = 2^-53):
// 1. Special and tiny arguments are answered directly: sin x = x for |x| < 2^-26 and
//    cos x = 1 for |x| < 2^-27 (the difference is below half a last place), exp x = 1 for
//    |x| < 2^-54, and so on.
// 2. Fast path (math/FastPath.cpp): a table-driven reduction (exp: x = k ln2/128 + r; log:
//    x = 2^e m, z = m r − 1 exactly with r ≈ 1/m from a 129-entry table; sin, cos: x = k π/128
//    + y with π/128 in four parts, Cody–Waite, for |x| <= 2^19), then Taylor polynomials with
//    the leading terms in double-double arithmetic and the tails in double. The result is a
//    double-double hi + lo with a proven bound err on its distance from the exact value:
//    relative 2^-78.8 for exp, 2^-81.4 for log, 2^-78.4 for sin and cos (plus 2^-168.5 |k|
//    absolute from the reduction, which for |x| <= 2π is below 2^-159, while no double within
//    ±2π lies nearer than 2^-54 to a multiple of π/2); the code uses 2.5 to 5 times these.
//    Measured against MPFR the errors stay below a fifth of the bounds used.
// 3. Rounding test: if every number within err of hi + lo rounds to hi (checked against half
//    the gaps to hi's neighbours), hi is the correctly rounded result. It fails only when the
//    exact value lies within about 2^-24 units in the last place of a midpoint between two
//    doubles: measured, about once in 10^7 random arguments.
// 4. Accurate path (math/AccuratePath.cpp), otherwise and for sin, cos beyond 2^19 and exp
//    results below 2^-1021: evaluation in fixed point with 256 fraction bits (math/FixedPoint.h,
//    integer arithmetic): reduction by ln 2, or by π/2 using 1536 bits of 2/π (Payne–Hanek,
//    exact for every double), Taylor or atanh series; the result lies within 2^-244 of the
//    exact value, that is within 2^-183 relative (no double lies nearer than 2^-61 to a
//    multiple of π/2, so no result is smaller), and it is rounded to nearest, subnormals
//    included, by the same kind of test. The hardest cases known for these functions in
//    double precision (exhaustive searches by Lefèvre and Muller) need about 2^-120 relative,
//    far from that margin. Were a case ever undecided, the double nearest the 256-bit value
//    is returned and a counter notes it (math/PathCounters.h); the tests check that this
//    never happens.
//
// The tables and constants (math/Tables.h) are computed with GNU MPFR by
// tests/math/GenerateTables.cpp. Cost: see bench/math_bench.cpp (tens of nanoseconds on the
// fast path, microseconds on the accurate path).
#pragma once

namespace crmath {

double sin(double x) noexcept;
double cos(double x) noexcept;
// Both at once, for the price of little more than one: the same reduction and the same
// polynomials of the reduced argument serve both, and the results are those of sin and cos,
// bit for bit (the same approximations, the same rounding tests, the same accurate paths).
void sincos(double x, double& sine, double& cosine) noexcept;
// sincos of two angles, x[0] and x[1], bit for bit: both go through the same operations side by
// side, so they take little more than the time of one.
void sincosPair(const double x[2], double sine[2], double cosine[2]) noexcept;
double exp(double x) noexcept;
double log(double x) noexcept;

}  // namespace crmath
