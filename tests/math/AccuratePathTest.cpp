// The accurate path alone, though the functions seldom need it, rounds correctly and decides:
// on random and hard arguments of its domain, against GNU MPFR.
#include <gtest/gtest.h>

#include "math/AccuratePath.h"
#include "tests/math/FunctionParam.h"
#include "tests/math/HardArguments.h"
#include "tests/math/MpfrReference.h"
#include "tests/math/RandomArguments.h"

namespace {

using crmath::detail::Rounded;

// Calls the accurate routine of each function directly, so that its result is tested even for
// arguments a faster path would settle first. The parameterised test draws arguments from the
// routine's domain, evaluates each one and compares it with the MPFR value.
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
    // The seed is offset by the function's number, so each function draws its own repeatable
    // sequence.
    const std::vector<double> arguments =
        argumentsInDomain(f, inAccurateDomain, 20000, 0xacc0u + static_cast<unsigned>(f));
    for (const double x : arguments) {
        const Rounded r = accurateResult(f, x);
        const double expected = mpfrRounded(f, x);
        // A correct value alone is not enough: the routine must also report that its rounding is
        // decided. Hexfloat output shows the exact bits of a failing argument.
        EXPECT_TRUE(r.decided && sameResult(r.value, expected))
            << functionName(f) << std::hexfloat << "(" << x << ") = " << r.value
            << (r.decided ? "" : " (undecided)") << ", MPFR " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(CorrectlyRounded, AccuratePath, testing::ValuesIn(kMathFunctions),
                         FunctionParamName());

}  // namespace
