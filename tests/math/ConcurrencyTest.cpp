// The functions may run on several host threads at once (one designer per plug-in instance):
// results do not depend on what other threads compute, no accurate-path run is lost from the
// counters, and first calls from two threads at once agree on the fast paths' build.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "math/CorrectlyRounded.h"
#include "math/CorrectlyRoundedWith.h"
#include "math/PathCounters.h"
#include "tests/math/FastPathBuilds.h"
#include "tests/math/HardArguments.h"

namespace {

std::vector<double> evaluateAll(const std::vector<MathCase>& cases) {
    std::vector<double> results;
    results.reserve(cases.size());
    for (const MathCase& c : cases) {
        results.push_back(evaluate(c.function, c.x));
    }
    return results;
}

std::uint32_t accurateRuns() {
    std::uint32_t runs = 0;
    for (const MathFunction f : kMathFunctions) {
        runs += crmath::detail::pathCounts(static_cast<crmath::detail::Function>(f)).accurate;
    }
    return runs;
}

TEST(CorrectlyRoundedThreads, TwoThreadsGetTheSingleThreadResults) {
    const std::vector<MathCase> cases = referenceArguments();
    const std::uint32_t before = accurateRuns();
    const std::vector<double> alone = evaluateAll(cases);
    const std::uint32_t runsAlone = accurateRuns() - before;

    std::vector<double> first;
    std::vector<double> second;
    std::thread other([&] { first = evaluateAll(cases); });
    second = evaluateAll(cases);
    other.join();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(sameResult(first[i], alone[i]) && sameResult(second[i], alone[i]))
            << functionName(cases[i].function) << std::hexfloat << "(" << cases[i].x << ")";
    }
    EXPECT_GT(runsAlone, 0u);  // the reference arguments include hard ones
    EXPECT_EQ(accurateRuns() - before, 3 * runsAlone);
}

// ctest runs each test in a process of its own: here both threads make the first calls of
// the process, and so choose the build at the same time.
TEST(CorrectlyRoundedThreads, FirstCallsFromTwoThreadsChooseTheSameBuild) {
    std::atomic<bool> go{false};
    const crmath::detail::FastPaths* chosen[2] = {};
    double results[2] = {};
    const auto firstCall = [&](int i) {
        while (!go.load()) {
        }
        results[i] = crmath::sin(0.75);
        chosen[i] = &crmath::detail::chosenFastPaths();
    };
    std::thread other(firstCall, 1);
    go.store(true);
    firstCall(0);
    other.join();

    EXPECT_EQ(chosen[0], supportedFastPathBuilds().back().paths);
    EXPECT_EQ(chosen[1], chosen[0]);
    EXPECT_TRUE(sameResult(results[0], results[1]));
    EXPECT_TRUE(sameResult(results[0],
                           evaluateWith(supportedFastPathBuilds()[0], MathFunction::kSin, 0.75)));
}

}  // namespace
