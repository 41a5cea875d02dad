// Signed fixed-point numbers with 32 integer and 256 fraction bits, for the accurate path of
// the elementary functions: integer arithmetic only, so every platform computes the same bits.
#pragma once

#include <cstdint>

namespace crmath::detail {

// Two's complement over all words, least significant word first; the last word holds the
// integer part. One "unit" below means 2^-256, the weight of the lowest bit.
struct Fixed {
    static constexpr int kFractionWords = 8;
    static constexpr int kWords = kFractionWords + 1;
    static constexpr int kFractionBits = 32 * kFractionWords;

    std::uint32_t word[kWords];
};

Fixed fixedFromInt(std::int32_t value) noexcept;

// Exact when |x| < 2^31 and x has no bits below 2^-256; lower bits are cut off (towards
// zero in magnitude).
Fixed fixedFromDouble(double x) noexcept;

bool isNegative(const Fixed& a) noexcept;
Fixed operator-(const Fixed& a) noexcept;
Fixed operator+(const Fixed& a, const Fixed& b) noexcept;
Fixed operator-(const Fixed& a, const Fixed& b) noexcept;

// Product cut to 256 fraction bits (error below one unit); |a × b| must stay below 2^31.
Fixed operator*(const Fixed& a, const Fixed& b) noexcept;

// Exact product by a small factor; the result must stay below 2^31 in magnitude.
Fixed mulSmall(const Fixed& a, std::uint32_t factor) noexcept;

// Quotient by a small divisor > 0, cut towards zero (error below one unit).
Fixed divSmall(const Fixed& a, std::uint32_t divisor) noexcept;

// The integer nearest to a (ties upwards), and a minus that integer in [-1/2, 1/2).
struct NearestInteger {
    std::int32_t integer;
    Fixed fraction;
};
NearestInteger splitNearestInteger(const Fixed& a) noexcept;

struct Rounded {
    double value;
    bool decided;  // false when the error bound straddles a rounding boundary
};

// Rounds a × 2^scaleExponent to the nearest double (subnormal, zero or infinity included),
// knowing that the exact value lies within errorUnits units of a (scaled alike). Undecided
// when a midpoint between two doubles lies within that distance; value is then still the
// double nearest to a.
Rounded roundToDouble(const Fixed& a, int scaleExponent, std::uint32_t errorUnits) noexcept;

}  // namespace crmath::detail
