// The highest cut-off per sample rate, the clamp of a pushed cut-off and the
// rates the range may follow, including rates no host should send.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "params/CutoffLimits.h"

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST(MaxCutoffForRate, CommonRates) {
    struct Case {
        float rate;
        double expected;
    };
    const Case cases[] = {
        {8000, 3500},   {11025, 5500},   {16000, 7500},   {22050, 10500},
        {32000, 15500}, {44100, 22000},  {48000, 23500},  {88200, 44000},
        {96000, 47500}, {176400, 88000}, {192000, 95500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maxCutoffForRate(c.rate), c.expected) << c.rate;
    }
}

TEST(MaxCutoffForRate, RestBoundariesOfHalfTheRate) {
    // half = thousands + rest: rest < 50 -> thousands - 500, rest <= 500 ->
    // thousands, else thousands + 500; the rest is truncated.
    struct Case {
        float rate;
        double expected;
    };
    const Case cases[] = {
        {2 * 22049.9f, 21500},  // rest 49.9 truncates to 49
        {2 * 22050.0f, 22000},  // rest 50
        {2 * 22500.0f, 22000},  // rest 500
        {2 * 22500.5f, 22000},  // rest 500.5 truncates to 500
        {2 * 22501.0f, 22500},  // rest 501
        {2 * 22999.9f, 22500},  // just below the next thousand
        {2 * 23000.0f, 22500},  // rest 0
        {1000, 0},              // the lowest rates give no usable maximum
        {1002, 500},            // the lowest supported rate
        {2000, 500},
        {2100, 1000},
        {0, -500},
        {-44100, -22500},  // negative rates follow the same truncation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maxCutoffForRate(c.rate), c.expected) << c.rate;
    }
}

TEST(MaxCutoffForRate, DefinedForRatesNoIntegerHolds) {
    EXPECT_TRUE(std::isnan(maxCutoffForRate(kNaN)));
    EXPECT_EQ(maxCutoffForRate(kInf), kInf);
    EXPECT_EQ(maxCutoffForRate(-kInf), -kInf);
    // Far beyond an int's thousands: still about half the rate.
    for (const float rate : {1e12f, 3e20f, std::numeric_limits<float>::max()}) {
        const double result = maxCutoffForRate(rate);
        EXPECT_TRUE(std::isfinite(result)) << rate;
        EXPECT_NEAR(result / (0.5 * rate), 1.0, 1e-6) << rate;
    }
}

TEST(ClampCutoff, AgainstHalfTheRateAndTheMinimum) {
    struct Case {
        float cutoff;
        float rate;
        double expected;
    };
    const Case cases[] = {
        {22040, 44100, 22040},  // below half the rate: kept, above the maximum
        {22049.998f, 44100, 22049.998f},
        {22050, 44100, 22000},  // half the rate: the maximum
        {30000, 44100, 22000},
        {23500, 44100, 22000},
        {15500, 32000, 15500},
        {16000, 32000, 15500},
        {20000, 32000, 15500},
        {10, 44100, 20},
        {19.999f, 44100, 20},
        {20, 44100, 20},
        {-5, 44100, 20},
        {4000, 44100, 4000},
        {kInf, 44100, 22000},
        {-kInf, 44100, 20},
        {1000, kNaN, 1000},  // a NaN rate: only the floor applies
        {10, kNaN, 20},
        {1000, kInf, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampCutoff(c.cutoff, c.rate), c.expected) << c.cutoff << " at " << c.rate;
    }
}

TEST(ClampCutoff, NaNCutoffComesBackUnchanged) {
    EXPECT_TRUE(std::isnan(clampCutoff(kNaN, 44100)));
    EXPECT_TRUE(std::isnan(clampCutoff(kNaN, kNaN)));
}

TEST(IsSupportedSampleRate, FiniteRatesBetweenTheBounds) {
    struct Case {
        float rate;
        bool expected;
    };
    const Case cases[] = {
        {44100, true}, {1002, true},    {1001.9f, false}, {10000000, true}, {10000001, false},
        {0, false},    {-48000, false}, {kNaN, false},    {kInf, false},    {-kInf, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSupportedSampleRate(c.rate), c.expected) << c.rate;
    }
}
