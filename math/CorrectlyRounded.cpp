// The four correctly rounded functions: special arguments, then the fast path, then, when its
// rounding test cannot decide, the accurate path; and the choice of the fast paths' build.
#include "math/CorrectlyRounded.h"

#include <atomic>
#include <cfloat>
#include <limits>

#include "math/AccuratePath.h"
#include "math/CorrectlyRoundedWith.h"
#include "math/DoubleDouble.h"
#include "math/FastPath.h"
#include "math/PathCounters.h"

// Double-double arithmetic needs every operation rounded once to double: no x87 extended
// registers (i686 builds need -msse2 -mfpmath=sse) and no contraction into fused multiply-adds.
static_assert(FLT_EVAL_METHOD == 0, "crmath needs double arithmetic without excess precision");

namespace crmath::detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double accurate(Function function, Rounded result) noexcept {
    countAccuratePath(function, result.decided);
    return result.value;
}

// Null until the first call; racing first calls store the same pointer to a constant.
std::atomic<const FastPaths*> chosen{nullptr};

// Out of line, so that the public functions keep only the load and the test.
[[gnu::noinline]] const FastPaths& choose() noexcept {
    const bool fused = exactProductsSupported(ExactProducts::kFused);
    const FastPaths& paths = fastPaths(fused ? ExactProducts::kFused : ExactProducts::kDekker);
    chosen.store(&paths, std::memory_order_relaxed);
    return paths;
}

// Inlined into the public functions (chosenFastPaths could be interposed, so it is not).
inline const FastPaths& chosenPaths() noexcept {
    const FastPaths* paths = chosen.load(std::memory_order_relaxed);
    return paths != nullptr ? *paths : choose();
}

// The functions with the given fast paths, inlined into both the public functions and the
// exported ones for the tests: the public ones cost the load of the choice and no other call.
[[gnu::always_inline]] inline double sinOf(const FastPaths& fast, double x) noexcept {
    const double ax = absolute(x);
    if (!(ax < kInfinity)) {
        return x - x;  // NaN for NaN and ±∞
    }
    if (ax < 0x1p-26) {
        return x;  // |sin x − x| < |x|^3/6 < 2^-54.5 |x|: less than half a last place
    }
    if (ax <= 0x1p19) {
        const Approximation a = fast.sin(x);
        if (roundsSafely(a)) {
            return a.hi;
        }
    }
    return accurate(Function::kSin, sinAccurate(x));
}

[[gnu::always_inline]] inline double cosOf(const FastPaths& fast, double x) noexcept {
    const double ax = absolute(x);
    if (!(ax < kInfinity)) {
        return x - x;
    }
    if (ax < 0x1p-27) {
        return 1.0;  // 1 − cos x < x²/2 < 2^-55, below half the gap under 1
    }
    if (ax <= 0x1p19) {
        const Approximation a = fast.cos(x);
        if (roundsSafely(a)) {
            return a.hi;
        }
    }
    return accurate(Function::kCos, cosAccurate(x));
}

// Where sinCos's fast path applies (NaN excluded).
inline bool inSinCosDomain(double x) noexcept {
    const double ax = absolute(x);
    return ax >= 0x1p-26 && ax <= 0x1p19;
}

inline void roundSinCos(const SinCosApproximation& a, double x, double& sine,
                        double& cosine) noexcept {
    sine = roundsSafely(a.sin) ? a.sin.hi : accurate(Function::kSin, sinAccurate(x));
    cosine = roundsSafely(a.cos) ? a.cos.hi : accurate(Function::kCos, cosAccurate(x));
}

[[gnu::always_inline]] inline void sinCosOf(const FastPaths& fast, double x, double& sine,
                                            double& cosine) noexcept {
    if (!inSinCosDomain(x)) {
        sine = sinOf(fast, x);
        cosine = cosOf(fast, x);
        return;
    }
    roundSinCos(fast.sinCos(x), x, sine, cosine);
}

[[gnu::always_inline]] inline void sinCosPairOf(const FastPaths& fast, const double x[2],
                                                double sine[2], double cosine[2]) noexcept {
    if (!inSinCosDomain(x[0]) || !inSinCosDomain(x[1])) {
        sinCosOf(fast, x[0], sine[0], cosine[0]);
        sinCosOf(fast, x[1], sine[1], cosine[1]);
        return;
    }
    const SinCosPairApproximation a = fast.sinCosPair(x[0], x[1]);
    roundSinCos(a.first, x[0], sine[0], cosine[0]);
    roundSinCos(a.second, x[1], sine[1], cosine[1]);
}

[[gnu::always_inline]] inline double expOf(const FastPaths& fast, double x) noexcept {
    if (x != x) {
        return x + x;
    }
    if (x > 709.79) {
        return kInfinity;  // e^x > 2^1024
    }
    if (x < -746.0) {
        return 0.0;  // e^x < 2^-1076, below half the smallest subnormal
    }
    if (absolute(x) < 0x1p-54) {
        return 1.0;  // e^x within (1 − 2^-54, 1 + 2^-53): rounds to 1
    }
    if (x >= -707.0) {  // the result is at least 2^-1021: a normal number
        const Approximation a = fast.exp(x);
        if (roundsSafely(a)) {
            return scaledResult(a);
        }
    }
    return accurate(Function::kExp, expAccurate(x));
}

[[gnu::always_inline]] inline double logOf(const FastPaths& fast, double x) noexcept {
    if (x != x) {
        return x + x;
    }
    if (x < 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == 0.0) {
        return -kInfinity;
    }
    if (x == kInfinity) {
        return x;
    }
    if (x == 1.0) {
        return 0.0;
    }
    const Approximation a = fast.log(x);
    if (roundsSafely(a)) {
        return a.hi;
    }
    return accurate(Function::kLog, logAccurate(x));
}

}  // namespace

const FastPaths& chosenFastPaths() noexcept { return chosenPaths(); }

double sinWith(const FastPaths& fast, double x) noexcept { return sinOf(fast, x); }

double cosWith(const FastPaths& fast, double x) noexcept { return cosOf(fast, x); }

void sinCosWith(const FastPaths& fast, double x, double& sine, double& cosine) noexcept {
    sinCosOf(fast, x, sine, cosine);
}

void sinCosPairWith(const FastPaths& fast, const double x[2], double sine[2],
                    double cosine[2]) noexcept {
    sinCosPairOf(fast, x, sine, cosine);
}

double expWith(const FastPaths& fast, double x) noexcept { return expOf(fast, x); }

double logWith(const FastPaths& fast, double x) noexcept { return logOf(fast, x); }

}  // namespace crmath::detail

namespace crmath {

double sin(double x) noexcept { return detail::sinOf(detail::chosenPaths(), x); }

double cos(double x) noexcept { return detail::cosOf(detail::chosenPaths(), x); }

void sincos(double x, double& sine, double& cosine) noexcept {
    detail::sinCosOf(detail::chosenPaths(), x, sine, cosine);
}

void sincosPair(const double x[2], double sine[2], double cosine[2]) noexcept {
    detail::sinCosPairOf(detail::chosenPaths(), x, sine, cosine);
}

double exp(double x) noexcept { return detail::expOf(detail::chosenPaths(), x); }

double log(double x) noexcept { return detail::logOf(detail::chosenPaths(), x); }

}  // namespace crmath
