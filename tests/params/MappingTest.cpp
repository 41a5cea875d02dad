// The three mappings: the cut-off's exponential range that follows the sample
// rate, the slope's step table, and the linear default.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "params/CountedRef.h"
#include "params/LinearMapping.h"
#include "params/LogFrequencyMapping.h"
#include "params/StepMapping.h"

namespace {

// The quiet NaN and the infinity are inputs as well as limits: the cases feed them to the mappings
// to pin what happens outside the ordinary numbers.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The ninth is rounded in single precision first and then widened, which leaves it slightly above
// 1/9. Multiples therefore overshoot: 9 * kStep is about 1.0000000075, not 1. The step tests
// compare such multiples with EXPECT_EQ, so a ninth calculated in double would fail them.
constexpr double kStep = static_cast<double>(1.0f / 9.0f);

class LogFrequencyMappingTest : public ::testing::Test {
protected:
    // Adopts the creator's reference. Google Test builds a new fixture for each test, so a sample
    // rate set in one test does not carry over to the next.
    CountedRef<LogFrequencyMapping> mapping{new LogFrequencyMapping()};
};

}  // namespace

TEST_F(LogFrequencyMappingTest, StartsAt20To22000Hz) {
    EXPECT_EQ(mapping->getRange().getMin(), 20.0);
    EXPECT_EQ(mapping->getRange().getMax(), 22000.0);
}

TEST_F(LogFrequencyMappingTest, ToPlainAt44100) {
    struct Case {
        double normalized;
        double hz;
        double tolerance;
    };
    // The curve is exponential, so the middle gives the geometric mean of the ends: sqrt(20 *
    // 22000) = 663.32. A tolerance of 0.0 demands the exact end of the range, which inputs beyond
    // 0..1 must return; 1.0 itself is allowed the rounding of the exponential.
    const Case cases[] = {
        {0.0, 20.0, 0.0},    {0.5, 663.32, 0.005}, {1.0, 22000.0, 1e-9},
        {-0.5, 20.0, 0.0},  // outside 0..1: the range's ends
        {1.5, 22000.0, 0.0}, {-kInf, 20.0, 0.0},   {kInf, 22000.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(mapping->toPlain(c.normalized), c.hz, c.tolerance) << c.normalized;
    }
}

TEST_F(LogFrequencyMappingTest, ToNormalizedAt44100) {
    struct Case {
        double hz;
        double normalized;
        double tolerance;
    };
    // Inside the range the result is ln(hz / 20) / ln(22000 / 20); for 1000 Hz that is 3.912 /
    // 7.003 = 0.55862. Zero and negative frequencies have no usable logarithm, so they must be
    // caught before it is taken and read as exactly 0.
    const Case cases[] = {
        {4000.0, 0.75657, 5e-6}, {100.0, 0.22982, 5e-6},  {8000.0, 0.85555, 5e-6},
        {800.0, 0.52675, 5e-6},  {1000.0, 0.55862, 5e-6}, {20.0, 0.0, 0.0},
        {10.0, 0.0, 0.0},  // every frequency up to 20 Hz reads as 0
        {0.0, 0.0, 0.0},         {-100.0, 0.0, 0.0},      {-kInf, 0.0, 0.0},
        {22000.0, 1.0, 1e-15},   {30000.0, 1.0, 0.0},     {kInf, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(mapping->toNormalized(c.hz), c.normalized, c.tolerance) << c.hz;
    }
}

TEST_F(LogFrequencyMappingTest, RoundTripKeepsTheFrequency) {
    for (const double hz : {20.5, 100.0, 663.0, 4000.0, 8000.0, 21999.0}) {
        // The tolerance is relative, a 1e-12 part of the frequency, because rounding errors grow
        // with the value. The inputs lie strictly inside the range; anything outside would come
        // back as one of its ends.
        EXPECT_NEAR(mapping->toPlain(mapping->toNormalized(hz)), hz, hz * 1e-12) << hz;
    }
}

TEST_F(LogFrequencyMappingTest, NaNPassesThrough) {
    // A NaN compares unequal even to itself, so the result can only be checked with isnan.
    // Limiting to the range must not turn it into an end value either.
    EXPECT_TRUE(std::isnan(mapping->toPlain(kNaN)));
    EXPECT_TRUE(std::isnan(mapping->toNormalized(kNaN)));
}

TEST_F(LogFrequencyMappingTest, SampleRateMovesTheMaximumAndItsConstants) {
    // The expected maxima in this test fit the largest multiple of 500 strictly below half the
    // rate: half of 48000 is 24000, which gives 23500, and half of 1002 is 501, which gives 500.
    mapping->setSampleRate(48000.0f);
    EXPECT_EQ(mapping->getRange().getMin(), 20.0);
    EXPECT_EQ(mapping->getRange().getMax(), 23500.0);
    EXPECT_NEAR(mapping->getRange().getLogRatio(), std::log(23500.0 / 20.0), 1e-14);
    // Shows that the logarithm's ratio moved along with the maximum: ln(1100) / ln(1175) =
    // 0.99067. With the ratio of the old range, 22000 Hz would still read as 1.
    EXPECT_NEAR(mapping->toNormalized(22000.0), 0.99067, 5e-6);
    EXPECT_NEAR(mapping->toPlain(1.0), 23500.0, 1e-9);
    EXPECT_EQ(mapping->toPlain(2.0), 23500.0);

    mapping->setSampleRate(32000.0f);
    EXPECT_EQ(mapping->getRange().getMax(), 15500.0);
    EXPECT_EQ(mapping->toNormalized(20000.0), 1.0);

    mapping->setSampleRate(1002.0f);  // the lowest rate it follows
    EXPECT_EQ(mapping->getRange().getMax(), 500.0);
    EXPECT_GT(mapping->getRange().getLogRatio(), 0.0);
}

TEST_F(LogFrequencyMappingTest, UnsupportedRatesLeaveTheRangeAlone) {
    // Starts from a rate other than the initial one, so that a refused rate which reset the range
    // to 22000 Hz would be noticed, not just one that altered it.
    mapping->setSampleRate(96000.0f);
    const double logRatio = mapping->getRange().getLogRatio();
    for (const float rate :
         {0.0f, -44100.0f, 1001.0f, 2e7f, std::numeric_limits<float>::quiet_NaN(),
          std::numeric_limits<float>::infinity()}) {
        mapping->setSampleRate(rate);
        EXPECT_EQ(mapping->getRange().getMax(), 47500.0) << rate;
        EXPECT_EQ(mapping->getRange().getLogRatio(), logRatio) << rate;
    }
}

TEST(StepMapping, ToPlainPicksTheNearestStep) {
    struct Case {
        double normalized;
        double order;
    };
    // Ten steps lie a ninth apart, so the first boundary is 1/18 = 0.0556: 0.05 stays at order 1
    // and 0.06 reaches 2. The value 0.5 is exactly the boundary 9/18 between orders 6 and 8 and
    // goes to the higher one. 9 * kStep is slightly above 1 and must still give the last order.
    const Case cases[] =
        {
            {0.0, 1},       {0.05, 1},       {0.06, 2}, {0.5, 8},   {0.95, 32},
            {1.0, 32},      {-0.5, 1},       {1.5, 32}, {-kInf, 1}, {kInf, 32},
            {3 * kStep, 4}, {9 * kStep, 32}, {kNaN, 1},  // a NaN must not become an index
        };
    const CountedRef<StepMapping> mapping(new StepMapping());
    for (const Case& c : cases) {
        EXPECT_EQ(mapping->toPlain(c.normalized), c.order) << c.normalized;
    }
}

TEST(StepMapping, BoundariesLieAtOddMultiplesOfOneEighteenth) {
    const CountedRef<StepMapping> mapping(new StepMapping());
    // Stops one step early because each pass also reads kOrders[k + 1]. For k = 1 the boundary is
    // 3/18 = 0.1667, with order 2 just below it and order 3 just above.
    for (int k = 0; k + 1 < StepMapping::kNumSteps; ++k) {
        const double boundary = (2.0 * k + 1.0) / 18.0;
        EXPECT_EQ(mapping->toPlain(boundary - 1e-9), StepMapping::kOrders[k]) << k;
        EXPECT_EQ(mapping->toPlain(boundary + 1e-9), StepMapping::kOrders[k + 1]) << k;
    }
}

TEST(StepMapping, ToNormalizedTakesTheStepAtOrAboveTheValue) {
    struct Case {
        double order;
        double normalized;
    };
    // An order between two entries takes the next higher one: 5 becomes 6, which has index 4,
    // hence 4 * kStep. The top has two results: 31 is raised to index 9 and gives 9 * kStep,
    // slightly above 1, while 32 and anything larger give exactly 1.0.
    const Case cases[] = {
        {1, 0.0},     {2, kStep},      {4, 3 * kStep},  {5, 4 * kStep},  // between: higher
        {1.5, kStep}, {24, 8 * kStep}, {31, 9 * kStep}, {32, 1.0},      {100, 1.0}, {0.5, 0.0},
        {-5, 0.0},    {kInf, 1.0},     {-kInf, 0.0},    {kNaN, 0.0},  // a NaN must not search past
                                                                      // the table
    };
    const CountedRef<StepMapping> mapping(new StepMapping());
    for (const Case& c : cases) {
        EXPECT_EQ(mapping->toNormalized(c.order), c.normalized) << c.order;
    }
}

TEST(StepMapping, StepIsTheSinglePrecisionNinth) {
    const CountedRef<StepMapping> mapping(new StepMapping());
    EXPECT_NEAR(mapping->toNormalized(4), 0.33333334, 5e-9);
    EXPECT_NEAR(mapping->toNormalized(31), 1.0000000075, 5e-11);
    // Tells the single-precision ninth from a double one: three times the former is about
    // 0.3333333358, which lies above 1/3.
    EXPECT_GT(mapping->toNormalized(4), 1.0 / 3.0);
}

TEST(StepMapping, EveryOrderSurvivesTheRoundTrip) {
    const CountedRef<StepMapping> mapping(new StepMapping());
    for (const int order : StepMapping::kOrders) {
        // The excess of the single-precision step is far smaller than half a step, so the nearest
        // step is still the one started from, and whole orders can be compared exactly.
        EXPECT_EQ(mapping->toPlain(mapping->toNormalized(order)), order);
    }
}

TEST(LinearMapping, ScaleAndOffset) {
    const CountedRef<LinearMapping> identity(new LinearMapping());
    EXPECT_EQ(identity->toPlain(0.25), 0.25);
    // The linear mapping does not limit its input: 4000 stays 4000 instead of ending at 1.
    EXPECT_EQ(identity->toNormalized(4000.0), 4000.0);

    const CountedRef<LinearMapping> scaled(new LinearMapping(2.0, 10.0));
    // Plain is normalized * scale + offset: 0.5 * 2 + 10 = 11. The way back subtracts the offset
    // before dividing by the scale.
    EXPECT_EQ(scaled->toPlain(0.5), 11.0);
    EXPECT_EQ(scaled->toNormalized(11.0), 0.5);

    const CountedRef<LinearMapping> flat(new LinearMapping(0.0, 3.0));
    EXPECT_EQ(flat->toPlain(0.5), 3.0);
    // With a scale of 0 the inverse would be 0 / 0, a NaN; the mapping has to answer 0 instead.
    EXPECT_EQ(flat->toNormalized(3.0), 0.0);
}
