// The core as the formats other than VST 2.x use it: a plain value set
// directly runs exactly as the same value restored from a program chunk, and
// is limited the same way; the whole state carries the current program.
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

// A core brought up in the order init, sample rate, resume with two inputs and two outputs. The
// tests build a new one for each side of a comparison, so no filter state or parameter carries
// over from another case.
struct Core {
    Core() {
        core.init();
        core.setSampleRate(44100.0f);
        core.resume(2, 2);
    }
    // Dereferences the parameter unchecked, so the index must be one the core has; the tests ask
    // only for 0 to 2, even where they set index -1.
    double plain(int index) const { return core.parameter(index)->getPlain(); }
    // Noise through both channels; the outputs, left then right.
    std::vector<float> run() {
        // One buffer for both channels: left at 0 to 255, right at 256 to 511.
        std::vector<float> in(2 * kFrames);
        std::vector<float> out(2 * kFrames);
        unsigned seed = 1;
        for (float& x : in) {
            // The fixed seed and wrapping unsigned arithmetic give every run the same input, which
            // a bitwise comparison of two cores needs.
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 of 32 bits fit a float exactly, giving -0.5 up to but not including
            // 0.5. The first seed, 1015568748, shifts to 3967065 and yields about -0.2635.
            x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        float* inputs[2] = {in.data(), in.data() + kFrames};
        float* outputs[2] = {out.data(), out.data() + kFrames};
        core.processReplacing(inputs, outputs, kFrames);
        return out;
    }
    FilterCore core;
};

// Builds the chunk of a single program: the version, then the three values at the offsets of
// program 0. Values arrive as float because the chunk holds them so.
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
    // 123.456 and 7000.1 have no exact float form, so the double given directly must end up as the
    // same rounded value the chunk carries.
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
        // True selects a program chunk rather than a bank. A refusal ends the test here, as the
        // comparisons below would mean nothing.
        ASSERT_TRUE(chunked.core.setChunk(chunk.data(), chunk.size(), true));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(direct.plain(i), chunked.plain(i)) << i;
        const std::vector<float> a = direct.run();
        const std::vector<float> b = chunked.run();
        // Bytes are compared, not values: even 0.0 against -0.0 would fail.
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
            // NaN equals nothing, itself included, so the marker needs isnan. For the right
            // cut-off set to 5.0, that index must read 20.0 and the other two must keep their
            // earlier values.
            const bool changed = i == c.index && !std::isnan(c.expected);
            EXPECT_EQ(core.plain(i), changed ? c.expected : before[i]) << i;
        }
    }
}

// Copies the bytes the core points to, so a snapshot can be compared after the core has changed.
std::vector<unsigned char> stateOf(FilterCore& core) {
    void* data = nullptr;
    const std::size_t size = core.getState(&data);
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

TEST(FilterCoreState, CarriesEveryProgramAndTheCurrentOne) {
    Core saved;
    // The program is selected before the value is set, so 777.0 lands in program 2.
    saved.core.setProgram(2);
    saved.core.setParameterPlain(kLeftCutoff, 777.0);
    const std::vector<unsigned char> state = stateOf(saved.core);
    ASSERT_EQ(state.size(), state_chunk::kStateSize);
    void* bank = nullptr;
    ASSERT_EQ(saved.core.getChunk(&bank, false), state_chunk::kBankSize);
    // The state begins with the bank's bytes; the current program follows at offset kBankSize.
    EXPECT_EQ(std::memcmp(state.data(), bank, state_chunk::kBankSize), 0);

    Core restored;
    ASSERT_TRUE(restored.core.setState(state.data(), state.size()));
    EXPECT_EQ(restored.core.getProgram(), 2);
    EXPECT_EQ(restored.plain(kLeftCutoff), 777.0);
    EXPECT_EQ(stateOf(restored.core), state);
    const std::vector<float> a = saved.run();
    const std::vector<float> b = restored.run();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);

    // A bank chunk alone restores the programs and keeps the current one.
    Core other;
    other.core.setProgram(1);
    ASSERT_TRUE(other.core.setState(bank, state_chunk::kBankSize));
    EXPECT_EQ(other.core.getProgram(), 1);
    // Selecting program 2 shows that its 777.0 arrived although program 1 stayed current.
    other.core.setProgram(2);
    EXPECT_EQ(other.plain(kLeftCutoff), 777.0);
}

TEST(FilterCoreState, AnythingElseIsRefusedWhole) {
    Core source;
    const std::vector<unsigned char> good = stateOf(source.core);
    // Each call patches a fresh copy of the good state, so a case has exactly one defect.
    auto with = [&](std::size_t offset, std::int32_t bits) {
        std::vector<unsigned char> state = good;
        state_chunk::writeInt(state.data(), offset, bits);
        return state;
    };
    // The bit pattern of a quiet NaN in a 32-bit float, written through writeInt because a value
    // takes the same four bytes.
    const std::int32_t nanBits = 0x7FC00000;
    const struct {
        const char* what;
        std::vector<unsigned char> state;
    } cases[] = {
        {"one byte short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"one byte long", [&] { auto s = good; s.push_back(0); return s; }()},
        {"empty", {}},
        {"program 4", with(state_chunk::kBankSize, 4)},
        {"program -1", with(state_chunk::kBankSize, -1)},
        {"version 2", with(0, 2)},
        {"a NaN value", with(state_chunk::valueOffset(3, 1), nanBits)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Core core;
        // Moves the core off its starting state, so that a refused state applied in part would
        // show in the bytes compared below.
        core.core.setProgram(3);
        core.core.setParameterPlain(kRightCutoff, 333.0);
        const std::vector<unsigned char> before = stateOf(core.core);
        EXPECT_FALSE(core.core.setState(c.state.data(), c.state.size()));
        EXPECT_EQ(stateOf(core.core), before);
    }
    Core core;
    // The size is right here, so the null pointer itself must be refused.
    EXPECT_FALSE(core.core.setState(nullptr, state_chunk::kStateSize));
}

}  // namespace
