// Processing through the VST 3 interfaces against the VST 2.x module: the same
// noise, the same parameter values at the same sample offsets, bit-identical
// outputs on 32-bit and 64-bit buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "tests/vst3/Vst3Fixture.h"

namespace testing_vst3 {
namespace {

struct Change {
    int parameter;
    int offset;
    float normalized;
};

struct SliceCase {
    const char* name;
    int frames;
    std::vector<Change> changes;
};

const SliceCase kCases[] = {
    {"NoChange", 1500, {}},
    {"AtOffsetZero", 1024, {{0, 0, 0.3f}}},
    {"EachParameterMidBlock", 2048, {{0, 100, 0.2f}, {1, 700, 0.9f}, {2, 1300, 5.0f / 9}}},
    {"OneParameterTwice", 1024, {{2, 10, 1.0f / 9}, {2, 600, 8.0f / 9}}},
    {"TwoParametersAtOneOffset", 1000, {{0, 333, 0.7f}, {1, 333, 0.1f}}},
    {"OnTheLastSample", 512, {{1, 511, 0.05f}}},
    {"EveryFewSamples",
     300,
     {{0, 1, 0.1f}, {0, 2, 0.5f}, {0, 3, 0.9f}, {1, 3, 0.4f}, {2, 299, 0.0f}}},
};

// The VST 2.x module sliced at the changes' offsets: process up to a change,
// set the value, process on.
template <class Sample>
void runReference(const SliceCase& c, StereoBlock<Sample>& block) {
    Vst2Reference reference;
    std::vector<Change> changes = c.changes;
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.offset < b.offset; });
    int position = 0;
    for (const Change& change : changes) {
        if (change.offset > position) {
            Sample* in[2] = {block.in[0] + position, block.in[1] + position};
            Sample* out[2] = {block.out[0] + position, block.out[1] + position};
            reference.process(in, out, change.offset - position);
            position = change.offset;
        }
        reference.setParameter(change.parameter, change.normalized);
    }
    Sample* in[2] = {block.in[0] + position, block.in[1] + position};
    Sample* out[2] = {block.out[0] + position, block.out[1] + position};
    reference.process(in, out, c.frames - position);
}

class Vst3Slices : public Vst3Fixture,
                   public ::testing::WithParamInterface<std::tuple<SliceCase, bool>> {
protected:
    template <class Sample>
    void expectSameAsReference() {
        const SliceCase& c = std::get<0>(GetParam());
        start(sizeof(Sample) == 8 ? vst3::kSample64 : vst3::kSample32);
        ParameterChanges changes;
        for (const Change& change : c.changes) {
            changes.add(static_cast<vst3::ParamID>(change.parameter), change.offset,
                        change.normalized);
        }
        StereoBlock<Sample> block(static_cast<std::size_t>(c.frames));
        StereoBlock<Sample> expected(static_cast<std::size_t>(c.frames));
        ASSERT_EQ(process(block, 0, c.frames, &changes), vst3::kResultOk);
        runReference(c, expected);
        EXPECT_EQ(block.outL, expected.outL);
        EXPECT_EQ(block.outR, expected.outR);
        // The controller reads each parameter's last value.
        for (const Change& change : c.changes) {
            float last = change.normalized;
            for (const Change& later : c.changes) {
                if (later.parameter == change.parameter && later.offset >= change.offset)
                    last = later.normalized;
            }
            EXPECT_EQ(static_cast<float>(controller->getParamNormalized(change.parameter)), last);
        }
    }
};

TEST_P(Vst3Slices, SameBitsAsTheVst2ModuleSlicedAtTheOffsets) {
    if (std::get<1>(GetParam())) {
        expectSameAsReference<double>();
    } else {
        expectSameAsReference<float>();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Vst3Slices,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SliceCase, bool>>& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "_64" : "_32");
                         });

using Vst3Audio = Vst3Fixture;

// Plain values: VST 3 hosts send normalized values only, whose way back to
// hertz is not exact; plain values arrive whole in a state. A bank whose
// current program holds them sounds as the VST 2.x module given them in a
// program chunk, as tovera sends them.
TEST_F(Vst3Audio, PlainValuesInAStateMatchTheVst2ModulesProgramChunk) {
    struct Plain {
        float left, right, order;
    };
    const Plain settings[] = {{800.0f, 1000.0f, 4.0f},
                              {4000.0f, 4000.0f, 1.0f},
                              {20.0f, 12000.0f, 32.0f},
                              {123.456f, 7777.7f, 12.0f}};
    for (bool wide : {false, true}) {
        start(wide ? vst3::kSample64 : vst3::kSample32);
        for (const Plain& plain : settings) {
            const std::int32_t version = 1;
            const float values[3] = {plain.left, plain.right, plain.order};
            std::vector<unsigned char> bank = state();
            ASSERT_EQ(bank.size(), 4u + 4 * 12 + 4);  // the bank, then program 0
            std::memcpy(bank.data(), &version, 4);
            std::memcpy(bank.data() + 4, values, 12);  // program 0, the current one
            MemoryStream stream(bank);
            ASSERT_EQ(component->setState(&stream), vst3::kResultOk);
            component->setActive(0);
            component->setActive(1);  // cleared filter state, as the reference's

            Vst2Reference reference;
            unsigned char chunk[16];
            std::memcpy(chunk, &version, 4);
            std::memcpy(chunk + 4, values, 12);
            ASSERT_EQ(reference.host.dispatch(reference.effect, effSetChunk, 1, 16, chunk), 1);
            if (wide) {
                StereoBlock<double> block(777), expected(777);
                ASSERT_EQ(process(block, 0, 777), vst3::kResultOk);
                reference.process(expected.in, expected.out, 777);
                EXPECT_EQ(block.outL, expected.outL) << plain.left;
                EXPECT_EQ(block.outR, expected.outR) << plain.right;
            } else {
                StereoBlock<float> block(777), expected(777);
                ASSERT_EQ(process(block, 0, 777), vst3::kResultOk);
                reference.process(expected.in, expected.out, 777);
                EXPECT_EQ(block.outL, expected.outL) << plain.left;
                EXPECT_EQ(block.outR, expected.outR) << plain.right;
            }
        }
        processor->setProcessing(0);
        component->setActive(0);
    }
}

TEST_F(Vst3Audio, ChangesWithoutAudioStillTakeEffect) {
    // Hosts flush parameters with a call of no samples and no buffers.
    start(vst3::kSample32);
    ParameterChanges changes;
    changes.add(1, 0, 0.25);
    vst3::ProcessData data{};
    data.symbolicSampleSize = vst3::kSample32;
    data.inputParameterChanges = &changes;
    ASSERT_EQ(processor->process(data), vst3::kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(1)), 0.25f);
}

TEST_F(Vst3Audio, HostileProcessDataChangesNothingElse) {
    start(vst3::kSample32);
    StereoBlock<float> block(64);
    vst3::AudioBusBuffers mono{};
    mono.numChannels = 1;
    mono.channelBuffers32 = block.in;
    ParameterChanges changes;
    changes.add(0, -5, 0.5);           // before the block: at its start
    changes.add(7, 3, 0.5);            // no such parameter
    changes.add(1, 1 << 30, 0.5);      // after the block: at its end
    changes.add(2, 9, 1.0e300);        // far beyond the range: its end
    changes.add(2, 10, std::nan(""));  // no number: ignored
    vst3::ProcessData data{};
    data.symbolicSampleSize = vst3::kSample32;
    data.numSamples = 64;
    data.numInputs = data.numOutputs = 1;
    data.inputs = data.outputs = &mono;
    data.inputParameterChanges = &changes;
    EXPECT_EQ(processor->process(data), vst3::kResultOk);
    EXPECT_EQ(block.outL, std::vector<float>(64, 9.0f));  // one channel: nothing processed
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(0)), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(1)), 0.5f);
    EXPECT_EQ(controller->getParamNormalized(2), 1.0);
    data.symbolicSampleSize = 5;
    data.inputParameterChanges = nullptr;
    EXPECT_EQ(processor->process(data), vst3::kResultOk);
    EXPECT_EQ(block.outL, std::vector<float>(64, 9.0f));
}

}  // namespace
}  // namespace testing_vst3
