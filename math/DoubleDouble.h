// Error-free transformations and double-double arithmetic built from IEEE double
// + − ×, for the fast paths of the elementary functions; their exact products come from a
// policy (Dekker's splitting here, a fused multiply-add where the processor has one).
#pragma once

#include <cstdint>
#include <cstring>

namespace crmath::detail {

// An unevaluated sum hi + lo; normalised when hi = RN(hi + lo). T is double, or Double2
// where two arguments go through the same operations side by side, each lane rounded as a
// double: the same bits per lane, for about the latency of one.
template <class T>
struct DoubleWord {
    T hi;
    T lo;
};
using DoubleDouble = DoubleWord<double>;

#if defined(__GNUC__)
#define CRMATH_HAS_DOUBLE2 1
using Double2 = double __attribute__((vector_size(16)));
using Bits2 = std::uint64_t __attribute__((vector_size(16)));
#endif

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

#ifdef CRMATH_HAS_DOUBLE2
inline Double2 absolute(Double2 x) noexcept {
    constexpr std::uint64_t kMagnitude = ~(std::uint64_t{1} << 63);
    return reinterpret_cast<Double2>(reinterpret_cast<Bits2>(x) & kMagnitude);
}
#endif

// The double c in every lane of T.
template <class T>
constexpr T splat(double c) noexcept {
    return T{} + c;
}

// a + b exactly, provided a == 0 or |a| >= |b| (Dekker).
template <class T>
inline DoubleWord<T> fastTwoSum(T a, T b) noexcept {
    const T s = a + b;
    return {s, b - (s - a)};
}

// a + b exactly, any order of magnitude (Knuth).
template <class T>
inline DoubleWord<T> twoSum(T a, T b) noexcept {
    const T s = a + b;
    const T bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with hi and lo of at most 26 significant bits each (Veltkamp); |a| < 2^995.
template <class T>
constexpr DoubleWord<T> split(T a) noexcept {
    const T c = 134217729.0 * a;  // 2^27 + 1
    const T hi = c - (c - a);
    return {hi, a - hi};
}

// a × b exactly (Dekker) from as = split(a) and bs = split(b), barring overflow and underflow;
// a table or constant operand can bring its halves computed once, at compile time.
template <class T>
inline DoubleWord<T> twoProdOfSplits(T a, DoubleWord<T> as, T b, DoubleWord<T> bs) noexcept {
    const T p = a * b;
    const T err = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, err};
}

template <class T>
inline DoubleWord<T> twoProd(T a, T b) noexcept {
    return twoProdOfSplits(a, split(a), b, split(b));
}

// The exact products of the operations below, by Dekker's method: any processor. A policy
// gives twoProd(a, b) and twoProdWithSplit(a, split(a), b), both exactly a × b as hi + lo with
// hi = RN(a × b); so every policy that is exact gives the same bits.
struct DekkerProducts {
    template <class T>
    static DoubleWord<T> twoProd(T a, T b) noexcept {
        return detail::twoProd(a, b);
    }
    template <class T>
    static DoubleWord<T> twoProdWithSplit(T a, DoubleWord<T> as, T b) noexcept {
        return twoProdOfSplits(a, as, b, split(b));
    }
};

// Relative errors below, with u = 2^-53, for normalised inputs (Joldes, Muller and Popescu,
// "Tight and rigorous error bounds for basic building blocks of double-word arithmetic", 2017):
// add() ≤ 3u² + 13u³, addDouble() ≤ 2u², mul() ≤ 7u², mulDouble() ≤ 3u²; the analyses in
// FastPath.cpp budget 2^-102 for any of them.
template <class T>
inline DoubleWord<T> add(DoubleWord<T> a, DoubleWord<T> b) noexcept {
    DoubleWord<T> s = twoSum(a.hi, b.hi);
    const DoubleWord<T> t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

template <class T>
inline DoubleWord<T> addDouble(DoubleWord<T> a, T b) noexcept {
    const DoubleWord<T> s = twoSum(a.hi, b);
    return fastTwoSum(s.hi, s.lo + a.lo);
}

template <class Products, class T>
inline DoubleWord<T> mul(DoubleWord<T> a, DoubleWord<T> b) noexcept {
    const DoubleWord<T> p = Products::twoProd(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// mul(a, b) with aSplit = split(a.hi) given: the same operations, the same bits.
template <class Products, class T>
inline DoubleWord<T> mulSplit(DoubleWord<T> a, DoubleWord<T> aSplit, DoubleWord<T> b) noexcept {
    const DoubleWord<T> p = Products::twoProdWithSplit(a.hi, aSplit, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

template <class Products, class T>
inline DoubleWord<T> mulDouble(DoubleWord<T> a, T b) noexcept {
    const DoubleWord<T> p = Products::twoProd(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

template <class T>
constexpr DoubleWord<T> negate(DoubleWord<T> a) noexcept {
    return {-a.hi, -a.lo};
}

// Multiplication by a power of two is exact.
template <class T>
inline DoubleWord<T> scale(DoubleWord<T> a, double powerOfTwo) noexcept {
    return {a.hi * powerOfTwo, a.lo * powerOfTwo};
}

}  // namespace crmath::detail
