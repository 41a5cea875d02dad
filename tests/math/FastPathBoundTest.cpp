// The fast path's error bounds hold: |exact − (hi + lo)| <= err against GNU MPFR with 400
// bits, on random and hard arguments of its domain. The worst ratio is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "math/FastPath.h"
#include "tests/math/FunctionParam.h"
#include "tests/math/HardArguments.h"
#include "tests/math/MpfrReference.h"
#include "tests/math/RandomArguments.h"

namespace {

using crmath::detail::Approximation;

Approximation fastApproximation(MathFunction f, double x) {
    switch (f) {
        case MathFunction::kSin:
            return crmath::detail::sinFast(x);
        case MathFunction::kCos:
            return crmath::detail::cosFast(x);
        case MathFunction::kExp:
            return crmath::detail::expFast(x);
        case MathFunction::kLog:
            return crmath::detail::logFast(x);
    }
    return {};
}

class FastPathBound : public testing::TestWithParam<MathFunction> {};

TEST_P(FastPathBound, HoldsOnRandomAndHardArguments) {
    const MathFunction f = GetParam();
    const std::vector<double> arguments =
        argumentsInDomain(f, inFastDomain, 100000, 0xb0d0u + static_cast<unsigned>(f));
    double worstRatio = 0.0;
    double worstRelative = 0.0;
    for (const double x : arguments) {
        const Approximation a = fastApproximation(f, x);
        const MpfrDistance d = mpfrDistance(f, x, a.hi, a.lo, a.exponent);
        EXPECT_LE(d.distance, a.err) << functionName(f) << std::hexfloat << "(" << x << ")";
        worstRatio = std::fmax(worstRatio, d.distance / a.err);
        worstRelative = std::fmax(worstRelative, d.distance / d.magnitude);
    }
    std::printf("%s fast path: %zu arguments, worst error %.3f of the bound, 2^%.2f relative\n",
                functionName(f), arguments.size(), worstRatio, std::log2(worstRelative));
}

INSTANTIATE_TEST_SUITE_P(CorrectlyRounded, FastPathBound, testing::ValuesIn(kMathFunctions),
                         FunctionParamName());

}  // namespace
