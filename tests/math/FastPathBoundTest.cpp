// The fast path's error bounds hold: |exact − (hi + lo)| <= err against GNU MPFR with 400
// bits, on random and hard arguments of its domain. Every build of it that the processor runs
// gives the same approximation, bit for bit, and so do sinCos for sin and cos, and sinCosPair
// in either lane beside another argument. The worst ratio is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "math/FastPath.h"
#include "tests/math/FastPathBuilds.h"
#include "tests/math/FunctionParam.h"
#include "tests/math/HardArguments.h"
#include "tests/math/MpfrReference.h"
#include "tests/math/RandomArguments.h"

namespace {

using crmath::detail::Approximation;
using crmath::detail::FastPaths;

Approximation fastApproximation(const FastPaths& paths, MathFunction f, double x) {
    switch (f) {
        case MathFunction::kSin:
            return paths.sin(x);
        case MathFunction::kCos:
            return paths.cos(x);
        case MathFunction::kExp:
            return paths.exp(x);
        case MathFunction::kLog:
            return paths.log(x);
    }
    return {};
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameApproximation(const Approximation& a, const Approximation& b) {
    return sameBits(a.hi, b.hi) && sameBits(a.lo, b.lo) && sameBits(a.err, b.err) &&
           a.exponent == b.exponent;
}

// sinCos's half for f, where f is sin or cos and x lies in sinCos's domain.
bool hasSinCosHalf(MathFunction f, double x) {
    const double ax = std::fabs(x);
    return (f == MathFunction::kSin || f == MathFunction::kCos) && ax >= 0x1p-26 && ax <= 0x1p19;
}

Approximation halfFor(MathFunction f, const crmath::detail::SinCosApproximation& both) {
    return f == MathFunction::kSin ? both.sin : both.cos;
}

class FastPathBound : public testing::TestWithParam<MathFunction> {};

TEST_P(FastPathBound, HoldsOnRandomAndHardArguments) {
    const MathFunction f = GetParam();
    const std::vector<double> arguments =
        argumentsInDomain(f, inFastDomain, 100000, 0xb0d0u + static_cast<unsigned>(f));
    double worstRatio = 0.0;
    double worstRelative = 0.0;
    const std::vector<FastPathBuild>& builds = supportedFastPathBuilds();
    double neighbour = 0.5;  // the previous argument of sinCos's domain
    for (const double x : arguments) {
        const Approximation a = fastApproximation(*builds[0].paths, f, x);
        for (const FastPathBuild& build : builds) {
            EXPECT_TRUE(sameApproximation(fastApproximation(*build.paths, f, x), a))
                << build.name << " " << functionName(f) << std::hexfloat << "(" << x << ")";
            if (hasSinCosHalf(f, x)) {
                EXPECT_TRUE(sameApproximation(halfFor(f, build.paths->sinCos(x)), a))
                    << build.name << " sinCos for " << functionName(f) << std::hexfloat << "(" << x
                    << ")";
                EXPECT_TRUE(
                    sameApproximation(halfFor(f, build.paths->sinCosPair(x, neighbour).first), a) &&
                    sameApproximation(halfFor(f, build.paths->sinCosPair(neighbour, x).second), a))
                    << build.name << " sinCosPair for " << functionName(f) << std::hexfloat << "("
                    << x << ") beside " << neighbour;
            }
        }
        if (hasSinCosHalf(f, x)) neighbour = x;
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
