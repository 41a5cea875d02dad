// Audio through the record's callbacks: the engine runs the current program,
// resume follows the host's pin reports and clears the filter, the peak query,
// the 64-bit announcement and the three audio entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/CutFilterEngine.h"
#include "tests/shell/EffectFixture.h"

namespace {

// Feeds reproducible stereo noise through the opened instance and through a CutFilterEngine
// configured by hand, and expects equal output. The seed alone decides the noise, so two blocks
// built alike carry the same signal. Outputs start at 9, a value that shows which samples were
// left unwritten. The reference engine is fresh in each comparison, so a test that has already run
// audio must resume the effect first. Changed pin reports and an announced sample width also take
// effect at that resume.
std::vector<float> noise(std::size_t frames, std::uint32_t seed) {
    std::vector<float> samples(frames);
    for (float& s : samples) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit integer, which a float holds exactly: 0 gives
        // -0.5 and 16777215 gives just under 0.5.
        s = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

template <class Sample>
struct StereoBlock {
    // The right channel is seeded 7 higher than the left, so the two sides differ and swapped
    // channels would fail the comparison.
    explicit StereoBlock(std::size_t frames, std::uint32_t seed = 1)
        : inL(frames), inR(frames), outL(frames, Sample(9)), outR(frames, Sample(9)) {
        const auto left = noise(frames, seed);
        const auto right = noise(frames, seed + 7);
        for (std::size_t i = 0; i < frames; ++i) {
            inL[i] = left[i];
            inR[i] = right[i];
        }
    }
    Sample** inputs() { return in; }
    Sample** outputs() { return out; }
    int frames() const { return static_cast<int>(inL.size()); }

    std::vector<Sample> inL, inR, outL, outR;
    // These pointers are taken from the vectors above, which must therefore stay declared first.
    // They refer to this object's own storage, so use a block in place and don't copy it.
    Sample* in[2] = {inL.data(), inR.data()};
    Sample* out[2] = {outL.data(), outR.data()};
};

// The engine as the effect should have set it up for program 0.
struct ReferenceEngine {
    ReferenceEngine() {
        engine.setup(2, 2);
        // The three values are program 0's left cut-off, right cut-off and slope order, and must
        // follow that program if it changes. No sample rate is set, so the effect has to be
        // running at the rate the engine starts with.
        engine.setParam(0, 4000.0);
        engine.setParam(1, 4000.0);
        engine.setParam(2, 4.0);
    }
    CutFilterEngine engine;
};

// Runs the same block through the instance and through a reference engine set
// up for program 0; both outputs must be the same bits.
template <class Sample, class EffectCall, class ReferenceCall>
void expectSameAsReference(int frames, EffectCall runEffect, ReferenceCall runReference) {
    // Both blocks use the default seed and the same fill of 9, so an accumulating call starts from
    // equal outputs as well as equal inputs.
    StereoBlock<Sample> block(static_cast<std::size_t>(frames));
    StereoBlock<Sample> expected(static_cast<std::size_t>(frames));
    ReferenceEngine reference;
    runEffect(block.inputs(), block.outputs(), frames);
    runReference(reference.engine, expected.inputs(), expected.outputs(), frames);
    EXPECT_EQ(block.outL, expected.outL);
    EXPECT_EQ(block.outR, expected.outR);
}

using Audio = EffectFixture;

TEST_F(Audio, EveryEntryRunsProgramZeroRightAfterSetUp) {
    expectSameAsReference<float>(
        3000, [&](float** in, float** out, int n) { effect->processReplacing(effect, in, out, n); },
        [](CutFilterEngine& e, float** in, float** out, int n) { e.processReplace(in, out, n); });
    // The deprecated accumulating process adds into what the outputs hold
    // (after a resume, from a cleared filter state like the reference's).
    host.resume(effect);
    expectSameAsReference<float>(
        700, [&](float** in, float** out, int n) { effect->process(effect, in, out, n); },
        [](CutFilterEngine& e, float** in, float** out, int n) {
            e.processAccumulate(in, out, n);
        });
}

TEST_F(Audio, DoubleReplacingWorksWithoutTheAnnouncement) {
    expectSameAsReference<double>(
        2048,
        [&](double** in, double** out, int n) {
            effect->processDoubleReplacing(effect, in, out, n);
        },
        [](CutFilterEngine& e, double** in, double** out, int n) {
            e.processReplaceDouble(in, out, n);
        });
}

TEST_F(Audio, AnnouncedSixtyFourBitsTakeEffectAtTheNextResume) {
    unsigned char byte = 0;
    ASSERT_EQ(dispatch(effVendorSpecific, 0x43616B65, 0x7FFF0002, &byte, 64.0f), 1);
    host.resume(effect);
    expectSameAsReference<double>(
        1500,
        [&](double** in, double** out, int n) {
            // The callback's type says float, but the buffers hold doubles. The effect has to go
            // by the width announced before the last resume, or it would read each double as two
            // floats.
            effect->processReplacing(effect, reinterpret_cast<float**>(in),
                                     reinterpret_cast<float**>(out), n);
        },
        [](CutFilterEngine& e, double** in, double** out, int n) {
            e.processReplaceDouble(in, out, n);
        });

    // Precision requests store nothing: 32-bit announced again, 32-bit buffers at the next resume.
    EXPECT_EQ(dispatch(effSetProcessPrecision, 0, 1), 1);
    ASSERT_EQ(dispatch(effVendorSpecific, 0x43616B65, 0x7FFF0002, &byte, 32.0f), 1);
    host.resume(effect);
    expectSameAsReference<float>(
        100, [&](float** in, float** out, int n) { effect->processReplacing(effect, in, out, n); },
        [](CutFilterEngine& e, float** in, float** out, int n) { e.processReplace(in, out, n); });
}

// With the second input reported off, the first one feeds both outputs, so the channels must come
// out equal.
TEST_F(Audio, ResumeWithADisconnectedInputRunsOneInputToTwoOutputs) {
    host.inputConnected[1] = false;
    host.resume(effect);
    EXPECT_EQ(host.count(audioMasterPinConnected), 4);  // every pin is asked
    StereoBlock<float> block(1200);
    block.in[1] = nullptr;  // the unused input may be missing
    effect->processReplacing(effect, block.inputs(), block.outputs(), block.frames());
    // A sample that is no longer 9 proves the outputs were written. Without this check, two
    // untouched channels would also compare equal.
    EXPECT_NE(block.outL[5], 9.0f);
    EXPECT_EQ(block.outL, block.outR);

    host.inputConnected[1] = true;
    host.resume(effect);
    // The second half shows that reconnecting is noticed too. The right channel is the one
    // compared, because it is the one that was running from the left input.
    StereoBlock<float> stereo(1200), expected(1200);
    ReferenceEngine reference;
    effect->processReplacing(effect, stereo.inputs(), stereo.outputs(), stereo.frames());
    reference.engine.processReplace(expected.inputs(), expected.outputs(), expected.frames());
    EXPECT_EQ(stereo.outR, expected.outR);
}

// Pin 0 is the one reported off, yet the audio arrives through the first output pointer. The
// number of connected outputs matters here, not which of them it is.
TEST_F(Audio, ResumeWithOneOutputWritesOnlyTheFirst) {
    host.outputConnected[0] = false;
    host.resume(effect);
    StereoBlock<float> block(300);
    block.out[1] = nullptr;
    effect->processReplacing(effect, block.inputs(), block.outputs(), block.frames());
    EXPECT_NE(block.outL[0], 9.0f);
    EXPECT_EQ(block.outR, std::vector<float>(300, 9.0f));
}

TEST_F(Audio, ResumeClearsTheFilterMemories) {
    StereoBlock<float> loud(4096);
    // Scaling by 8 takes the left input up to a magnitude of 4, leaving plenty in the filter
    // memories for a resume to clear.
    for (float& s : loud.inL) s *= 8.0f;
    effect->processReplacing(effect, loud.inputs(), loud.outputs(), loud.frames());
    host.resume(effect);
    // The outputs start at 1, so a block that was never written can't pass for silence. The
    // comparison with zero is exact, so even a faint filter tail would fail.
    std::vector<float> silence(512, 0.0f), outL(512, 1.0f), outR(512, 1.0f);
    float* in[2] = {silence.data(), silence.data()};
    float* out[2] = {outL.data(), outR.data()};
    effect->processReplacing(effect, in, out, 512);
    EXPECT_EQ(outL, silence);
    EXPECT_EQ(outR, silence);
}

TEST_F(Audio, PeakQueryAnswersTheLargerChannelOnceThenZero) {
    dispatch(effSetProgram, 0, 3);  // 100 Hz: a 1 kHz tone passes nearly whole
    std::vector<float> left(4410), right(4410), outL(4410), outR(4410);
    for (std::size_t i = 0; i < left.size(); ++i) {
        // The left peak is about 0.25 and the right about 0.75, far enough apart to tell which
        // channel the query reports.
        left[i] = static_cast<float>(
            0.25 * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / 44100.0));
        right[i] = 3.0f * left[i];
    }
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outL.data(), outR.data()};
    effect->processReplacing(effect, in, out, 4410);
    float largestRight = 0.0f;
    for (float s : outR) largestRight = std::max(largestRight, std::fabs(s));
    // Reading index 4 returns the peak and empties it, so the value must be checked on the first
    // read; the second one below gets 0.
    EXPECT_EQ(effect->getParameter(effect, 4), largestRight);
    EXPECT_GT(largestRight, 0.7f);
    EXPECT_EQ(effect->getParameter(effect, 4), 0.0f);

    // With one output only that channel's peak counts.
    host.outputConnected[1] = false;
    host.resume(effect);
    float* oneOut[2] = {outL.data(), nullptr};
    effect->processReplacing(effect, in, oneOut, 4410);
    float largestLeft = 0.0f;
    for (float s : outL) largestLeft = std::max(largestLeft, std::fabs(s));
    EXPECT_EQ(effect->getParameter(effect, 4), largestLeft);
    // About 0.25 against half of about 0.75, roughly 0.375: the louder right channel can't have
    // contributed.
    EXPECT_LT(largestLeft, 0.5f * largestRight);
}

}  // namespace
