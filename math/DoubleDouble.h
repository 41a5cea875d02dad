// Error-free transformations and double-double arithmetic built from IEEE double
// + − ×, for the fast paths of the elementary functions; their exact products come from a
// policy (Dekker's splitting here, a fused multiply-add where the processor has one).
#pragma once

#include <cstdint>
#include <cstring>

namespace crmath::detail {

// An unevaluated sum hi + lo; normalised when hi = RN(hi + lo).
struct DoubleDouble {
    double hi;
    double lo;
};

inline std::uint64_t toBits(double x) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double fromBits(std::uint64_t bits) noexcept {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

inline double absolute(double x) noexcept {
    return fromBits(toBits(x) & ~(std::uint64_t{1} << 63));
}

// a + b exactly, provided a == 0 or |a| >= |b| (Dekker).
inline DoubleDouble fastTwoSum(double a, double b) noexcept {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a + b exactly, any order of magnitude (Knuth).
inline DoubleDouble twoSum(double a, double b) noexcept {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with hi and lo of at most 26 significant bits each (Veltkamp); |a| < 2^995.
constexpr DoubleDouble split(double a) noexcept {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a × b exactly (Dekker) from as = split(a) and bs = split(b), barring overflow and underflow;
// a table or constant operand can bring its halves computed once, at compile time.
inline DoubleDouble twoProdOfSplits(double a, DoubleDouble as, double b, DoubleDouble bs) noexcept {
    const double p = a * b;
    const double err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, err};
}

inline DoubleDouble twoProd(double a, double b) noexcept {
    return twoProdOfSplits(a, split(a), b, split(b));
}

// The exact products of the operations below, by Dekker's method: any processor. A policy
// gives twoProd(a, b) and twoProdWithSplit(a, split(a), b), both exactly a × b as hi + lo with
// hi = RN(a × b); so every policy that is exact gives the same bits.
struct DekkerProducts {
    static DoubleDouble twoProd(double a, double b) noexcept { return detail::twoProd(a, b); }
    static DoubleDouble twoProdWithSplit(double a, DoubleDouble as, double b) noexcept {
        return twoProdOfSplits(a, as, b, split(b));
    }
};

// Relative errors below, with u = 2^-53, for normalised inputs (Joldes, Muller and Popescu,
// "Tight and rigorous error bounds for basic building blocks of double-word arithmetic", 2017):
// add() ≤ 3u² + 13u³, addDouble() ≤ 2u², mul() ≤ 7u², mulDouble() ≤ 3u²; the analyses in
// FastPath.cpp budget 2^-102 for any of them.
inline DoubleDouble add(DoubleDouble a, DoubleDouble b) noexcept {
    DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

inline DoubleDouble addDouble(DoubleDouble a, double b) noexcept {
    const DoubleDouble s = twoSum(a.hi, b);
    return fastTwoSum(s.hi, s.lo + a.lo);
}

template <class Products>
inline DoubleDouble mul(DoubleDouble a, DoubleDouble b) noexcept {
    const DoubleDouble p = Products::twoProd(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// mul(a, b) with aSplit = split(a.hi) given: the same operations, the same bits.
template <class Products>
inline DoubleDouble mulSplit(DoubleDouble a, DoubleDouble aSplit, DoubleDouble b) noexcept {
    const DoubleDouble p = Products::twoProdWithSplit(a.hi, aSplit, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

template <class Products>
inline DoubleDouble mulDouble(DoubleDouble a, double b) noexcept {
    const DoubleDouble p = Products::twoProd(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

constexpr DoubleDouble negate(DoubleDouble a) noexcept { return {-a.hi, -a.lo}; }

// Multiplication by a power of two is exact.
inline DoubleDouble scale(DoubleDouble a, double powerOfTwo) noexcept {
    return {a.hi * powerOfTwo, a.lo * powerOfTwo};
}

}  // namespace crmath::detail
