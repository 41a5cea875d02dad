// Multi-word fixed-point arithmetic and the final rounding of the accurate path.
#include "math/FixedPoint.h"

#include "math/DoubleDouble.h"

namespace crmath::detail {
namespace {

constexpr int kWords = Fixed::kWords;
constexpr int kTop = kWords - 1;

Fixed zero() noexcept { return Fixed{}; }

// ORs value × 2^bitOffset into a (bits above the top word are dropped); 0 <= bitOffset.
void orShifted(Fixed& a, std::uint64_t value, int bitOffset) noexcept {
    const int first = bitOffset / 32;
    const int offset = bitOffset % 32;
    for (int k = 0; k < 3 && first + k < kWords; ++k) {
        const int shift = 32 * k - offset;  // the bit of value that lands on bit 0 of the word
        std::uint64_t part = 0;
        if (shift < 0) {
            part = value << -shift;
        } else if (shift < 64) {
            part = value >> shift;
        }
        a.word[first + k] |= static_cast<std::uint32_t>(part);
    }
}

Fixed magnitude(const Fixed& a) noexcept { return isNegative(a) ? -a : a; }

int topBit(const Fixed& a) noexcept {  // index of the highest set bit, -1 for zero
    for (int i = kTop; i >= 0; --i) {
        if (a.word[i] != 0) {
            int bit = 31;
            while ((a.word[i] >> bit) == 0) {
                --bit;
            }
            return 32 * i + bit;
        }
    }
    return -1;
}

bool bitAt(const Fixed& a, int index) noexcept {
    return index >= 0 && index < 32 * kWords && ((a.word[index / 32] >> (index % 32)) & 1u) != 0;
}

// Bits [start, start + count) of a as an integer; bits outside a read as zero.
std::uint64_t bitsAt(const Fixed& a, int start, int count) noexcept {
    std::uint64_t result = 0;
    for (int i = count - 1; i >= 0; --i) {
        result = (result << 1) | (bitAt(a, start + i) ? 1u : 0u);
    }
    return result;
}

// Whether the integer formed by bits [0, count) of a, or its complement within those bits
// (that is 2^count − 1 − it), is at most bound.
bool lowBitsAtMost(const Fixed& a, int count, std::uint32_t bound, bool complement) noexcept {
    for (int i = kTop; i >= 0; --i) {
        const int width = count - 32 * i;  // how many bits of word i lie below count
        if (width <= 0) {
            continue;
        }
        const std::uint32_t mask = width >= 32 ? ~0u : (1u << width) - 1u;
        const std::uint32_t bits = (complement ? ~a.word[i] : a.word[i]) & mask;
        if (i > 0 && bits != 0) {
            return false;
        }
        if (i == 0) {
            return bits <= bound;
        }
    }
    return true;
}

}  // namespace

Fixed fixedFromInt(std::int32_t value) noexcept {
    Fixed a = zero();
    const std::uint32_t magnitudeBits =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    a.word[kTop] = magnitudeBits;
    return value < 0 ? -a : a;
}

Fixed fixedFromDouble(double x) noexcept {
    const std::uint64_t bits = toBits(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // x = significand × 2^exponent
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    int offset = exponent + Fixed::kFractionBits;
    if (offset < 0) {
        significand = offset <= -64 ? 0 : significand >> -offset;
        offset = 0;
    }
    Fixed a = zero();
    orShifted(a, significand, offset);
    return (bits >> 63) != 0 ? -a : a;
}

bool isNegative(const Fixed& a) noexcept { return (a.word[kTop] >> 31) != 0; }

Fixed operator-(const Fixed& a) noexcept {
    Fixed r;
    std::uint64_t carry = 1;
    for (int i = 0; i < kWords; ++i) {
        const std::uint64_t t = std::uint64_t{~a.word[i]} + carry;
        r.word[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}

Fixed operator+(const Fixed& a, const Fixed& b) noexcept {
    Fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
        const std::uint64_t t = std::uint64_t{a.word[i]} + b.word[i] + carry;
        r.word[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}

Fixed operator-(const Fixed& a, const Fixed& b) noexcept { return a + (-b); }

Fixed operator*(const Fixed& a, const Fixed& b) noexcept {
    const Fixed x = magnitude(a);
    const Fixed y = magnitude(b);
    std::uint32_t product[2 * kWords] = {};
    for (int i = 0; i < kWords; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < kWords; ++j) {
            const std::uint64_t t = std::uint64_t{x.word[i]} * y.word[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[i + kWords] = static_cast<std::uint32_t>(carry);
    }
    Fixed r;
    for (int k = 0; k < kWords; ++k) {
        r.word[k] = product[k + Fixed::kFractionWords];
    }
    return isNegative(a) != isNegative(b) ? -r : r;
}

Fixed mulSmall(const Fixed& a, std::uint32_t factor) noexcept {
    Fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
        const std::uint64_t t = std::uint64_t{a.word[i]} * factor + carry;
        r.word[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}

Fixed divSmall(const Fixed& a, std::uint32_t divisor) noexcept {
    const Fixed x = magnitude(a);
    Fixed r;
    std::uint64_t remainder = 0;
    for (int i = kTop; i >= 0; --i) {
        const std::uint64_t t = (remainder << 32) | x.word[i];
        r.word[i] = static_cast<std::uint32_t>(t / divisor);
        remainder = t % divisor;
    }
    return isNegative(a) ? -r : r;
}

NearestInteger splitNearestInteger(const Fixed& a) noexcept {
    Fixed half = zero();
    half.word[kTop - 1] = 0x80000000u;
    Fixed shifted = a + half;
    const std::uint32_t top = shifted.word[kTop];
    const std::int32_t integer =
        top <= 0x7fffffffu ? static_cast<std::int32_t>(top) : -static_cast<std::int32_t>(~top) - 1;
    shifted.word[kTop] = 0;
    return {integer, shifted - half};
}

Rounded roundToDouble(const Fixed& a, int scaleExponent, std::uint32_t errorUnits) noexcept {
    const bool negative = isNegative(a);
    const Fixed x = magnitude(a);
    const int top = topBit(x);
    if (top < 0) {
        return {0.0, false};
    }
    // x × 2^(scaleExponent − 256) lies in [2^exponent, 2^(exponent + 1)).
    const int exponent = top - Fixed::kFractionBits + scaleExponent;
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    if (exponent > 1023) {
        return {fromBits(sign | (std::uint64_t{0x7ff} << 52)), true};
    }
    // Index in x of the result's last place: 53 bits below the top, or 2^-1074 if subnormal.
    const int last = exponent >= -1022 ? top - 52 : -1074 - scaleExponent + Fixed::kFractionBits;
    std::uint64_t significand = bitsAt(x, last, 53);
    bool decided = false;
    if (last >= 1) {
        const int below = last - 1;  // the rounding bit; bits [0, below) decide how far off
        const bool aboveMidpoint = bitAt(x, below);
        // Distance to the midpoint in units: bits [0, below) above it, or 2^below − those bits
        // below it; the latter is at most the bound exactly when the complement is below it.
        decided = aboveMidpoint ? !lowBitsAtMost(x, below, errorUnits, false)
                                : errorUnits == 0 || !lowBitsAtMost(x, below, errorUnits - 1, true);
        if (aboveMidpoint) {
            ++significand;
        }
    }
    // A carry out of the significand moves into the exponent field, as the encoding wants;
    // a subnormal's significand is the whole encoding.
    const std::uint64_t encoded =
        exponent >= -1022 ? (static_cast<std::uint64_t>(exponent + 1022) << 52) + significand
                          : significand;
    return {fromBits(sign | encoded), decided};
}

}  // namespace crmath::detail
