// Every result of crmath's four functions equals GNU MPFR's correctly rounded value, on a
// million random arguments per function and on the special and hard arguments, with each build
// of the fast paths that the processor runs; the counts of the accurate path's runs (of the
// public functions) are printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "math/CorrectlyRounded.h"
#include "math/CorrectlyRoundedWith.h"
#include "math/PathCounters.h"
#include "tests/math/FastPathBuilds.h"
#include "tests/math/FunctionParam.h"
#include "tests/math/HardArguments.h"
#include "tests/math/MpfrReference.h"
#include "tests/math/RandomArguments.h"

namespace {

using crmath::detail::Function;

Function counterOf(MathFunction f) { return static_cast<Function>(static_cast<int>(f)); }

constexpr long kRandomCount = 1000000;

// The builds whose result for x differs from expected, by name, or empty.
std::string buildsThatDiffer(MathFunction f, double x, double expected) {
    std::string names;
    for (const FastPathBuild& build : supportedFastPathBuilds()) {
        if (!sameResult(evaluateWith(build, f, x), expected)) {
            names += std::string(" ") + build.name;
        }
    }
    return names;
}

class RandomArguments : public testing::TestWithParam<MathFunction> {};

// Counts the accurate path's runs separately for arguments inside the fast path's domain (its
// rounding test failed) and outside it (e.g. sin beyond 2^19, exp with subnormal results).
TEST_P(RandomArguments, MatchMpfr) {
    const MathFunction f = GetParam();
    const long count = kRandomCount;
    const crmath::detail::PathCounts before = crmath::detail::pathCounts(counterOf(f));
    std::mt19937_64 generator(0x5eed0000u + static_cast<unsigned>(f));
    long mismatches = 0;
    long buildMismatches = 0;
    long inDomain = 0;
    long inDomainAccurate = 0;
    for (long i = 0; i < count; ++i) {
        const double x = randomArgument(f, generator);
        const double expected = mpfrRounded(f, x);
        const std::uint32_t runs = crmath::detail::pathCounts(counterOf(f)).accurate;
        const double actual = evaluate(f, x);
        if (inFastDomain(f, x)) {
            ++inDomain;
            inDomainAccurate += crmath::detail::pathCounts(counterOf(f)).accurate - runs;
        }
        if (!sameResult(actual, expected) && ++mismatches <= 10) {
            ADD_FAILURE() << functionName(f) << std::hexfloat << "(" << x << ") = " << actual
                          << ", MPFR " << expected;
        }
        const std::string differ = buildsThatDiffer(f, x, expected);
        if (!differ.empty() && ++buildMismatches <= 10) {
            ADD_FAILURE() << functionName(f) << std::hexfloat << "(" << x << ") differs from MPFR "
                          << expected << " with:" << differ;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(buildMismatches, 0);
    const crmath::detail::PathCounts after = crmath::detail::pathCounts(counterOf(f));
    EXPECT_EQ(after.undecided, before.undecided);
    std::printf(
        "%s, random: %ld arguments; of the %ld in the fast path's domain %ld needed the accurate "
        "path; %ld others took it directly; undecided %u times\n",
        functionName(f), count, inDomain, inDomainAccurate,
        static_cast<long>(after.accurate - before.accurate) - inDomainAccurate,
        after.undecided - before.undecided);
}

INSTANTIATE_TEST_SUITE_P(CorrectlyRounded, RandomArguments, testing::ValuesIn(kMathFunctions),
                         FunctionParamName());

TEST(CorrectlyRounded, HardArgumentsMatchMpfr) {
    crmath::detail::PathCounts before[4];
    for (const MathFunction f : kMathFunctions) {
        before[static_cast<int>(f)] = crmath::detail::pathCounts(counterOf(f));
    }
    long count[4] = {};
    for (const MathCase& c : hardArguments()) {
        ++count[static_cast<int>(c.function)];
        const double expected = mpfrRounded(c.function, c.x);
        EXPECT_TRUE(sameResult(evaluate(c.function, c.x), expected))
            << functionName(c.function) << std::hexfloat << "(" << c.x
            << ") = " << evaluate(c.function, c.x) << ", MPFR " << expected;
        EXPECT_EQ(buildsThatDiffer(c.function, c.x, expected), "")
            << functionName(c.function) << std::hexfloat << "(" << c.x << "), MPFR " << expected;
    }
    for (const MathFunction f : kMathFunctions) {
        const int i = static_cast<int>(f);
        const crmath::detail::PathCounts after = crmath::detail::pathCounts(counterOf(f));
        EXPECT_EQ(after.undecided, before[i].undecided);
        std::printf("%s, hard: %ld arguments, accurate path %u times, undecided %u times\n",
                    functionName(f), count[i], after.accurate - before[i].accurate,
                    after.undecided - before[i].undecided);
    }
}

// sincos gives both results at once; each must be MPFR's, on the random arguments of sin
// and of cos and on the hard arguments of both, from the public function and from each build;
// and so must sincosPair, in either lane, beside the argument that came before it.
TEST(CorrectlyRounded, SinCosMatchesMpfr) {
    std::vector<double> arguments;
    for (const MathFunction f : {MathFunction::kSin, MathFunction::kCos}) {
        std::mt19937_64 generator(0x5c000000u + static_cast<unsigned>(f));
        for (long i = 0; i < kRandomCount / 4; ++i)
            arguments.push_back(randomArgument(f, generator));
    }
    for (const MathCase& c : hardArguments()) {
        if (c.function == MathFunction::kSin || c.function == MathFunction::kCos) {
            arguments.push_back(c.x);
        }
    }
    const std::vector<FastPathBuild>& builds = supportedFastPathBuilds();
    long mismatches = 0;
    double before = 0.5;
    for (const double x : arguments) {
        const double expectedSine = mpfrRounded(MathFunction::kSin, x);
        const double expectedCosine = mpfrRounded(MathFunction::kCos, x);
        const auto check = [&](const std::string& by, double sine, double cosine) {
            if ((!sameResult(sine, expectedSine) || !sameResult(cosine, expectedCosine)) &&
                ++mismatches <= 10) {
                ADD_FAILURE() << by << std::hexfloat << " sincos(" << x << ") = " << sine << ", "
                              << cosine << "; MPFR " << expectedSine << ", " << expectedCosine;
            }
        };
        double sine = 0.0;
        double cosine = 0.0;
        crmath::sincos(x, sine, cosine);
        check("public", sine, cosine);
        const double forward[2] = {x, before};
        const double backward[2] = {before, x};
        double sines[2] = {0.0, 0.0};
        double cosines[2] = {0.0, 0.0};
        crmath::sincosPair(forward, sines, cosines);
        check("public pair, first", sines[0], cosines[0]);
        crmath::sincosPair(backward, sines, cosines);
        check("public pair, second", sines[1], cosines[1]);
        for (const FastPathBuild& build : builds) {
            crmath::detail::sinCosWith(*build.paths, x, sine, cosine);
            check(build.name, sine, cosine);
            crmath::detail::sinCosPairWith(*build.paths, backward, sines, cosines);
            check(std::string(build.name) + " pair", sines[1], cosines[1]);
        }
        before = x;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(arguments.size(), 500000u);
}

}  // namespace
