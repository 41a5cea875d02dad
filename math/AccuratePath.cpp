// Accurate evaluation in fixed point with 256 fraction bits: exact reductions (by ln 2, or
// by π/2 with 1536 bits of 2/π for any double), Taylor or atanh series summed to below
// 2^-270, each step's cut-off error counted in units of 2^-256.
#include "math/AccuratePath.h"

#include <cstdint>

#include "math/DoubleDouble.h"
#include "math/LogArgument.h"
#include "math/Tables.h"

namespace crmath::detail {
namespace {

constexpr double kRoundingShift = 0x1.8p52;

// Error budget in units of 2^-256: at most 1076 × 0.5 for e × ln 2, a few hundred for the
// series; 4096 units = 2^-244 leaves a wide margin.
constexpr std::uint32_t kErrorUnits = 4096;

constexpr int kTwoOverPiWords = sizeof kTwoOverPiBits / sizeof kTwoOverPiBits[0];

Fixed one() noexcept { return fixedFromInt(1); }

// e × ln 2 for |e| <= 1100, within 0.5 |e| units.
Fixed timesLn2(int e) noexcept {
    const Fixed product = mulSmall(kLn2Fixed, static_cast<std::uint32_t>(e < 0 ? -e : e));
    return e < 0 ? -product : product;
}

// 32 bits of 2/π from bit position `first` on (position 1 follows the binary point); bits
// before position 1 are zero, the table reaches to position 1536.
std::uint32_t twoOverPiChunk(int first) noexcept {
    const int index = first - 1;
    const int word = index >= 0 ? index / 32 : -((31 - index) / 32);
    const int offset = index - 32 * word;
    const auto wordAt = [](int i) -> std::uint64_t {
        return i >= 0 && i < kTwoOverPiWords ? kTwoOverPiBits[i] : 0;
    };
    const std::uint64_t window = (wordAt(word) << 32) | wordAt(word + 1);
    return static_cast<std::uint32_t>(window >> (32 - offset));
}

// |x| × 2/π modulo 8 for finite |x| >= 2^-1022, within one unit. With |x| = M 2^e, the bits of
// 2/π of weight 2^(e−b) >= 8 contribute multiples of 8 and are left out; 352 fraction bits of
// the rest make M × them exact to 2^-299. The last bit used is at position e + 352 <= 1323.
Fixed quarterTurns(double x) noexcept {
    const std::uint64_t bits = toBits(x);
    const int e = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    constexpr int kFractionWords = 11;
    std::uint32_t c[kFractionWords + 1];  // least significant first; c[11] the integer part
    c[kFractionWords] = twoOverPiChunk(e - 31) & 7u;
    for (int k = 1; k <= kFractionWords; ++k) {
        c[kFractionWords - k] = twoOverPiChunk(e + 32 * (k - 1) + 1);
    }
    const std::uint64_t factor[2] = {significand & 0xffffffffu, significand >> 32};
    std::uint32_t product[kFractionWords + 3] = {};
    for (int j = 0; j < 2; ++j) {
        std::uint64_t carry = 0;
        for (int i = 0; i <= kFractionWords; ++i) {
            const std::uint64_t t = c[i] * factor[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[kFractionWords + 1 + j] = static_cast<std::uint32_t>(carry);
    }
    Fixed result;
    for (int w = 0; w < Fixed::kFractionWords; ++w) {
        result.word[w] = product[w + kFractionWords - Fixed::kFractionWords];
    }
    result.word[Fixed::kFractionWords] = product[kFractionWords] & 7u;
    return result;
}

// Σ (−1)^n y^(2n+first)/(2n+first)! for n = 0 .. 30, first = 1 (sine) or 0 (cosine), |y| <= 0.8:
// the next term is below 2^-300; each step cuts at most two units.
Fixed sinCosSeries(const Fixed& y, std::uint32_t first) noexcept {
    const Fixed y2 = y * y;
    Fixed term = first == 1 ? y : one();
    Fixed sum = term;
    for (std::uint32_t n = 1; n <= 30; ++n) {
        const std::uint32_t a = 2 * n + first;
        term = divSmall(term * y2, (a - 1) * a);
        sum = (n % 2 == 1) ? sum - term : sum + term;
    }
    return sum;
}

// sin or cos of x (cosine when the quarter-turn offset is 1), via x = q π/2 + y, |y| <= π/4.
Rounded trigAccurate(double x, bool cosine) noexcept {
    const bool negative = x < 0.0;
    const NearestInteger turns = splitNearestInteger(quarterTurns(absolute(x)));
    const Fixed y = turns.fraction * kPiOver2Fixed;
    // sin(q π/2 + y) and cos(q π/2 + y) for q = 0..3 read sin y, cos y, −sin y, −cos y in turn,
    // cosine one step ahead.
    const unsigned step = (static_cast<unsigned>(turns.integer) + (cosine ? 1u : 0u)) & 3u;
    Fixed value = sinCosSeries(y, (step & 1u) != 0 ? 0 : 1);
    if ((step & 2u) != 0) {
        value = -value;
    }
    if (negative && !cosine) {
        value = -value;
    }
    return roundToDouble(value, 0, kErrorUnits);
}

}  // namespace

// e^x = 2^k e^r, r = x − k ln 2, |r| <= 0.35; Taylor series to r⁴⁸/48! (next term < 2^-282).
Rounded expAccurate(double x) noexcept {
    const double kd = (x * (kExpInvStep * 0x1p-7) + kRoundingShift) - kRoundingShift;
    const int k = static_cast<int>(kd);
    const Fixed r = fixedFromDouble(x) - timesLn2(k);
    Fixed term = one();
    Fixed sum = term;
    for (std::uint32_t n = 1; n <= 48; ++n) {
        term = divSmall(term * r, n);
        sum = sum + term;
    }
    return roundToDouble(sum, k, kErrorUnits);
}

// log x = e ln 2 + 2 atanh z, z = (m − 1)/(m + 1), |z| <= 0.173; 1/(m + 1) by three Newton
// steps from the double quotient (2^-52, 2^-104, 2^-208, then the arithmetic's units); the
// series to z¹⁰⁵/105 (next term < 2^-277).
Rounded logAccurate(double x) noexcept {
    const LogArgument arg = splitLogArgument(x);
    const Fixed m = fixedFromDouble(arg.mantissa);
    const Fixed denominator = m + one();
    Fixed inverse = fixedFromDouble(1.0 / (arg.mantissa + 1.0));
    for (int i = 0; i < 3; ++i) {
        inverse = inverse * (fixedFromInt(2) - denominator * inverse);
    }
    const Fixed z = (m - one()) * inverse;
    const Fixed z2 = z * z;
    Fixed power = z;
    Fixed sum = z;
    for (std::uint32_t n = 1; n <= 52; ++n) {
        power = power * z2;
        sum = sum + divSmall(power, 2 * n + 1);
    }
    return roundToDouble(sum + sum + timesLn2(arg.exponent), 0, kErrorUnits);
}

Rounded sinAccurate(double x) noexcept { return trigAccurate(x, false); }

Rounded cosAccurate(double x) noexcept { return trigAccurate(x, true); }

}  // namespace crmath::detail
