// Whatever a host sends must get an answer and leave the instance working:
// every opcode with strange indices, values, floats and null pointers, and
// audio calls with missing buffers or no frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/shell/EffectFixture.h"

namespace {

// The instance still answers and processes after the storm.
void expectStillWorking(ModuleHost& host, AEffect* effect) {
    EXPECT_EQ(host.dispatch(effect, effGetVstVersion), 2400);
    // The calls before may have left an odd rate, another program or a suspended state, so known
    // values are set again before audio is judged.
    host.dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    host.dispatch(effect, effSetProgram, 0, 0);
    host.resume(effect);
    // The outputs start at 9.0, a marker that tells a buffer nobody wrote from a processed one; a
    // check for finite values alone would accept the untouched buffer.
    std::vector<float> in(64, 0.5f), outL(64, 9.0f), outR(64, 9.0f);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    effect->processReplacing(effect, inputs, outputs, 64);
    EXPECT_TRUE(std::isfinite(outL[63]));
    EXPECT_NE(outL[63], 9.0f);
}

using HostileCalls = EffectFixture;

TEST_F(HostileCalls, EveryOpcodeWithStrangeArgumentsAndNullPointers) {
    // A mix of indices in use, near misses and both ends of the 32-bit range. The minimum matters
    // because it has no positive counterpart, so code that negates it overflows.
    const VstInt32 indices[] = {0,
                                1,
                                2,
                                4,
                                -1,
                                1000,
                                std::numeric_limits<VstInt32>::min(),
                                std::numeric_limits<VstInt32>::max()};
    // 52 is the size of a bank chunk, 4 bytes and then 12 for each of 4 programs, and 16 is 4 +
    // 12. With them the size looks right while the pointer is null.
    const VstIntPtr values[] = {0,
                                1,
                                -1,
                                52,
                                16,
                                std::numeric_limits<VstIntPtr>::max(),
                                std::numeric_limits<VstIntPtr>::min()};
    const float opts[] = {0.0f, -1.0f, 44100.0f, NAN, INFINITY, -INFINITY, 1e30f, 64.0f};
    for (VstInt32 opcode = 0; opcode <= 90; ++opcode) {
        // effClose destroys the instance, and the calls that follow would then go to freed memory.
        if (opcode == effClose) continue;
        // These two opcodes carry a second pointer in the value argument, so a number such as 52
        // would be read as an address. Only the zero, a null pointer, is sent for them.
        const bool valueIsPointer =
            opcode == effSetSpeakerArrangement || opcode == effGetSpeakerArrangement;
        for (VstInt32 index : indices) {
            for (VstIntPtr value : values) {
                if (valueIsPointer && value != 0) continue;  // a host's pointer, not a number
                for (float opt : opts) {
                    dispatch(opcode, index, value, nullptr, opt);
                }
            }
        }
    }
    expectStillWorking(host, effect);
}

TEST_F(HostileCalls, EveryOpcodeWithARoomyBuffer) {
    // The alignment lets an answer be stored here as a record with pointers or 64-bit members.
    alignas(16) unsigned char buffer[1024];
    for (VstInt32 opcode = 0; opcode <= 90; ++opcode) {
        if (opcode == effClose || opcode == effSetChunk || opcode == effSetSpeakerArrangement ||
            opcode == effGetSpeakerArrangement || opcode == effProcessEvents) {
            continue;  // they read the buffer as a record of the host's
        }
        for (VstInt32 index : {0, 1, 3, 4, -5}) {
            // Cleared before every call, so a changed last byte belongs to the opcode named in the
            // message and not to an earlier one.
            std::memset(buffer, 0, sizeof buffer);
            dispatch(opcode, index, 0, buffer, 0.0f);
            EXPECT_EQ(buffer[sizeof buffer - 1], 0) << "opcode " << opcode;
        }
    }
    expectStillWorking(host, effect);
}

TEST_F(HostileCalls, ChunksOfEverySizeAndContent) {
    std::vector<unsigned char> bytes(256);
    // The multiplication wraps at 256 and gives a scattered pattern: index 4 holds 148 and index 7
    // holds 3. Read as floats, such bytes are arbitrary values.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37);
    // The first four bytes are set apart from the pattern to 1, 0, 0, 0; the values of a chunk
    // begin behind them, at byte 4.
    bytes[0] = 1;
    bytes[1] = bytes[2] = bytes[3] = 0;
    // No positive size exceeds the 256 bytes of the buffer, so reading as far as the size says
    // stays inside it. The negative one must not be turned into a huge unsigned length.
    for (VstIntPtr size : {VstIntPtr{0}, VstIntPtr{4}, VstIntPtr{16}, VstIntPtr{52}, VstIntPtr{256},
                           VstIntPtr{-52}}) {
        for (VstInt32 preset : {0, 1, 7}) {
            dispatch(effSetChunk, preset, size, bytes.data());
        }
    }
    expectStillWorking(host, effect);
}

TEST_F(HostileCalls, ParametersWithAnyIndexAndValue) {
    for (VstInt32 index : {-1, 0, 1, 2, 3, 4, 5, 1 << 20}) {
        for (float value : {-1e30f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e30f, NAN, INFINITY}) {
            effect->setParameter(effect, index, value);
            // Reading back has to give a finite number even right after NAN or INFINITY was set,
            // and also for an index that has no parameter.
            EXPECT_TRUE(std::isfinite(effect->getParameter(effect, index)))
                << index << " " << value;
        }
    }
    expectStillWorking(host, effect);
}

// Hosts read parameters back as 0..1; a value beyond either end is taken as
// that end, for the slope (kept as a normalized value) as for the cut-offs.
TEST_F(HostileCalls, ParameterValuesBeyondTheRangeReadBackAsItsEnds) {
    // The first value is close to the lowest float, so scaling it before limiting it could
    // overflow to infinity.
    const struct {
        float value;
        float expected;
    } cases[] = {{-3.4e38f, 0.0f}, {-1.0f, 0.0f}, {1.5f, 1.0f}, {1e30f, 1.0f}};
    for (VstInt32 index : {0, 1, 2}) {
        for (const auto& c : cases) {
            effect->setParameter(effect, index, c.value);
            // Compared exactly: the ends have to come back as 0 and 1 without a rounding error
            // from the conversion to Hz and back.
            EXPECT_EQ(effect->getParameter(effect, index), c.expected) << index << " " << c.value;
        }
    }
    expectStillWorking(host, effect);
}

TEST_F(HostileCalls, AudioWithoutFramesOrBuffers) {
    std::vector<float> samples(32, 0.25f);
    std::vector<double> doubles(32, 0.25);
    // Both channels, and input and output alike, share one buffer. Any processing would overwrite
    // the 0.25 samples, which makes the comparison further down a proof that nothing ran.
    float* channels[2] = {samples.data(), samples.data()};
    float* missing[2] = {samples.data(), nullptr};
    double* doubleChannels[2] = {doubles.data(), doubles.data()};
    double* doubleMissing[2] = {nullptr, doubles.data()};
    // Negative counts must not reach a loop or a size as large unsigned numbers.
    for (VstInt32 frames : {0, -1, -1024, std::numeric_limits<VstInt32>::min()}) {
        effect->processReplacing(effect, channels, channels, frames);
        effect->process(effect, channels, channels, frames);
        effect->processDoubleReplacing(effect, doubleChannels, doubleChannels, frames);
    }
    EXPECT_EQ(samples, std::vector<float>(32, 0.25f));
    // Both counts fit the 32 samples, so here the missing buffers are the sole reason to do
    // nothing.
    for (VstInt32 frames : {1, 32}) {
        effect->processReplacing(effect, nullptr, channels, frames);
        effect->processReplacing(effect, channels, nullptr, frames);
        effect->processReplacing(effect, missing, channels, frames);
        // One output is present and the other is null. The present one has to stay as it was too,
        // so a block is dropped whole and not processed for half of its channels.
        effect->processReplacing(effect, channels, missing, frames);
        effect->process(effect, missing, missing, frames);
        effect->processDoubleReplacing(effect, doubleMissing, doubleChannels, frames);
        effect->processDoubleReplacing(effect, doubleChannels, doubleMissing, frames);
        effect->processDoubleReplacing(effect, nullptr, nullptr, frames);
    }
    EXPECT_EQ(samples, std::vector<float>(32, 0.25f));
    EXPECT_EQ(doubles, std::vector<double>(32, 0.25));
    expectStillWorking(host, effect);
}

TEST_F(HostileCalls, ProcessingBeforeAnyResumeAndSuspendWithoutResume) {
    // A suspend is sent with no resume before it in this test, and the block below is processed
    // without one as well.
    dispatch(effMainsChanged, 0, 0);
    std::vector<float> in(2500, 0.1f), out(2500, 9.0f);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out.data(), out.data()};
    effect->processReplacing(effect, inputs, outputs, 2500);
    // The last of 2500 frames has lost its marker, so the call got to the end of the long block.
    EXPECT_NE(out[2499], 9.0f);
}

TEST(HostileInstances, OpenedTwiceClosedOnceAsOneScannerDoes) {
    ModuleHost host;
    host.versionAnswer = 2;
    AEffect* first = host.open();
    AEffect* second = host.open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    host.close(first);
    // Closing the first instance must not tear down anything the second one still needs.
    EXPECT_EQ(host.dispatch(second, effGetVstVersion), 2400);
    host.close(second);  // the test closes what the scanner leaves open
}

}  // namespace
