// The section designer: known coefficients, the response of every order of the
// slope table, what it writes and what it leaves alone, the sample rate rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dsp/SectionDesigner.h"
#include "tests/dsp/CascadeResponse.h"

namespace {

// Checks the coefficients that SectionDesigner writes in three ways: against printed numbers,
// against closed formulas and against the magnitude response computed from them. The remaining
// tests hold the contract around those numbers: which fields and sections a design may write,
// which orders and rates it turns down, and that reuse of a designer or a two-channel design does
// not change a bit. A design returns how many sections it filled, one per two orders rounded up.
// Tests that set no rate rely on a new designer starting at 44100 Hz.
constexpr double kPi = 3.141592653589793;
// The highest order, 32, takes 16 sections, which is what the array in the response test holds; a
// higher order here needs a larger array there.
const int kSlopeOrders[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};

// Compares the five coefficients and leaves s1 and s2 out. The a values carry the sign the
// recurrence subtracts, so the denominator is 1 + a1 z^-1 + a2 z^-2.
void expectCoefficients(const FilterSection& s, double b0, double b1, double b2, double a1,
                        double a2) {
    EXPECT_NEAR(s.b0, b0, kNineDecimals);
    EXPECT_NEAR(s.b1, b1, kNineDecimals);
    EXPECT_NEAR(s.b2, b2, kNineDecimals);
    EXPECT_NEAR(s.a1, a1, kNineDecimals);
    EXPECT_NEAR(s.a2, a2, kNineDecimals);
}

}  // namespace

// The coefficients as tests/dsp/section_reference.py prints them.
TEST(SectionDesigner, KnownSectionsAt1000HzAnd44100Hz) {
    SectionDesigner designer;
    FilterSection sections[3];

    ASSERT_EQ(designer.design(1000.0, 1, sections), 1);
    expectCoefficients(sections[0], 0.933394220, -0.933394220, 0.0, -0.866788439, 0.0);
    // Compared exactly, because the tolerance above would let a tiny leftover pass, and a
    // first-order section must not feed on s2 at all.
    EXPECT_EQ(sections[0].b2, 0.0);
    EXPECT_EQ(sections[0].a2, 0.0);

    ASSERT_EQ(designer.design(1000.0, 2, sections), 1);
    expectCoefficients(sections[0], 0.904152203, -1.808304406, 0.904152203, -1.799096409,
                       0.817512403);

    // Order 3 is one pole pair followed by the single real pole. That pole does not depend on the
    // order, so the last section repeats the numbers of order 1.
    ASSERT_EQ(designer.design(1000.0, 3, sections), 2);
    expectCoefficients(sections[0], 0.928978875, -1.857957751, 0.928978875, -1.848496916,
                       0.867418586);
    expectCoefficients(sections[1], 0.933394220, -0.933394220, 0.0, -0.866788439, 0.0);
}

// The closed forms the steps amount to: the bilinear high-pass prewarped at the
// cut-off with the Q of each Butterworth pole pair, least damped first.
TEST(SectionDesigner, SectionsMatchTheClosedFormInOrder) {
    SectionDesigner designer;
    FilterSection sections[16];
    const double cutoff = 3000.0;
    const double wc = 2.0 * kPi * cutoff / 44100.0;
    // An even order, an odd one with a first-order section at the end, and one that fills all 16
    // sections.
    for (int order : {4, 7, 32}) {
        const int count = designer.design(cutoff, order, sections);
        ASSERT_EQ(count, (order + 1) / 2);
        for (int j = 0; j < order / 2; ++j) {
            // This is sin(wc) / (2Q), so the second sine is 1 / (2Q). For order 4 it is 0.383 at j
            // = 0 (Q = 1.307) and 0.924 at j = 1 (Q = 0.541): the sharpest pair comes first.
            const double alpha = std::sin(wc) * std::sin((2 * j + 1) * kPi / (2 * order));
            const double b0 = (1.0 + std::cos(wc)) / (2.0 * (1.0 + alpha));
            SCOPED_TRACE(testing::Message() << "order " << order << " section " << j);
            expectCoefficients(sections[j], b0, -2.0 * b0, b0, -2.0 * std::cos(wc) / (1.0 + alpha),
                               (1.0 - alpha) / (1.0 + alpha));
        }
        // The real pole of an odd order sits behind the pairs. At 1000 Hz t would be 0.07136 and 1
        // / (1 + t) = 0.93339, the b0 of the printed first-order section.
        if (order % 2 == 1) {
            const double t = std::tan(wc / 2.0);
            expectCoefficients(sections[count - 1], 1.0 / (1.0 + t), -1.0 / (1.0 + t), 0.0,
                               (t - 1.0) / (t + 1.0), 0.0);
        }
    }
}

// The cut-off has to stay below half the rate, where the prewarping tangent runs off to infinity.
struct ResponseCase {
    float rate;
    double cutoff;
};

class SectionDesignerResponse : public testing::TestWithParam<ResponseCase> {};

// -3.0103 dB (half the power) at the cut-off and unit gain at half the rate, for
// every order of the slope table.
TEST_P(SectionDesignerResponse, HalfPowerAtCutoffUnitGainAtHalfRate) {
    const ResponseCase c = GetParam();
    SectionDesigner designer;
    // The rate must be set before the design, since finished sections do not know about it.
    designer.setSampleRate(c.rate);
    for (int order : kSlopeOrders) {
        FilterSection sections[16];
        const int count = designer.design(c.cutoff, order, sections);
        ASSERT_EQ(count, (order + 1) / 2);
        // The cut-off as an angle per sample, in which half the rate is pi.
        const double thetaCutoff = 2.0 * kPi * c.cutoff / c.rate;
        SCOPED_TRACE(testing::Message() << "order " << order);
        EXPECT_NEAR(toDecibels(cascadeMagnitude(sections, count, thetaCutoff)), -3.0103, 5e-5);
        EXPECT_NEAR(cascadeMagnitude(sections, count, kPi), 1.0, 1e-9);
        // Between them, the Butterworth response through the prewarped bilinear
        // map: |H|^2 = 1 / (1 + (tan(thetaC / 2) / tan(theta / 2))^2N), which falls
        // 6 dB per octave and order below the cut-off.
        for (double ratio : {0.125, 0.5, 0.9, 1.5}) {
            const double theta = thetaCutoff * ratio;
            // Above half the rate the tangent mirrors the response: 1.5 times 22000 Hz is 33000
            // Hz, beyond the 22050 Hz that a rate of 44100 can carry.
            if (theta >= kPi) continue;
            const double warped = std::tan(thetaCutoff / 2.0) / std::tan(theta / 2.0);
            // With a 20 Hz cut-off and ratio 0.5, warped is very nearly 2: order 1 gives -10
            // log10(1 + 4) = -7.0 dB, order 32 about -192.7 dB.
            const double expected = -10.0 * std::log10(1.0 + std::pow(warped, 2.0 * order));
            EXPECT_NEAR(toDecibels(cascadeMagnitude(sections, count, theta)), expected, 1e-4)
                << "at " << ratio << " of the cut-off";
        }
    }
}

// The cut-offs go to both extremes: 20 Hz puts the poles close to z = 1, and the highest lie just
// under half of their rate.
INSTANTIATE_TEST_SUITE_P(
    RatesAndCutoffs, SectionDesignerResponse,
    testing::Values(ResponseCase{44100.0f, 20.0}, ResponseCase{44100.0f, 1000.0},
                    ResponseCase{44100.0f, 22000.0}, ResponseCase{48000.0f, 20.0},
                    ResponseCase{48000.0f, 23500.0}, ResponseCase{96000.0f, 5000.0},
                    ResponseCase{96000.0f, 47500.0}),
    [](const testing::TestParamInfo<ResponseCase>& testCase) {
        // Test names may hold only letters, digits and underscores and must differ, so both
        // numbers are cast to int first, as in rate44100Cutoff20.
        return "rate" + std::to_string(static_cast<int>(testCase.param.rate)) + "Cutoff" +
               std::to_string(static_cast<int>(testCase.param.cutoff));
    });

TEST(SectionDesigner, WritesOnlyTheCoefficientsOfTheSectionsInUse) {
    SectionDesigner designer;
    std::vector<FilterSection> sections(4);
    // The last two values are the states s1 and s2; they differ from the 9.0 of the coefficients
    // so that a mix-up of fields shows.
    for (FilterSection& s : sections) s = {9.0, 9.0, 9.0, 9.0, 9.0, 7.0, 8.0};
    const std::vector<FilterSection> before = sections;

    ASSERT_EQ(designer.design(1000.0, 3, sections.data()), 2);
    // A redesign keeps the filter memory, in the two sections in use as well as behind them.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(sections[k].s1, 7.0) << k;
        EXPECT_EQ(sections[k].s2, 8.0) << k;
    }
    EXPECT_NE(sections[0].b0, 9.0);
    EXPECT_NE(sections[1].b0, 9.0);
    for (int k = 2; k < 4; ++k) {
        EXPECT_EQ(std::memcmp(&sections[k], &before[k], sizeof(FilterSection)), 0) << k;
    }
}

TEST(SectionDesigner, OrdersOutsideTheCapacityWriteNothing) {
    SectionDesigner designer;
    // One section is enough room here because a refused order must return 0 before it writes.
    for (int order : {0, -1, SectionDesigner::kMaxOrder + 1}) {
        FilterSection section{5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0};
        EXPECT_EQ(designer.design(1000.0, order, &section), 0) << order;
        EXPECT_EQ(section.b0, 5.0) << order;
    }
    std::vector<FilterSection> full(32);
    EXPECT_EQ(designer.design(1000.0, SectionDesigner::kMaxOrder, full.data()), 32);
}

TEST(SectionDesigner, SampleRateTakesOnlyFinitePositiveRates) {
    SectionDesigner designer;
    FilterSection reference;
    designer.design(1000.0, 2, &reference);
    for (float bad : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        designer.setSampleRate(bad);
        EXPECT_EQ(designer.getSampleRate(), 44100.0) << bad;
        FilterSection again;
        designer.design(1000.0, 2, &again);
        // Both b0 and a1 depend on the rate, so equal values show that the refused rate did not
        // reach the design either.
        EXPECT_EQ(again.b0, reference.b0);
        EXPECT_EQ(again.a1, reference.a1);
    }
    designer.setSampleRate(48000.0f);
    EXPECT_EQ(designer.getSampleRate(), 48000.0);
}

TEST(SectionDesigner, ClearStatesClearsOnlyTheGivenSections) {
    FilterSection sections[3];
    for (FilterSection& s : sections) s = {2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
    SectionDesigner::clearStates(sections, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(sections[k].s1, 0.0);
        EXPECT_EQ(sections[k].s2, 0.0);
        EXPECT_EQ(sections[k].b0, 2.0);
        EXPECT_EQ(sections[k].a2, 6.0);
    }
    EXPECT_EQ(sections[2].s1, 7.0);
    EXPECT_EQ(sections[2].s2, 8.0);
}

// The pole angles' cosines are kept per order: designs in any sequence of
// orders must be the bits of a designer that never designed before.
TEST(SectionDesigner, KeptPoleAnglesGiveTheBitsOfAFreshDesigner) {
    SectionDesigner designer;
    // Repeats an order at once, comes back to 32 and 4 after others, and mixes odd, even and the
    // largest orders, so angles left from one order would show in the next.
    const int orders[] = {4, 4, 32, 1, 32, 7, 64, 2, 4, 63, 3};
    const double cutoffs[] = {100.0, 2000.0, 20.0, 15000.0, 21000.0, 440.0};
    for (const int order : orders) {
        for (const double cutoff : cutoffs) {
            // Zeroed, so that the comparison of whole arrays also covers the states and the
            // sections behind the count.
            FilterSection kept[32] = {};
            FilterSection fresh[32] = {};
            const int count = designer.design(cutoff, order, kept);
            EXPECT_EQ(SectionDesigner().design(cutoff, order, fresh), count);
            EXPECT_EQ(std::memcmp(kept, fresh, sizeof kept), 0) << order << " " << cutoff;
        }
    }
}

// Both channels designed at once are each channel's own design, bit for bit, whatever
// the other lane holds, and write nothing behind the sections in use.
TEST(SectionDesigner, PairDesignsAreTheBitsOfTwoDesigns) {
    SectionDesigner designer;
    designer.setSampleRate(48000.0f);
    const double cutoffs[] = {20.0, 100.0, 1000.0, 12345.678, 23999.0};
    for (const int order : {1, 2, 3, 8, 31, 64}) {
        for (const double left : cutoffs) {
            for (const double right : cutoffs) {
                // One section more than order 64 needs; it stays zero unless a design writes past
                // its end.
                FilterSection pairLeft[33] = {};
                FilterSection pairRight[33] = {};
                FilterSection ownLeft[33] = {};
                FilterSection ownRight[33] = {};
                const int count = designer.designPair(left, right, order, pairLeft, pairRight);
                EXPECT_EQ(count, designer.design(left, order, ownLeft));
                designer.design(right, order, ownRight);
                EXPECT_EQ(std::memcmp(pairLeft, ownLeft, sizeof pairLeft), 0)
                    << order << " " << left << " " << right;
                EXPECT_EQ(std::memcmp(pairRight, ownRight, sizeof pairRight), 0)
                    << order << " " << left << " " << right;
            }
        }
    }
    // Order 0 is refused by the pair design just as by the single one.
    FilterSection unused[2] = {};
    EXPECT_EQ(designer.designPair(1000.0, 1000.0, 0, unused, unused + 1), 0);
}
