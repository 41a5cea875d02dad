// The processing frame with a known core: channel configurations, slicing,
// sample formats, accumulate and replace, the peak stages and readPeaks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/UException.h"
#include "dsp/ProcessFrame.h"

namespace {

// Output = input x scale of its channel + offset; records every core call's length.
class ScalingCore : public ProcessFrame {
public:
    // Added to every output sample, so a test with zero input can make the core hand out an exact
    // double of its choice.
    double offset = 0.0;
    // Both cores append here before touching samples, so the list gives slice lengths in call
    // order but not which core ran.
    std::vector<int> calls;

    void processMono(const double* const* in, double* const* out, int frames) noexcept override {
        calls.push_back(frames);
        for (int i = 0; i < frames; ++i) out[0][i] = in[0][i] * 2.0 + offset;
    }
    // The channels are scaled by 2 and by 3, so swapped or duplicated channels show up in the
    // values. Each sample is read before its place is written, so in and out may be the same
    // buffers.
    void processStereo(const double* const* in, double* const* out, int frames) noexcept override {
        calls.push_back(frames);
        for (int i = 0; i < frames; ++i) {
            out[0][i] = in[0][i] * 2.0 + offset;
            out[1][i] = in[1][i] * 3.0 + offset;
        }
    }
};

// Host buffers of either sample type, two channels, with recognisable contents.
template <typename Sample>
struct HostBuffers {
    // The fill of -7 lies outside what replacing can produce from these inputs (0 to 2 on channel
    // 0, -0.75 to 0 on channel 1), so an output still at -7 was never written.
    explicit HostBuffers(int frames, Sample fill = Sample(-7))
        : in0(frames), in1(frames), out0(frames, fill), out1(frames, fill) {
        for (int i = 0; i < frames; ++i) {
            // Multiples of 1/4 and 1/8 are exact in float and double, and so are their products
            // with 2 and 3, which lets the tests compare with plain equality.
            in0[i] = static_cast<Sample>(0.25 * (i % 5));
            in1[i] = static_cast<Sample>(-0.125 * (i % 3));
        }
    }
    std::vector<Sample> in0, in1, out0, out1;
    // These point into the vectors above, so the vectors must be declared first. Refilling with
    // assign at the same size keeps the pointers valid; growing a vector or copying the struct
    // would leave them aimed at other storage.
    Sample* ins[2] = {in0.data(), in1.data()};
    Sample* outs[2] = {out0.data(), out1.data()};
    int frames() const { return static_cast<int>(in0.size()); }
};

// Only the pointer type changes, not the samples. The frame must already be configured for 64-bit
// host buffers, otherwise it would read the doubles as floats.
float** asHostFloats(double** channels) { return reinterpret_cast<float**>(channels); }

}  // namespace

TEST(ProcessFrame, ChannelCountsOutsideOneToTwoAreRefused) {
    const int bad[][2] = {{3, 2}, {0, 2}, {2, 0}, {2, 3}, {-1, 1}};
    for (const auto& counts : bad) {
        ScalingCore frame;
        // A plain try block instead of EXPECT_THROW, because the exception's code is checked as
        // well as its type.
        try {
            frame.configure(counts[0], counts[1]);
            ADD_FAILURE() << counts[0] << ", " << counts[1] << " accepted";
        } catch (const UException& e) {
            EXPECT_EQ(e.getCode(), UException::kChannelCount);
        }
        EXPECT_EQ(frame.getNumInputs(), 0);
        EXPECT_EQ(frame.getNumOutputs(), 0);
    }
    ScalingCore frame;
    frame.configure(2, 2);
    // The input count 1 is valid and only the output count 3 is not, so the checks below also show
    // that a refused call does not store half of its arguments.
    EXPECT_THROW(frame.reconfigure(1, 3), UException);
    EXPECT_EQ(frame.getNumInputs(), 2);
    EXPECT_EQ(frame.getNumOutputs(), 2);
}

TEST(ProcessFrame, EntriesBeforeConfigureDoNothing) {
    ScalingCore frame;
    HostBuffers<float> f(8);
    HostBuffers<double> d(8);
    frame.processReplace(f.ins, f.outs, 8);
    frame.processAccumulate(f.ins, f.outs, 8);
    frame.processReplaceDouble(d.ins, d.outs, 8);
    frame.processAccumulateDouble(d.ins, d.outs, 8);
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_EQ(f.out0[3], -7.0f);
    EXPECT_EQ(d.out1[3], -7.0);
}

// A block length and the core calls that one sliced entry must make for it, in order.
struct SliceCase {
    int frames;
    std::vector<int> slices;
};

// Every sliced entry cuts a block into slices of at most 1024 frames; the direct
// 64-bit entry hands the core the whole block.
TEST(ProcessFrame, BlocksAreCutIntoSlicesOfAtMost1024Frames) {
    const SliceCase cases[] = {{0, {}},        {-5, {}},          {1, {1}},
                               {1024, {1024}}, {1025, {1024, 1}}, {2500, {1024, 1024, 452}}};
    for (const SliceCase& c : cases) {
        ScalingCore frame;
        frame.configure(2, 2);
        // A vector cannot have a negative size, so -5 gets empty buffers while the entries below
        // still receive -5 itself.
        HostBuffers<float> f(std::max(c.frames, 0));
        HostBuffers<double> d(std::max(c.frames, 0));
        frame.processReplace(f.ins, f.outs, c.frames);
        frame.processAccumulate(f.ins, f.outs, c.frames);
        frame.processAccumulateDouble(d.ins, d.outs, c.frames);
        std::vector<int> expected;
        // Three entries process the same block, so the expected slices appear three times in a
        // row.
        for (int repeat = 0; repeat < 3; ++repeat) {
            expected.insert(expected.end(), c.slices.begin(), c.slices.end());
        }
        EXPECT_EQ(frame.calls, expected) << c.frames << " frames";
    }
    ScalingCore frame;
    frame.configure(2, 2);
    HostBuffers<double> d(4096);
    frame.processReplaceDouble(d.ins, d.outs, 4096);
    // An empty block must not reach the core, so the list below still holds the single call of
    // 4096.
    frame.processReplaceDouble(d.ins, d.outs, 0);
    EXPECT_EQ(frame.calls, std::vector<int>{4096});
}

// Samples land at the right offset of the right channel across slices.
TEST(ProcessFrame, StereoSlicesReachTheirPlaceInTheHostBlock) {
    ScalingCore frame;
    frame.configure(2, 2);
    HostBuffers<float> f(2500);
    frame.processReplace(f.ins, f.outs, 2500);
    // The first and last frame of each slice: 0 to 1023, 1024 to 2047 and 2048 to 2499. The input
    // patterns repeat every 5 and 3 frames, neither of which divides 1024, so data from a wrong
    // slice would differ: in0[0] is 0 but in0[1024] is 1.
    for (int i : {0, 1023, 1024, 2047, 2048, 2499}) {
        EXPECT_EQ(f.out0[i], f.in0[i] * 2.0f) << i;
        EXPECT_EQ(f.out1[i], f.in1[i] * 3.0f) << i;
    }
}

TEST(ProcessFrame, MonoToStereoCopiesChannelZeroIntoOne) {
    ScalingCore frame;
    frame.configure(1, 2);
    // 1500 frames make two slices, 1024 and 476, so the copy is also checked past the first slice.
    HostBuffers<float> f(1500);
    frame.processReplace(f.ins, f.outs, 1500);
    EXPECT_EQ(f.out0, f.out1);
    EXPECT_EQ(f.out0[7], f.in0[7] * 2.0f);

    HostBuffers<double> d(1500);
    frame.processReplaceDouble(d.ins, d.outs, 1500);
    EXPECT_EQ(d.out0, d.out1);
    EXPECT_EQ(d.out0[7], d.in0[7] * 2.0);
}

TEST(ProcessFrame, TwoInputsOneOutputWritesOnlyChannelZeroOnSlicedEntries) {
    ScalingCore frame;
    frame.configure(2, 1);
    HostBuffers<float> f(100);
    frame.processReplace(f.ins, f.outs, 100);
    frame.processAccumulate(f.ins, f.outs, 100);
    EXPECT_EQ(f.out1, std::vector<float>(100, -7.0f));
    // in0[9] is 1: replacing writes 2 over the fill, and accumulating adds another 2, giving 4.
    EXPECT_EQ(f.out0[9], f.in0[9] * 2.0f * 2.0f);  // replaced, then added once more
}

TEST(ProcessFrame, OneInputOneOutputRunsTheMonoCore) {
    ScalingCore frame;
    frame.configure(1, 1);
    HostBuffers<double> d(10);
    frame.processAccumulateDouble(d.ins, d.outs, 10);
    // in0[4] is 1, so the sum is -7 + 2 = -5; the host's old content must survive.
    EXPECT_EQ(d.out0[4], -7.0 + d.in0[4] * 2.0);
    EXPECT_EQ(d.out1, std::vector<double>(10, -7.0));
}

// Replace rounds the double result to the nearest float; accumulate adds in
// double first and rounds the sum.
TEST(ProcessFrame, ThirtyTwoBitWritersRoundOnce) {
    ScalingCore frame;
    frame.configure(2, 2);
    frame.offset = 0.1;
    HostBuffers<float> f(4, 0.0f);
    // With silent input the core's output is exactly the offset.
    for (float& x : f.in0) x = 0.0f;
    frame.processReplace(f.ins, f.outs, 4);
    EXPECT_EQ(f.out0[0], 0.1f);

    f.out0.assign(4, 0.25f);
    frame.processAccumulate(f.ins, f.outs, 4);
    EXPECT_EQ(f.out0[0], static_cast<float>(0.25 + 0.1));

    // A sum that float arithmetic would round twice: 1 + 2^-24 + 2^-40.
    frame.offset = 0x1p-24 + 0x1p-40;
    f.out0.assign(4, 1.0f);
    frame.processAccumulate(f.ins, f.outs, 4);
    // Floats just above 1 are 2^-23 apart, so the double sum lies 2^-40 above the midpoint between
    // 1 and 1 + 2^-23 and rounds up. Exactly at the midpoint it would round to even, back to 1.
    EXPECT_EQ(f.out0[0], 1.0f + 0x1p-23f);
}

TEST(ProcessFrame, HostDoubleTakesEffectAtTheNextReconfigure) {
    ScalingCore frame;
    frame.configure(2, 2);
    frame.setHostDouble(true);
    EXPECT_TRUE(frame.getHostDouble());
    HostBuffers<float> f(8);
    frame.processReplace(f.ins, f.outs, 8);  // still read and written as floats
    EXPECT_EQ(f.out1[2], f.in1[2] * 3.0f);

    // The same channel counts are enough: the reconfigure itself puts the pending sample format in
    // force.
    frame.reconfigure(2, 2);
    HostBuffers<double> d(8, 1.0);
    frame.processReplace(asHostFloats(d.ins), asHostFloats(d.outs), 8);
    EXPECT_EQ(d.out0[4], d.in0[4] * 2.0);
    EXPECT_EQ(d.out1[2], d.in1[2] * 3.0);
    frame.processAccumulate(asHostFloats(d.ins), asHostFloats(d.outs), 8);
    EXPECT_EQ(d.out0[4], d.in0[4] * 4.0);
}

// On 64-bit host buffers, replacing works on the host's buffers themselves
// unless an input stage or a missing output channel needs the scratch pair;
// either way the same slices, the same outputs, the inputs left as they were.
TEST(ProcessFrame, HostDoubleReplaceGivesTheSameWithOrWithoutScratch) {
    const int counts[][2] = {{2, 2}, {1, 1}, {1, 2}, {2, 1}};
    for (const auto& channels : counts) {
        std::vector<double> outputs[2];
        for (bool inputStage : {false, true}) {
            SCOPED_TRACE(testing::Message() << channels[0] << " in, " << channels[1] << " out, "
                                            << (inputStage ? "input peak" : "no input stage"));
            ScalingCore frame;
            // Set before configure, so the 64-bit format already holds for the first block.
            frame.setHostDouble(true);
            frame.configure(channels[0], channels[1]);
            frame.setInputPeakEnabled(inputStage);
            HostBuffers<double> d(2500);
            // Built afresh rather than copied from d: the contents are the same for the same
            // length, and its pointers refer to its own vectors.
            const HostBuffers<double> before(2500);
            frame.processReplace(asHostFloats(d.ins), asHostFloats(d.outs), 2500);
            EXPECT_EQ(frame.calls, (std::vector<int>{1024, 1024, 452}));
            EXPECT_EQ(d.in0, before.in0);
            EXPECT_EQ(d.in1, before.in1);
            // Frame 2400 is in the last slice. Its input is 0, since 2400 is a multiple of 5, so a
            // written sample reads 0 and an untouched one -7.
            EXPECT_EQ(d.out0[2400], d.in0[2400] * 2.0);
            if (channels[1] == 1) {
                EXPECT_EQ(d.out1, before.out1);
            }
            outputs[inputStage] = d.out0;
            // Channel 1 is compared too, even with one output, where both runs must leave its fill
            // alone.
            outputs[inputStage].insert(outputs[inputStage].end(), d.out1.begin(), d.out1.end());
        }
        EXPECT_EQ(outputs[0], outputs[1]);
    }
}

class PeakFrame : public testing::Test {
protected:
    void SetUp() override {
        frame.configure(2, 2);
        frame.setOutputPeakEnabled(true);
    }
    ScalingCore frame;
};

TEST_F(PeakFrame, ReadPeaksTakesTheLargestMagnitudeAndClears) {
    HostBuffers<float> f(3000);
    f.in0.assign(3000, 0.1f);
    f.in1.assign(3000, -0.1f);
    f.in0[2000] = -0.75f;  // x2: -1.5 in the second slice
    f.in1[5] = 0.375f;     // x3: 1.125
    frame.processReplace(f.ins, f.outs, 3000);
    float peaks[2] = {-1.0f, -1.0f};
    frame.readPeaks(peaks, 2);
    EXPECT_EQ(peaks[0], 1.5f);
    EXPECT_EQ(peaks[1], 1.125f);
    // Nothing was processed since the last read, so zeros here mean that reading cleared the
    // peaks.
    frame.readPeaks(peaks, 2);
    EXPECT_EQ(peaks[0], 0.0f);
    EXPECT_EQ(peaks[1], 0.0f);
}

TEST_F(PeakFrame, PeaksGrowAcrossBlocksAndIgnoreNaN) {
    HostBuffers<double> d(16);
    d.in0.assign(16, 0.25);
    d.in0[3] = std::nan("");
    frame.processReplaceDouble(d.ins, d.outs, 16);
    d.in0.assign(16, 0.125);
    frame.processReplaceDouble(d.ins, d.outs, 16);
    float peaks[2];
    frame.readPeaks(peaks, 2);
    // The first block peaks at 0.25 x 2 = 0.5. The quieter second block, at 0.25, must not lower
    // it, and the NaN must not replace it.
    EXPECT_EQ(peaks[0], 0.5f);
}

TEST_F(PeakFrame, ReadPeaksWritesOnlyAsManyAsAskedAndOutputs) {
    HostBuffers<float> f(8);
    frame.processReplace(f.ins, f.outs, 8);
    float peaks[2] = {-1.0f, -1.0f};
    frame.readPeaks(peaks, 1);  // takes both, reports one
    EXPECT_EQ(peaks[0], 2.0f);  // 0.25 x 4 x 2
    EXPECT_EQ(peaks[1], -1.0f);
    frame.readPeaks(peaks, 2);
    // The second channel had its peak cleared by the call that reported only one.
    EXPECT_EQ(peaks[1], 0.0f);

    frame.reconfigure(2, 1);
    frame.processReplace(f.ins, f.outs, 8);
    peaks[1] = -1.0f;
    frame.readPeaks(peaks, 2);
    EXPECT_EQ(peaks[0], 2.0f);
    EXPECT_EQ(peaks[1], -1.0f);
}

TEST(ProcessFrame, InputPeakStageTracksEachInputChannel) {
    ScalingCore frame;
    frame.configure(2, 2);
    frame.setInputPeakEnabled(true);
    HostBuffers<float> f(8);
    f.in1[6] = -0.625f;
    frame.processReplace(f.ins, f.outs, 8);
    // The largest sample of in0 is 0.25 x 4 = 1, measured before the core doubles it.
    EXPECT_EQ(frame.getInputPeak(0), 1.0);
    EXPECT_EQ(frame.getInputPeak(1), 0.625);
    float peaks[2] = {-1.0f, -1.0f};
    frame.readPeaks(peaks, 2);  // the output peak stage is off
    // The output did reach 2, but with its stage off the peak stays 0; the -1 put in beforehand
    // shows that the 0 was really written.
    EXPECT_EQ(peaks[0], 0.0f);
}

TEST(ProcessFrame, GainStagesAtUnitGainLeaveTheSignal) {
    ScalingCore frame;
    frame.configure(2, 2);
    // No gain is set, so both stages run at their initial gain and the core's plain results must
    // come out.
    frame.setInputGainEnabled(true);
    frame.setOutputGainEnabled(true);
    HostBuffers<double> d(8);
    frame.processReplaceDouble(d.ins, d.outs, 8);
    EXPECT_EQ(d.out0[4], d.in0[4] * 2.0);
    EXPECT_EQ(d.out1[2], d.in1[2] * 3.0);
}
