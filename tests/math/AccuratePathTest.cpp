// The accurate path alone, though the functions seldom need it, rounds correctly and decides:
// on random and hard arguments of its domain, against GNU MPFR.
#include <gtest/gtest.h>

#include <random>

#include "math/AccuratePath.h"
#include "tests/math/FunctionParam.h"
#include "tests/math/HardArguments.h"
#include "tests/math/MpfrReference.h"
#include "tests/math/RandomArguments.h"

namespace {

using crmath::detail::Rounded;

Rounded accurateResult(MathFunction f, double x) {
    switch (f) {
        case MathFunction::kSin:
            return crmath::detail::sinAccurate(x);
        case MathFunction::kCos:
            return crmath::detail::cosAccurate(x);
        case MathFunction::kExp:
            return crmath::detail::expAccurate(x);
        case MathFunction::kLog:
            return crmath::detail::logAccurate(x);
    }
    return {};
}

class AccuratePath : public testing::TestWithParam<MathFunction> {};

TEST_P(AccuratePath, MatchesMpfrOnRandomAndHardArguments) {
    const MathFunction f = GetParam();
    std::vector<double> arguments;
    std::mt19937_64 generator(0xacc0u + static_cast<unsigned>(f));
    while (arguments.size() < 20000) {
        const double x = randomArgument(f, generator);
        if (inAccurateDomain(f, x)) {
            arguments.push_back(x);
        }
    }
    for (const MathCase& c : hardArguments()) {
        if (c.function == f && inAccurateDomain(f, c.x)) {
            arguments.push_back(c.x);
        }
    }
    for (const double x : arguments) {
        const Rounded r = accurateResult(f, x);
        const double expected = mpfrRounded(f, x);
        EXPECT_TRUE(r.decided && sameResult(r.value, expected))
            << functionName(f) << std::hexfloat << "(" << x << ") = " << r.value
            << (r.decided ? "" : " (undecided)") << ", MPFR " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(CorrectlyRounded, AccuratePath, testing::ValuesIn(kMathFunctions),
                         FunctionParamName());

}  // namespace
