// Double-double approximations of exp, log, sin and cos: table-driven argument reduction,
// Taylor polynomials whose leading terms are evaluated in double-double, the tails in double.
// Each function states its error budget; u = 2^-53, and any double-double operation of
// DoubleDouble.h is budgeted at 2^-102 relative. Each is written once over its exact
// products and built twice, with Dekker's and with fused multiply-adds.
#include "math/FastPath.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "math/DoubleDouble.h"
#include "math/LogArgument.h"
#include "math/Tables.h"

// The steps must be inlined into each function: left to itself the compiler calls them with
// their double-double results passed through memory, which costs a sixth of a sine.
#if defined(__GNUC__)
#define CRMATH_INLINE inline __attribute__((always_inline))
#else
#define CRMATH_INLINE inline
#endif

// The fused build: x86 processors that report FMA. Only its entry functions carry the FMA
// target, and what they call is inlined into them (flatten), where the fused products become
// FMA instructions. An out-of-line copy of an inline function stays baseline code, so the
// linker can never hand the baseline build an FMA instruction. -ffp-contract=off still holds
// inside: the only fused multiply-adds are the explicit ones.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define CRMATH_FUSED_PRODUCTS 1
#define CRMATH_FMA_ENTRY __attribute__((target("fma"), flatten))
#include <immintrin.h>
#endif

namespace crmath::detail {
namespace {

constexpr double kRoundingShift = 0x1.8p52;  // (t + shift) − shift rounds t to an integer

// The bounds used below are those derived in each function's comment times at least 2.5,
// which also covers the rounding of err itself.
constexpr double kExpRelativeError = 0x1p-77;
constexpr double kLogRelativeError = 0x1p-79;
constexpr double kTrigRelativeError = 0x1p-77;
constexpr double kTrigReductionError = 0x1p-166;  // per unit of |k|

// sin A and cos A for A = i π/128, i = 0 .. 255, with the Veltkamp halves of their high
// parts, made at compile time by the same operations as at run time: the quadrant's signs and
// swaps cost no branch per call, the products keep their bits.
template <class T>
struct TurnWords {
    DoubleWord<T> sin;
    DoubleWord<T> cos;
    DoubleWord<T> sinSplit;
    DoubleWord<T> cosSplit;
};
using TurnEntry = TurnWords<double>;

struct TurnTable {
    std::array<TurnEntry, 256> entries{};
};

constexpr TurnTable makeTurnTable() noexcept {
    TurnTable table;
    for (unsigned i = 0; i < 256; ++i) {
        const SinCosEntry& entry = kSinCosTable[i & 63];
        TurnEntry& t = table.entries[i];
        switch (i >> 6) {  // A = quadrant × π/2 + (i mod 64) π/128
            case 1:
                t.sin = entry.cos;
                t.cos = negate(entry.sin);
                break;
            case 2:
                t.sin = negate(entry.sin);
                t.cos = negate(entry.cos);
                break;
            case 3:
                t.sin = negate(entry.cos);
                t.cos = entry.sin;
                break;
            default:
                t.sin = entry.sin;
                t.cos = entry.cos;
                break;
        }
        t.sinSplit = split(t.sin.hi);
        t.cosSplit = split(t.cos.hi);
    }
    return table;
}

constexpr TurnTable kTurnTable = makeTurnTable();

// a × b exactly by one fused multiply-add: its error is exactly a × b − RN(a × b), which is what
// Dekker's method computes wherever it is exact; every product below is far from overflow and
// its error far above the subnormal range, where both are. Only for code compiled for FMA;
// elsewhere it would be a library call.
struct FusedProducts {
    static DoubleDouble twoProd(double a, double b) noexcept {
        const double p = a * b;
        return {p, std::fma(a, b, -p)};
    }
    static DoubleDouble twoProdWithSplit(double a, DoubleDouble, double b) noexcept {
        return twoProd(a, b);
    }
#if defined(CRMATH_FUSED_PRODUCTS) && defined(CRMATH_HAS_DOUBLE2)
    // Lane by lane and with no target of its own, so that it can always be
    // inlined into the fused entries, where the two become one instruction.
    CRMATH_INLINE static DoubleWord<Double2> twoProd(Double2 a, Double2 b) noexcept {
        const Double2 p = a * b;
        return {p, Double2{std::fma(a[0], b[0], -p[0]), std::fma(a[1], b[1], -p[1])}};
    }
    CRMATH_INLINE static DoubleWord<Double2> twoProdWithSplit(Double2 a, DoubleWord<Double2>,
                                                              Double2 b) noexcept {
        return twoProd(a, b);
    }
#endif
};

// The constant c in every lane of T.
template <class T>
constexpr DoubleWord<T> splatWord(DoubleDouble c) noexcept {
    return {splat<T>(c.hi), splat<T>(c.lo)};
}

template <class Products, class T>
CRMATH_INLINE DoubleWord<T> square(DoubleWord<T> a) noexcept {
    const DoubleWord<T> p = Products::twoProd(a.hi, a.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi + a.hi) * a.lo);
}

Approximation relative(DoubleDouble v, double relativeError, double absoluteError) noexcept {
    return {v.hi, v.lo, relativeError * absolute(v.hi) + absoluteError, 0};
}

// x − k π/128 for |x| <= 2^19, so |k| < 2^25 and |y| <= π/256 (1 + 2^-26).
// x − k P0 is exact: for k ≠ 0 both are multiples of 2^-59 and their difference is below
// 2^-6; k P1 and k P2 are exact products, their subtractions error-free. Only the last
// additions round: |y − (y.hi + y.lo)| <= 2^-104 |y| + 2^-168.5 |k| (the second term from
// |k P2| < 2^-65 |k|, |k P3| < 2^-120 |k| and the 2^-174 |k| left of π/128).
template <class T>
struct TrigReduction {
    T k;
    DoubleWord<T> y;
};

template <class Products, class T>
CRMATH_INLINE TrigReduction<T> reduceTrig(T x) noexcept {
    const T k = (x * kTrigInvStep + kRoundingShift) - kRoundingShift;
    const T a = x - k * kTrigStep[0];
    const DoubleWord<T> s = twoSum(a, -(k * kTrigStep[1]));
    const DoubleWord<T> p = Products::twoProd(k, splat<T>(kTrigStep[2]));
    const DoubleWord<T> t = twoSum(s.hi, -p.hi);
    const T rest = ((s.lo + t.lo) - p.lo) - k * kTrigStep[3];
    return {k, twoSum(t.hi, rest)};
}

// sin(j π/128 + y) for |y| <= 0.012272 (2^-6.348).
// sin y = y + S, S = −y³/6 + y⁵ ps(y²); cos y = 1 + C, C = −y²/2 + y⁴ pc(y²); the Taylor
// tails after y¹¹ and y¹⁰ stay below 2^-108 |y| and 2^-105.
// y², y/6 and y³/6 = y² × y/6 are double-double (2^-101 relative); y/6 is formed beside y²,
// so that one product, not two, follows y² on the way to sin y. The tail y⁵ ps is formed in
// double as ((y.hi z) z) ps from y.hi (1u off y), z = y².hi (3u off y², twice), two roundings
// and ps (2u, by Estrin's scheme: the constant 1/120 and two roundings of terms near it, the
// terms in z below 2^-25 of it), and one rounding: at most 12u = 2^-49.4 relative of
// |y⁵|/120 <= 2^-38.65, which is 2^-81.7 |y|. Likewise y⁴ pc: 10u of y⁴/24 <= 2^-29.98, so
// 2^-79.7.
// Then sin(A + y) = sin A cos y + cos A sin y: where sin A ≠ 0, A is at least π/128 from a
// multiple of π and |sin(A + y)| >= |sin A|/2.0004 and >= |y|/1.0001; where sin A = 0 the
// result is ±sin y alone, where cos A = 0 it is ±cos y. So the relative error stays below
// 2.0004 × 2^-79.7 + 1.0001 × 2^-81.7 + 3 × 2^-101 = 2^-78.45; the reduction's 2^-104 |y|
// adds 2^-104, its absolute part passes through unchanged (the derivative is at most 1).
// sin y and cos y of the reduced argument, shared by sin and cos of A + y.
template <class T>
struct SinCosY {
    DoubleWord<T> sinY;
    DoubleWord<T> cosY;
};

template <class Products, class T>
CRMATH_INLINE SinCosY<T> sinCosOfReduced(DoubleWord<T> y) noexcept {
    const DoubleWord<T> y2 = square<Products>(y);
    const T z = y2.hi;
    const T ps = (1.0 / 120 + z * (-1.0 / 5040)) + (z * z) * (1.0 / 362880 + z * (-1.0 / 39916800));
    const T pc = 1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 + z * (-1.0 / 3628800)));
    const DoubleWord<T> ySixth = mul<Products>(y, splatWord<T>(kOneSixth));
    const T tail = ((y.hi * z) * z) * ps;
    const DoubleWord<T> sinY = add(y, addDouble(negate(mul<Products>(y2, ySixth)), tail));
    const DoubleWord<T> one = {splat<T>(1.0), T{}};
    const DoubleWord<T> cosY = addDouble(add(one, scale(negate(y2), 0.5)), (z * z) * pc);
    return {sinY, cosY};
}

template <class Products, class T>
CRMATH_INLINE DoubleWord<T> sinOfSum(const TurnWords<T>& a, const SinCosY<T>& reduced) noexcept {
    return add(mulSplit<Products>(a.sin, a.sinSplit, reduced.cosY),
               mulSplit<Products>(a.cos, a.cosSplit, reduced.sinY));
}

template <class Products>
CRMATH_INLINE Approximation trigFast(double x, unsigned quarterTurn) noexcept {
    const TrigReduction<double> r = reduceTrig<Products>(x);
    const unsigned j = static_cast<unsigned>(static_cast<int>(r.k)) + quarterTurn;
    return relative(sinOfSum<Products>(kTurnTable.entries[j & 255], sinCosOfReduced<Products>(r.y)),
                    kTrigRelativeError, absolute(r.k) * kTrigReductionError);
}

// e^x = 2^(k/128) e^r, x = k ln2/128 + r, |r| <= ρ = ln2/256 (1 + 2^-30) = 2^-8.528.
// Short chains that meet late: the polynomial starts at once from h = RN(r), the low parts of
// each step are summed beside it, and the product by the table starts from an early head.
// r = h + rest within 2^-113.9: x − k L0 is exact (multiples of 2^-61 differing by less than
// 2^-8), k L1 an exact product, twoSum gives h's error (<= 2^-62); rest's roundings the rest.
// e^h = 1 + h + h²/2 + h³ U(h), U = 1/6 + h/24 + .. + h⁶/9! within 2^-107, U <= 0.16678.
// 1 + h + h²/2 = head.hi + low exactly but for low's roundings, as h² = h2.hi + h2.lo.
// h³ U: h3 = RN(h2.hi h) is 2^-79 off h2.hi h (2^-81.58 once times U; h2.lo h c3 is in low);
// h3 c3 and cube (c3 = RN(1/6)) round below 2^-28: 2^-82 each.
// v = U − c3 <= 2^-13.1 by Estrin's scheme: its sums' first terms round by 2^-67 at most, so
// with h3 <= 2^-25.58, v and h3 v add 2^-90.
// T (head.hi + low + cube)(1 + rest), T within 2^-106: T.hi head.hi exact; the terms below
// 2^-50.4 T.hi (low's and their roundings 2^-100.8, rest times the head's product 2^-90, T.lo
// times head.hi + h3 c3 only 2^-91.7); the roundings of T.hi cube and of its sum with them,
// 2^-53 of 2^-28.17 T.hi each. Relative to e^-ρ = 0.9973: 3.34 × 2^-82 / 0.9973 + 2 ×
// 2^-81.17 / 0.9973 + 2^-88.8 = 6.92 × 2^-82 = 2^-79.2; err, taken from the head's product, is
// still above 4.5 times that.
template <class Products>
CRMATH_INLINE Approximation expFast(double x) noexcept {
    const double k = (x * kExpInvStep + kRoundingShift) - kRoundingShift;
    const int ki = static_cast<int>(k);
    const unsigned j = static_cast<unsigned>(ki) & 127u;
    const DoubleDouble table = kExp2Table[j];
    const double s = x - k * kExpStep[0];
    const DoubleDouble p = Products::twoProd(k, kExpStep[1]);
    const DoubleDouble r = twoSum(s, -p.hi);
    const double h = r.hi;
    const double rest = r.lo - (p.lo + k * kExpStep[2]);

    const double c3 = kOneSixth.hi;  // 1/6 − c3 = kOneSixth.lo, v's constant
    const DoubleDouble h2 = Products::twoProd(h, h);
    const double h3 = h2.hi * h;
    const double h4 = h2.hi * h2.hi;
    const double v = ((kOneSixth.lo + h * (1.0 / 24)) + h2.hi * (1.0 / 120 + h * (1.0 / 720))) +
                     h4 * ((1.0 / 5040 + h * (1.0 / 40320)) + h2.hi * (1.0 / 362880));
    const double h3c3 = h3 * c3;
    const double cube = h3c3 + h3 * v;
    const DoubleDouble onePlusH = fastTwoSum(1.0, h);
    const DoubleDouble head = fastTwoSum(onePlusH.hi, 0.5 * h2.hi);
    const double low = (onePlusH.lo + h2.lo * (0.5 + h * c3)) + head.lo;

    // T (head.hi + low + cube) (1 + rest): the head's product exact, rest taken by its high part.
    const DoubleDouble product = Products::twoProd(table.hi, head.hi);
    const double early =
        ((product.lo + table.lo * (head.hi + h3c3)) + rest * product.hi) + table.hi * low;
    const DoubleDouble y = fastTwoSum(product.hi, early + table.hi * cube);
    // The bound from product.hi, within 2^-28 of y.hi, so that it need not wait for y.
    const double err = kExpRelativeError * absolute(product.hi);
    return {y.hi, y.lo, err, (ki - static_cast<int>(j)) / 128};
}

// log x = e ln2 − log r + log(1 + z), x = 2^e m, z = m r − 1, |z| <= 2^-8 + 2^-23.5.
// z is exact: m's Veltkamp halves have 26 bits and r 24, so both products are exact, and
// m.hi r − 1 is exact by Sterbenz.
// log(1 + z) = z − z²/2 + z³/3 − z⁴/4 + z⁵ q(z): z², z³/3, z⁴ double-double (2^-100); the tail
// z⁵ q (<= 2^-42.27) formed in double within 12u = 2^-49.4, that is 2^-83.7 |z|; the Taylor
// tail after z¹⁰ is below 2^-83.4 |z|; in all 2^-82.5 |z| (so also for x near 1, where e = 0
// and r = 1). For e = 0 and r ≠ 1, |log x| >= 2^-9 and the 2^-90.5 absolute error is 2^-81.4
// relative; for e ≠ 0, |log x| >= 0.34 and e ln2 (exact, exact, then within 2^-139) and
// the additions stay within 2^-88. Relative error 2^-81.4 in all.
template <class Products>
CRMATH_INLINE Approximation logFast(double x) noexcept {
    const LogArgument arg = splitLogArgument(x);
    const LogTableEntry& entry = kLogTable[arg.index];
    const DoubleDouble m = split(arg.mantissa);
    const DoubleDouble z = twoSum(m.hi * entry.reciprocal - 1.0, m.lo * entry.reciprocal);

    const double h = z.hi;
    const double q =
        1.0 / 5 + h * (-1.0 / 6 + h * (1.0 / 7 + h * (-1.0 / 8 + h * (1.0 / 9 + h * (-1.0 / 10)))));
    const DoubleDouble z2 = square<Products>(z);
    const DoubleDouble z3 = mul<Products>(z2, z);
    const DoubleDouble z4 = square<Products>(z2);
    DoubleDouble log1p = addDouble(scale(negate(z4), 0.25), (z4.hi * h) * q);
    log1p = add(log1p, mul<Products>(z3, kOneThird));
    log1p = add(log1p, scale(negate(z2), 0.5));
    log1p = add(log1p, z);

    const double e = arg.exponent;
    const DoubleDouble eLn2Mid = Products::twoProd(e, kLn2[1]);
    DoubleDouble eLn2 = fastTwoSum(e * kLn2[0], eLn2Mid.hi);
    eLn2 = fastTwoSum(eLn2.hi, eLn2.lo + (eLn2Mid.lo + e * kLn2[2]));
    return relative(add(eLn2, add(entry.minusLog, log1p)), kLogRelativeError, 0.0);
}

template <class Products>
CRMATH_INLINE Approximation sinFast(double x) noexcept {
    return trigFast<Products>(x, 0);
}

template <class Products>
CRMATH_INLINE Approximation cosFast(double x) noexcept {
    return trigFast<Products>(x, 64);  // cos x = sin(x + π/2)
}

template <class Products>
CRMATH_INLINE SinCosApproximation sinCosFast(double x) noexcept {
    const TrigReduction<double> r = reduceTrig<Products>(x);
    const unsigned j = static_cast<unsigned>(static_cast<int>(r.k));
    const SinCosY<double> reduced = sinCosOfReduced<Products>(r.y);
    const double err = absolute(r.k) * kTrigReductionError;
    return {
        relative(sinOfSum<Products>(kTurnTable.entries[j & 255], reduced), kTrigRelativeError, err),
        relative(sinOfSum<Products>(kTurnTable.entries[(j + 64) & 255], reduced),
                 kTrigRelativeError, err)};
}

#ifdef CRMATH_HAS_DOUBLE2
// The entries j0 and j1 of the turn table, side by side.
inline TurnWords<Double2> turnPair(unsigned j0, unsigned j1) noexcept {
    const TurnEntry& a = kTurnTable.entries[j0];
    const TurnEntry& b = kTurnTable.entries[j1];
    const auto pair = [](DoubleDouble u, DoubleDouble v) {
        return DoubleWord<Double2>{Double2{u.hi, v.hi}, Double2{u.lo, v.lo}};
    };
    return {pair(a.sin, b.sin), pair(a.cos, b.cos), pair(a.sinSplit, b.sinSplit),
            pair(a.cosSplit, b.cosSplit)};
}

// Lane i of v, as relative() makes it.
Approximation relativeLane(DoubleWord<Double2> v, double relativeError, Double2 absoluteError,
                           int i) noexcept {
    return relative({v.hi[i], v.lo[i]}, relativeError, absoluteError[i]);
}
#endif

// sinCosFast of two arguments side by side: each lane makes exactly the operations of
// sinCosFast, so the same bits, and the two chains of dependent operations overlap.
template <class Products>
CRMATH_INLINE SinCosPairApproximation sinCosPairFast(double x0, double x1) noexcept {
#ifdef CRMATH_HAS_DOUBLE2
    const TrigReduction<Double2> r = reduceTrig<Products>(Double2{x0, x1});
    const unsigned j0 = static_cast<unsigned>(static_cast<int>(r.k[0]));
    const unsigned j1 = static_cast<unsigned>(static_cast<int>(r.k[1]));
    const SinCosY<Double2> reduced = sinCosOfReduced<Products>(r.y);
    const Double2 err = absolute(r.k) * kTrigReductionError;
    const DoubleWord<Double2> sin = sinOfSum<Products>(turnPair(j0 & 255, j1 & 255), reduced);
    const DoubleWord<Double2> cos =
        sinOfSum<Products>(turnPair((j0 + 64) & 255, (j1 + 64) & 255), reduced);
    return {{relativeLane(sin, kTrigRelativeError, err, 0),
             relativeLane(cos, kTrigRelativeError, err, 0)},
            {relativeLane(sin, kTrigRelativeError, err, 1),
             relativeLane(cos, kTrigRelativeError, err, 1)}};
#else
    return {sinCosFast<Products>(x0), sinCosFast<Products>(x1)};
#endif
}

// The two builds. The Dekker one is the code as written, for any processor.
Approximation expDekker(double x) noexcept { return expFast<DekkerProducts>(x); }
Approximation logDekker(double x) noexcept { return logFast<DekkerProducts>(x); }
Approximation sinDekker(double x) noexcept { return sinFast<DekkerProducts>(x); }
Approximation cosDekker(double x) noexcept { return cosFast<DekkerProducts>(x); }
SinCosApproximation sinCosDekker(double x) noexcept { return sinCosFast<DekkerProducts>(x); }
SinCosPairApproximation sinCosPairDekker(double x0, double x1) noexcept {
    return sinCosPairFast<DekkerProducts>(x0, x1);
}

constexpr FastPaths kDekkerFastPaths = {expDekker, logDekker,    sinDekker,
                                        cosDekker, sinCosDekker, sinCosPairDekker};

#ifdef CRMATH_FUSED_PRODUCTS
CRMATH_FMA_ENTRY Approximation expFused(double x) noexcept { return expFast<FusedProducts>(x); }
CRMATH_FMA_ENTRY Approximation logFused(double x) noexcept { return logFast<FusedProducts>(x); }
CRMATH_FMA_ENTRY Approximation sinFused(double x) noexcept { return sinFast<FusedProducts>(x); }
CRMATH_FMA_ENTRY Approximation cosFused(double x) noexcept { return cosFast<FusedProducts>(x); }
CRMATH_FMA_ENTRY SinCosApproximation sinCosFused(double x) noexcept {
    return sinCosFast<FusedProducts>(x);
}
CRMATH_FMA_ENTRY SinCosPairApproximation sinCosPairFused(double x0, double x1) noexcept {
    return sinCosPairFast<FusedProducts>(x0, x1);
}

constexpr FastPaths kFusedFastPaths = {expFused, logFused,    sinFused,
                                       cosFused, sinCosFused, sinCosPairFused};
#endif

}  // namespace

bool exactProductsSupported(ExactProducts kind) noexcept {
    if (kind == ExactProducts::kDekker) {
        return true;
    }
#ifdef CRMATH_FUSED_PRODUCTS
    // May run while static objects are made, before the compiler's own detection has run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

const FastPaths& fastPaths(ExactProducts kind) noexcept {
#ifdef CRMATH_FUSED_PRODUCTS
    if (kind == ExactProducts::kFused && exactProductsSupported(kind)) {
        return kFusedFastPaths;
    }
#endif
    return kDekkerFastPaths;
}

}  // namespace crmath::detail
