// The high-pass engine: its designs and impulse responses, redesign without
// touching state, the reset, the flush and NaN recovery, and the guards on
// values the engine cannot design from.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/CutFilterEngine.h"
#include "tests/dsp/CascadeResponse.h"
#include "tests/dsp/TestSignal.h"

namespace {

constexpr int kSections = CutFilterEngine::kMaxSections;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<FilterSection> copyOf(const FilterSection* cascade) {
    return std::vector<FilterSection>(cascade, cascade + kSections);
}

bool sameBits(const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

class Engine : public testing::Test {
protected:
    void SetUp() override { engine.setup(2, 2); }

    // Runs samples through the mono core (left cascade) in one call.
    std::vector<double> mono(std::vector<double> samples) {
        double* channel[1] = {samples.data()};
        engine.processMono(channel, channel, static_cast<int>(samples.size()));
        return samples;
    }

    std::vector<double> impulseResponse(int length) {
        std::vector<double> impulse(length, 0.0);
        impulse[0] = 1.0;
        return mono(impulse);
    }

    void expectImpulseResponse(const std::vector<double>& expected) {
        const std::vector<double> response = impulseResponse(static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(response[i], expected[i], kNineDecimals) << "sample " << i;
        }
    }

    void expectStable(int channel) {
        const FilterSection* cascade = engine.cascade(channel);
        for (int k = 0; k < engine.sectionCount(); ++k) {
            const FilterSection& s = cascade[k];
            // Poles inside the unit circle: the stability triangle of 1 + a1 z^-1 + a2 z^-2.
            EXPECT_LT(std::fabs(s.a2), 1.0) << k;
            EXPECT_LT(std::fabs(s.a1), 1.0 + s.a2) << k;
        }
    }

    CutFilterEngine engine;
};

}  // namespace

TEST_F(Engine, SetupDesignsOrderOneAt1000Hz) {
    EXPECT_EQ(engine.sectionCount(), 1);
    for (int channel : {0, 1}) {
        const FilterSection& s = engine.cascade(channel)[0];
        EXPECT_NEAR(s.b0, 0.933394220, kNineDecimals);
        EXPECT_NEAR(s.b1, -0.933394220, kNineDecimals);
        EXPECT_EQ(s.b2, 0.0);
        EXPECT_NEAR(s.a1, -0.866788439, kNineDecimals);
        EXPECT_EQ(s.a2, 0.0);
        // The sections behind the first are still the identity.
        EXPECT_EQ(engine.cascade(channel)[1].b0, 1.0);
        EXPECT_EQ(engine.cascade(channel)[1].a1, 0.0);
    }
    expectImpulseResponse({0.933394220, -0.124338901, -0.107775522, -0.093418576});
}

TEST_F(Engine, OrderTwoImpulseResponse) {
    engine.setParam(CutFilterEngine::kOrder, 2.0);
    engine.setParam(CutFilterEngine::kLeftCutoff, 1000.0);
    EXPECT_EQ(engine.sectionCount(), 1);
    expectImpulseResponse({0.904152203, -0.181647424, -0.161804666, -0.142603171});
}

TEST_F(Engine, OrderThreeEndsWithTheOrderOneSection) {
    const FilterSection orderOne = engine.cascade(0)[0];
    engine.setParam(CutFilterEngine::kOrder, 3.0);
    EXPECT_EQ(engine.sectionCount(), 2);
    const FilterSection& last = engine.cascade(0)[1];
    EXPECT_EQ(last.b0, orderOne.b0);
    EXPECT_EQ(last.b1, orderOne.b1);
    EXPECT_EQ(last.b2, orderOne.b2);
    EXPECT_EQ(last.a1, orderOne.a1);
    EXPECT_EQ(last.a2, orderOne.a2);
    expectImpulseResponse({0.867103513, -0.246877068, -0.210494448});
}

// A constant decays to exactly zero at the output while the state holds it.
TEST(CutFilterEngine, ConstantInputDecaysToExactlyZero) {
    CutFilterEngine engine;
    engine.setup(1, 1);
    engine.setParam(CutFilterEngine::kOrder, 2.0);
    std::vector<double> in(44100, 1.0), out(44100, -1.0);
    double* ins[1] = {in.data()};
    double* outs[1] = {out.data()};
    engine.processReplaceDouble(ins, outs, 44100);
    EXPECT_EQ(out.back(), 0.0);
    EXPECT_NEAR(engine.cascade(0)[0].s1, 54.3, 0.05);
    EXPECT_EQ(engine.cascade(0)[0].s1, engine.cascade(0)[0].s2);
}

struct OrderCase {
    double value;
    int order;
};

// Half up: 3.4 is order 3, 3.5 order 4. Orders the cascades cannot hold and
// values below 1 are clamped into 1..64; a NaN leaves the order alone.
TEST_F(Engine, OrderIsRoundedHalfUpAndClamped) {
    const OrderCase cases[] = {{3.4, 3},  {3.5, 4},   {32.0, 32},  {1.0, 1},    {0.2, 1},
                               {-3.0, 1}, {64.0, 64}, {100.0, 64}, {1e300, 64}, {-kInf, 1}};
    for (const OrderCase& c : cases) {
        engine.setParam(CutFilterEngine::kOrder, c.value);
        EXPECT_EQ(engine.getOrder(), c.order) << c.value;
        EXPECT_EQ(engine.sectionCount(), (c.order + 1) / 2) << c.value;
    }
    engine.setParam(CutFilterEngine::kOrder, 4.0);
    engine.setParam(CutFilterEngine::kOrder, kNaN);
    EXPECT_EQ(engine.getOrder(), 4);
    EXPECT_EQ(engine.sectionCount(), 2);
}

TEST_F(Engine, UnknownParameterIndexChangesNothing) {
    const std::vector<FilterSection> left = copyOf(engine.cascade(0));
    const std::vector<FilterSection> right = copyOf(engine.cascade(1));
    for (int index : {7, 3, -1}) engine.setParam(index, 500.0);
    EXPECT_TRUE(sameBits(left.data(), engine.cascade(0), sizeof(FilterSection) * kSections));
    EXPECT_TRUE(sameBits(right.data(), engine.cascade(1), sizeof(FilterSection) * kSections));
    EXPECT_EQ(engine.getLeftCutoff(), 1000.0);
    EXPECT_EQ(engine.getRightCutoff(), 1000.0);
    EXPECT_EQ(engine.getOrder(), 1);
}

TEST_F(Engine, MonoLeavesTheRightCascadeUntouched) {
    engine.setParam(CutFilterEngine::kOrder, 8.0);
    std::vector<double> left = noise(256, 1), right = noise(256, 2);
    double* channels[2] = {left.data(), right.data()};
    engine.processStereo(channels, channels, 256);
    const std::vector<FilterSection> before = copyOf(engine.cascade(1));
    mono(noise(256, 3));
    EXPECT_TRUE(sameBits(before.data(), engine.cascade(1), sizeof(FilterSection) * kSections));
}

// Each channel runs through its own cascade: the stereo core's channels equal
// the mono core of engines tuned to that channel's cut-off.
TEST_F(Engine, StereoChannelsRunThroughTheirOwnCascades) {
    engine.setParam(CutFilterEngine::kOrder, 4.0);
    engine.setParam(CutFilterEngine::kRightCutoff, 5000.0);
    std::vector<double> left = noise(3000, 1), right = noise(3000, 2);
    std::vector<double> out0(3000), out1(3000);
    double* ins[2] = {left.data(), right.data()};
    double* outs[2] = {out0.data(), out1.data()};
    engine.processReplaceDouble(ins, outs, 3000);

    for (double cutoff : {1000.0, 5000.0}) {
        CutFilterEngine single;
        single.setup(1, 1);
        single.setParam(CutFilterEngine::kOrder, 4.0);
        single.setParam(CutFilterEngine::kLeftCutoff, cutoff);
        const std::vector<double>& in = cutoff == 1000.0 ? left : right;
        std::vector<double> out(3000);
        double* monoIns[1] = {const_cast<double*>(in.data())};
        double* monoOuts[1] = {out.data()};
        single.processReplaceDouble(monoIns, monoOuts, 3000);
        EXPECT_TRUE(
            sameBits(out.data(), (cutoff == 1000.0 ? out0 : out1).data(), 3000 * sizeof(double)))
            << cutoff;
    }
}

TEST_F(Engine, RedesignKeepsTheState) {
    engine.setParam(CutFilterEngine::kOrder, 6.0);
    mono(noise(500, 4));
    const std::vector<FilterSection> before = copyOf(engine.cascade(0));
    engine.setParam(CutFilterEngine::kLeftCutoff, 2500.0);
    engine.setSampleRate(48000.0f);
    const FilterSection* after = engine.cascade(0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(after[k].b0, before[k].b0) << k;
        EXPECT_EQ(after[k].s1, before[k].s1) << k;
        EXPECT_EQ(after[k].s2, before[k].s2) << k;
    }
}

// Sections that fall out of use keep their state and come back with it.
TEST_F(Engine, SectionsLeavingUseKeepTheirStateAndResetSparesThem) {
    engine.setParam(CutFilterEngine::kOrder, 32.0);
    mono(noise(700, 5));
    const std::vector<FilterSection> at32 = copyOf(engine.cascade(0));

    engine.setParam(CutFilterEngine::kOrder, 4.0);
    mono(noise(300, 6));
    engine.setParam(CutFilterEngine::kOrder, 32.0);
    const FilterSection* back = engine.cascade(0);
    for (int k = 2; k < 16; ++k) {
        EXPECT_EQ(back[k].s1, at32[k].s1) << k;
        EXPECT_EQ(back[k].s2, at32[k].s2) << k;
        EXPECT_NE(back[k].s1, 0.0) << k;
    }

    engine.setParam(CutFilterEngine::kOrder, 4.0);
    engine.resetState();
    for (int channel : {0, 1}) {
        const FilterSection* cascade = engine.cascade(channel);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(cascade[k].s1, 0.0);
            EXPECT_EQ(cascade[k].s2, 0.0);
        }
    }
    EXPECT_EQ(engine.cascade(0)[2].s1, at32[2].s1);
}

// One bad sample from the host (not finite, or the largest float, 700 dB over
// full scale) poisons only its own slice: the flush clears the cascade and the
// next slice sounds as from a fresh start.
TEST_F(Engine, NonFiniteOrAbsurdInputRecoversAtTheNextSlice) {
    for (double bad : {kNaN, kInf, -kInf, double{std::numeric_limits<float>::max()}}) {
        CutFilterEngine poisoned;
        poisoned.setup(2, 2);
        poisoned.setParam(CutFilterEngine::kOrder, 8.0);
        CutFilterEngine fresh;
        fresh.setup(2, 2);
        fresh.setParam(CutFilterEngine::kOrder, 8.0);

        std::vector<float> in0(1024 + 512, 0.25f), in1(1024 + 512, -0.25f);
        in0[1020] = static_cast<float>(bad);  // still ringing at the end of the slice
        std::vector<float> out0(in0.size()), out1(in0.size());
        float* ins[2] = {in0.data(), in1.data()};
        float* outs[2] = {out0.data(), out1.data()};
        poisoned.processReplace(ins, outs, 1024 + 512);

        std::vector<float> tail0(in0.begin() + 1024, in0.end()),
            tail1(in1.begin() + 1024, in1.end());
        std::vector<float> fresh0(512), fresh1(512);
        float* freshIns[2] = {tail0.data(), tail1.data()};
        float* freshOuts[2] = {fresh0.data(), fresh1.data()};
        fresh.processReplace(freshIns, freshOuts, 512);

        EXPECT_TRUE(sameBits(out0.data() + 1024, fresh0.data(), 512 * sizeof(float))) << bad;
        EXPECT_TRUE(std::isfinite(out1[200]));  // the right cascade never saw it
    }
}

// A NaN cut-off is ignored; one at or below 0 or at or above half the rate is
// designed at the nearest edge the designer can take, so the filter stays stable.
TEST_F(Engine, CutoffsOutsideTheDesignRangeKeepTheFilterStable) {
    engine.setParam(CutFilterEngine::kOrder, 32.0);
    const std::vector<FilterSection> before = copyOf(engine.cascade(0));
    engine.setParam(CutFilterEngine::kLeftCutoff, kNaN);
    EXPECT_EQ(engine.getLeftCutoff(), 1000.0);
    EXPECT_TRUE(sameBits(before.data(), engine.cascade(0), sizeof(FilterSection) * kSections));

    for (double bad : {0.0, -5.0, -kInf, 22050.0, 1e9, kInf}) {
        engine.setParam(CutFilterEngine::kLeftCutoff, bad);
        SCOPED_TRACE(bad);
        expectStable(0);
        const std::vector<double> out = mono(noise(4096, 8));
        for (double y : out) ASSERT_TRUE(std::isfinite(y));
    }
    // A rate drop below twice the held cut-off: the effect re-applies a valid
    // cut-off right after, but until then the design must stay stable.
    engine.setParam(CutFilterEngine::kRightCutoff, 20000.0);
    engine.setSampleRate(8000.0f);
    expectStable(1);
    EXPECT_EQ(engine.getRightCutoff(), 20000.0);
}

TEST_F(Engine, SampleRateChangeRedesignsBothCascades) {
    engine.setParam(CutFilterEngine::kOrder, 4.0);
    const std::vector<FilterSection> at44100 = copyOf(engine.cascade(1));
    engine.setSampleRate(0.0f);
    EXPECT_TRUE(sameBits(at44100.data(), engine.cascade(1), sizeof(FilterSection) * kSections));

    engine.setSampleRate(96000.0f);
    EXPECT_EQ(engine.getSampleRate(), 96000.0);
    for (int channel : {0, 1}) {
        const double theta = 2.0 * 3.141592653589793 * 1000.0 / 96000.0;
        EXPECT_NEAR(toDecibels(cascadeMagnitude(engine.cascade(channel), 2, theta)), -3.0103, 1e-4);
    }
}

// The host may run us in another rounding mode; the bits must not change.
TEST(CutFilterEngine, OutputDoesNotDependOnTheCallersRoundingMode) {
    auto run = [](int roundingMode) {
        const int saved = std::fegetround();
        std::fesetround(roundingMode);
        CutFilterEngine engine;
        engine.setup(2, 2);
        engine.setParam(CutFilterEngine::kOrder, 16.0);
        engine.setParam(CutFilterEngine::kLeftCutoff, 333.0);
        std::vector<double> in0 = noise(2000, 9), in1 = noise(2000, 10);
        std::vector<float> f0(in0.begin(), in0.end()), f1(in1.begin(), in1.end());
        float* ins[2] = {f0.data(), f1.data()};
        engine.processReplace(ins, ins, 2000);
        const bool restored = std::fegetround() == roundingMode;
        std::fesetround(saved);
        EXPECT_TRUE(restored);
        f0.insert(f0.end(), f1.begin(), f1.end());
        return f0;
    };
    const std::vector<float> nearest = run(FE_TONEAREST);
    for (int mode : {FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD}) {
        const std::vector<float> other = run(mode);
        EXPECT_TRUE(sameBits(nearest.data(), other.data(), nearest.size() * sizeof(float))) << mode;
    }
}

// On 32-bit stereo buffers the cascades convert as they go unless an input
// stage needs the scratch pair: the same bits and the same peaks either way,
// with the fastest kernels and the reference, over slices, cut-off and order
// changes and values that are not ordinary.
TEST(CutFilterEngine, FloatReplaceGivesTheSameWithOrWithoutScratch) {
    std::vector<float> outputs[4];
    float peaks[4][2];
    for (int run = 0; run < 4; ++run) {
        const bool scratch = run % 2 == 1;
        CutFilterEngine engine;
        engine.setup(2, 2);
        if (run >= 2) engine.useKernels(CascadeIsa::kScalar);
        engine.setInputPeakEnabled(scratch);
        std::vector<float> left, right;
        for (int block = 0; block < 6; ++block) {
            engine.setParam(CutFilterEngine::kOrder, 4.0 * block + 1.0);
            engine.setParam(CutFilterEngine::kRightCutoff, 100.0 + 900.0 * block);
            const int frames = 700 * block + 3;
            const std::vector<double> in0 = noise(frames, 2 * block),
                                      in1 = noise(frames, 2 * block + 1);
            std::vector<float> f0(in0.begin(), in0.end()), f1(in1.begin(), in1.end());
            if (block == 4) {
                f0[frames / 2] = std::numeric_limits<float>::infinity();
                f1[10] = std::numeric_limits<float>::quiet_NaN();
                f1[frames - 9] = 3e38f;
            }
            float* channels[2] = {f0.data(), f1.data()};
            engine.processReplace(channels, channels, frames);
            left.insert(left.end(), f0.begin(), f0.end());
            right.insert(right.end(), f1.begin(), f1.end());
        }
        engine.readPeaks(peaks[run], 2);
        outputs[run] = left;
        outputs[run].insert(outputs[run].end(), right.begin(), right.end());
    }
    for (int run = 1; run < 4; ++run) {
        ASSERT_EQ(outputs[0].size(), outputs[run].size());
        EXPECT_TRUE(
            sameBits(outputs[0].data(), outputs[run].data(), outputs[0].size() * sizeof(float)))
            << run;
        EXPECT_TRUE(sameBits(peaks[0], peaks[run], sizeof peaks[0])) << run;
    }
    EXPECT_GT(peaks[0][1], 1.0f);
}
