// The core as the formats that speak plain values use it: a plain value set
// directly runs exactly as the same value restored from a program chunk, and
// is limited the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/FilterCore.h"
#include "core/StateChunk.h"
#include "params/ParamIndex.h"
#include "params/Parameter.h"

namespace {

constexpr int kFrames = 256;

struct Core {
    Core() {
        core.init();
        core.setSampleRate(44100.0f);
        core.resume(2, 2);
    }
    double plain(int index) const { return core.parameter(index)->getPlain(); }
    // Noise through both channels; the outputs, left then right.
    std::vector<float> run() {
        std::vector<float> in(2 * kFrames);
        std::vector<float> out(2 * kFrames);
        unsigned seed = 1;
        for (float& x : in) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        float* inputs[2] = {in.data(), in.data() + kFrames};
        float* outputs[2] = {out.data(), out.data() + kFrames};
        core.processReplacing(inputs, outputs, kFrames);
        return out;
    }
    FilterCore core;
};

std::vector<unsigned char> programChunk(float left, float right, float order) {
    std::vector<unsigned char> chunk(state_chunk::kProgramSize);
    state_chunk::writeVersion(chunk.data());
    const float values[3] = {left, right, order};
    for (int i = 0; i < 3; ++i) {
        state_chunk::writeValue(chunk.data(), state_chunk::valueOffset(0, i), values[i]);
    }
    return chunk;
}

TEST(FilterCorePlainValues, RunBitForBitAsTheSameValuesFromAProgramChunk) {
    const struct {
        double left, right, order;
    } cases[] = {{800.0, 1000.0, 4.0}, {20.0, 21999.5, 32.0}, {123.456, 7000.1, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Core direct;
        Core chunked;
        direct.core.setParameterPlain(kLeftCutoff, c.left);
        direct.core.setParameterPlain(kRightCutoff, c.right);
        direct.core.setParameterPlain(kSlope, c.order);
        const auto chunk = programChunk(static_cast<float>(c.left), static_cast<float>(c.right),
                                        static_cast<float>(c.order));
        ASSERT_TRUE(chunked.core.setChunk(chunk.data(), chunk.size(), true));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(direct.plain(i), chunked.plain(i)) << i;
        const std::vector<float> a = direct.run();
        const std::vector<float> b = chunked.run();
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    }
}

TEST(FilterCorePlainValues, LimitedAsAChunkIsAndNonsenseChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int index;
        double plain;
        double expected;  // NaN: unchanged
    } cases[] = {
        {kLeftCutoff, 30000.0, 22000.0},  // the highest cut-off at 44100 Hz
        {kRightCutoff, 5.0, 20.0},
        {kSlope, 5.0, 6.0},  // the table's order that runs
        {kSlope, 12.0, 12.0},
        {kLeftCutoff, nan, nan},
        {kRightCutoff, inf, nan},
        {kLeftCutoff, 1e300, nan},  // no float holds it
        {kPeakReadout, 100.0, nan},
        {-1, 100.0, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.plain);
        Core core;
        std::vector<double> before;
        for (int i = 0; i < 3; ++i) before.push_back(core.plain(i));
        core.core.setParameterPlain(c.index, c.plain);
        for (int i = 0; i < 3; ++i) {
            const bool changed = i == c.index && !std::isnan(c.expected);
            EXPECT_EQ(core.plain(i), changed ? c.expected : before[i]) << i;
        }
    }
}

}  // namespace
