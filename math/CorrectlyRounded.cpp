// The four correctly rounded functions: special arguments, then the fast path, then, when its
// rounding test cannot decide, the accurate path.
#include "math/CorrectlyRounded.h"

#include <cfloat>
#include <limits>

#include "math/AccuratePath.h"
#include "math/DoubleDouble.h"
#include "math/FastPath.h"
#include "math/PathCounters.h"

// Double-double arithmetic needs every operation rounded once to double: no x87 extended
// registers (i686 builds need -msse2 -mfpmath=sse) and no contraction into fused multiply-adds.
static_assert(FLT_EVAL_METHOD == 0, "crmath needs double arithmetic without excess precision");

namespace crmath {
namespace {

using detail::Approximation;
using detail::Function;
using detail::Rounded;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double accurate(Function function, Rounded result) noexcept {
    detail::countAccuratePath(function, result.decided);
    return result.value;
}

}  // namespace

double sin(double x) noexcept {
    const double ax = detail::absolute(x);
    if (!(ax < kInfinity)) {
        return x - x;  // NaN for NaN and ±∞
    }
    if (ax < 0x1p-26) {
        return x;  // |sin x − x| < |x|^3/6 < 2^-54.5 |x|: less than half a last place
    }
    if (ax <= 0x1p19) {
        const Approximation a = detail::sinFast(x);
        if (detail::roundsSafely(a)) {
            return a.hi;
        }
    }
    return accurate(Function::kSin, detail::sinAccurate(x));
}

double cos(double x) noexcept {
    const double ax = detail::absolute(x);
    if (!(ax < kInfinity)) {
        return x - x;
    }
    if (ax < 0x1p-27) {
        return 1.0;  // 1 − cos x < x²/2 < 2^-55, below half the gap under 1
    }
    if (ax <= 0x1p19) {
        const Approximation a = detail::cosFast(x);
        if (detail::roundsSafely(a)) {
            return a.hi;
        }
    }
    return accurate(Function::kCos, detail::cosAccurate(x));
}

void sincos(double x, double& sine, double& cosine) noexcept {
    const double ax = detail::absolute(x);
    if (!(ax >= 0x1p-26 && ax <= 0x1p19)) {  // NaN included
        sine = sin(x);
        cosine = cos(x);
        return;
    }
    const detail::SinCosApproximation a = detail::sinCosFast(x);
    sine =
        detail::roundsSafely(a.sin) ? a.sin.hi : accurate(Function::kSin, detail::sinAccurate(x));
    cosine =
        detail::roundsSafely(a.cos) ? a.cos.hi : accurate(Function::kCos, detail::cosAccurate(x));
}

double exp(double x) noexcept {
    if (x != x) {
        return x + x;
    }
    if (x > 709.79) {
        return kInfinity;  // e^x > 2^1024
    }
    if (x < -746.0) {
        return 0.0;  // e^x < 2^-1076, below half the smallest subnormal
    }
    if (detail::absolute(x) < 0x1p-54) {
        return 1.0;  // e^x within (1 − 2^-54, 1 + 2^-53): rounds to 1
    }
    if (x >= -707.0) {  // the result is at least 2^-1021: a normal number
        const Approximation a = detail::expFast(x);
        if (detail::roundsSafely(a)) {
            return detail::scaledResult(a);
        }
    }
    return accurate(Function::kExp, detail::expAccurate(x));
}

double log(double x) noexcept {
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
    const Approximation a = detail::logFast(x);
    if (detail::roundsSafely(a)) {
        return a.hi;
    }
    return accurate(Function::kLog, detail::logAccurate(x));
}

}  // namespace crmath
