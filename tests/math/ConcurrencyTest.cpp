// The functions may run on several host threads at once (one designer per plug-in instance):
// results do not depend on what other threads compute, and no accurate-path run is lost from
// the counters.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "math/PathCounters.h"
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

}  // namespace
