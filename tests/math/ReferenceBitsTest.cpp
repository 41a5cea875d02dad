// The same arguments give the same bits on every build: crmath's results, with each build of
// its fast paths that the processor runs, equal a table of correctly rounded results that GNU
// MPFR produced once (ReferenceBits.inc). Needs no MPFR, so that every platform's build runs
// it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "math/CorrectlyRoundedWith.h"
#include "tests/math/FastPathBuilds.h"
#include "tests/math/HardArguments.h"

namespace {

struct ReferenceBits {
    MathFunction function;
    std::uint64_t argument;
    std::uint64_t result;
};

constexpr ReferenceBits kReferenceBits[] = {
#include "tests/math/ReferenceBits.inc"
};

double fromBits(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(CrossBuild, ResultsHaveTheReferenceBits) {
    int mismatches = 0;
    for (const ReferenceBits& r : kReferenceBits) {
        const double x = fromBits(r.argument);
        const double actual = evaluate(r.function, x);
        if (!sameResult(actual, fromBits(r.result))) {
            ++mismatches;
            ADD_FAILURE() << functionName(r.function) << std::hexfloat << "(" << x
                          << ") = " << actual << ", reference " << fromBits(r.result);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << sizeof kReferenceBits / sizeof kReferenceBits[0];
}

TEST(CrossBuild, EveryFastPathBuildHasTheReferenceBits) {
    for (const FastPathBuild& build : supportedFastPathBuilds()) {
        std::printf("fast path with %s products\n", build.name);
        int mismatches = 0;
        for (const ReferenceBits& r : kReferenceBits) {
            const double x = fromBits(r.argument);
            const double actual = evaluateWith(build, r.function, x);
            if (!sameResult(actual, fromBits(r.result)) && ++mismatches <= 10) {
                ADD_FAILURE() << build.name << " " << functionName(r.function) << std::hexfloat
                              << "(" << x << ") = " << actual << ", reference "
                              << fromBits(r.result);
            }
        }
        EXPECT_EQ(mismatches, 0) << build.name;
    }
}

// The public functions take the fused build wherever the processor has FMA.
TEST(CrossBuild, PublicFunctionsUseTheFastestBuild) {
    const std::vector<FastPathBuild>& builds = supportedFastPathBuilds();
    EXPECT_EQ(&crmath::detail::chosenFastPaths(), builds.back().paths)
        << "expected the " << builds.back().name << " build";
}

}  // namespace
