// State chunks through the dispatcher: the formats handed out, round trips,
// restores of programs and banks, and the chunks that are refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/shell/EffectFixture.h"

namespace {

// Builds state chunks by hand, sends them through the dispatcher and reads the result back as
// chunks, display texts and parameters. A chunk is a 4-byte version followed by 32-bit floats:
// three values make a 16-byte program, twelve make a 52-byte bank of four programs. Accepted
// chunks must show up in the current program and in the stored ones. Refused chunks must leave
// both the values and the buffers already handed out as they were.
std::vector<unsigned char> makeChunk(std::int32_t version, std::vector<float> values) {
    std::vector<unsigned char> bytes(4 + 4 * values.size());
    std::memcpy(bytes.data(), &version, 4);  // the test machine is little-endian
    std::memcpy(bytes.data() + 4, values.data(), 4 * values.size());
    return bytes;
}

// The chunk must hold at least its 4 version bytes, because the subtraction is unsigned and would
// wrap. 16 bytes give 3 values and 52 give 12.
std::vector<float> valuesOf(const std::vector<unsigned char>& chunk) {
    std::vector<float> values((chunk.size() - 4) / 4);
    std::memcpy(values.data(), chunk.data() + 4, 4 * values.size());
    return values;
}

std::int32_t versionOf(const std::vector<unsigned char>& chunk) {
    std::int32_t version = 0;
    std::memcpy(&version, chunk.data(), 4);
    return version;
}

// Three values per program: left cut-off, right cut-off, slope order. Value v of program p sits at
// 3 * p + v, so index 8 is program 2's slope and index 11 is program 3's.
const std::vector<float> kFactoryBank = {4000, 4000, 4, 8000, 8000, 4, 800, 1000, 4, 100, 100, 32};

using Chunks = EffectFixture;

TEST_F(Chunks, FormatsAfterSetUp) {
    const auto program = chunk(true);
    ASSERT_EQ(program.size(), 16u);
    EXPECT_EQ(versionOf(program), 1);
    EXPECT_EQ(valuesOf(program), (std::vector<float>{4000, 4000, 4}));
    const auto bank = chunk(false);
    ASSERT_EQ(bank.size(), 52u);
    EXPECT_EQ(versionOf(bank), 1);
    EXPECT_EQ(valuesOf(bank), kFactoryBank);
}

TEST_F(Chunks, RoundTripsRestoreTheSameValues) {
    setParameter(0, 0.3f);
    setParameter(2, 0.9f);
    const auto bank = chunk(false);
    const auto program = chunk(true);
    // Program 3 still has its factory values, so the restore has something to change. Program 0
    // already holds the edits, and there a restore that did nothing would pass.
    dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(setChunk(program, true), 1);
    EXPECT_EQ(chunk(true), program);
    dispatch(effSetProgram, 0, 0);
    // The bank was saved before program 3 took over program 0's values, so this restore has to
    // undo that as well.
    EXPECT_EQ(setChunk(bank, false), 1);
    EXPECT_EQ(chunk(false), bank);
}

TEST_F(Chunks, ProgramChunkRestoresTheCurrentProgram) {
    EXPECT_EQ(setChunk(makeChunk(1, {1000, 2000, 4}), true), 1);
    EXPECT_EQ(text(effGetParamDisplay, 0), "1000.000");
    EXPECT_EQ(text(effGetParamDisplay, 1), "2000.000");
    // The chunk stores the filter order and the display shows 6 per order: 4 * 6 = 24.
    EXPECT_EQ(text(effGetParamDisplay, 2), "24");
    // A program chunk carries no name, so the current program keeps its own.
    EXPECT_EQ(text(effGetProgramName), "4 kHz");
}

TEST_F(Chunks, BankRestoreWhileProgramTwoIsCurrent) {
    dispatch(effSetProgram, 0, 2);
    std::vector<float> values = kFactoryBank;
    values[6] = 1500;  // program 2, left
    values[8] = 8;     // program 2, slope
    values[0] = 500;   // program 0, left
    ASSERT_EQ(setChunk(makeChunk(1, values), false), 1);
    EXPECT_EQ(dispatch(effGetProgram), 2);
    EXPECT_EQ(text(effGetProgramName), "800 Hz L 1 kHz R");
    EXPECT_EQ(text(effGetProgramNameIndexed, 0), "4 kHz");
    EXPECT_EQ(text(effGetParamDisplay, 0), "1500.000");
    // The normalized value is logarithmic between 20 and 22000 Hz: ln(75) / ln(1100) is about
    // 0.6165.
    EXPECT_NEAR(parameter(0), std::log(1500.0 / 20.0) / std::log(22000.0 / 20.0), 1e-6);
    EXPECT_EQ(text(effGetParamDisplay, 2), "48");
    // Program 0 was restored in the background, and its new cut-off shows once it is selected.
    dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(text(effGetParamDisplay, 0), "500.0000");
}

// The 52-byte size marks the chunk as a bank even when the host calls it a preset. The reverse, a
// 16-byte program offered as a bank, is refused in the table below.
TEST_F(Chunks, BankChunkOfferedAsPresetIsRestoredAsBank) {
    std::vector<float> values = kFactoryBank;
    values[0] = 321;
    EXPECT_EQ(setChunk(makeChunk(1, values), true), 1);
    EXPECT_EQ(text(effGetParamDisplay, 0), "321.0000");
}

TEST_F(Chunks, CutoffsAreClampedWhenPushedAndSlopesStoredAsTheOrderThatRuns) {
    // The cut-offs are pulled to the limits of 22000 and 20 Hz, and order 0 becomes 1. Below,
    // order 100 ends at 32, shown as 32 * 6 = 192.
    ASSERT_EQ(setChunk(makeChunk(1, {30000, 10, 0}), true), 1);
    EXPECT_EQ(valuesOf(chunk(true)), (std::vector<float>{22000, 20, 1}));
    ASSERT_EQ(setChunk(makeChunk(1, {1000, 1000, 100}), true), 1);
    EXPECT_EQ(text(effGetParamDisplay, 2), "192");
    ASSERT_EQ(setChunk(makeChunk(1, {1000, 1000, 5}), true), 1);
    EXPECT_EQ(text(effGetParamDisplay, 2), "36");  // order 6 runs, and shows
    EXPECT_EQ(valuesOf(chunk(true))[2], 6.0f);
}

struct RefusedChunk {
    const char* what;
    std::vector<unsigned char> bytes;
    bool isPreset;
};

class RefusedChunks : public EffectFixture, public ::testing::WithParamInterface<RefusedChunk> {};

TEST_P(RefusedChunks, ChangeNothingNotEvenTheBuffers) {
    const RefusedChunk& c = GetParam();
    // The buffers handed out last stay the effect's: watch them through the host's pointers.
    void* programData = nullptr;
    void* bankData = nullptr;
    dispatch(effGetChunk, 1, 0, &programData);
    dispatch(effGetChunk, 0, 0, &bankData);
    const std::vector<unsigned char> programBefore(static_cast<unsigned char*>(programData),
                                                   static_cast<unsigned char*>(programData) + 16);
    const std::vector<unsigned char> bankBefore(static_cast<unsigned char*>(bankData),
                                                static_cast<unsigned char*>(bankData) + 52);

    // The dispatcher takes a non-const pointer while the test parameter is const, so a copy is
    // sent.
    std::vector<unsigned char> bytes = c.bytes;
    EXPECT_EQ(dispatch(effSetChunk, c.isPreset ? 1 : 0, static_cast<VstIntPtr>(bytes.size()),
                       bytes.data()),
              0);
    // The buffers are compared before chunk(false) asks for a new bank chunk, since that request
    // may fill the same buffer again.
    EXPECT_EQ(std::memcmp(programData, programBefore.data(), 16), 0);
    EXPECT_EQ(std::memcmp(bankData, bankBefore.data(), 52), 0);
    EXPECT_EQ(valuesOf(chunk(false)), kFactoryBank);
}

std::vector<float> bankWith(std::size_t position, float value) {
    std::vector<float> values = kFactoryBank;
    values[position] = value;
    return values;
}

// The wrong sizes lie right beside the valid 16 and 52. The NaN at position 11 is the bank's last
// value, so the whole bank has to be checked before any of it is applied.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedChunks,
    ::testing::Values(
        RefusedChunk{"program chunk offered for a bank", makeChunk(1, {1000, 2000, 4}), false},
        RefusedChunk{"program version 2", makeChunk(2, {1000, 2000, 4}), true},
        RefusedChunk{"bank version 2", makeChunk(2, kFactoryBank), false},
        RefusedChunk{"bank version 0", makeChunk(0, kFactoryBank), true},
        RefusedChunk{"size 15", std::vector<unsigned char>(15, 1), true},
        RefusedChunk{"size 17", std::vector<unsigned char>(17, 1), true},
        RefusedChunk{"size 51", std::vector<unsigned char>(51, 1), false},
        RefusedChunk{"program NaN", makeChunk(1, {NAN, 2000, 4}), true},
        RefusedChunk{"program infinite slope", makeChunk(1, {1000, 2000, INFINITY}), true},
        RefusedChunk{"bank NaN in program 3", makeChunk(1, bankWith(11, NAN)), false},
        RefusedChunk{"bank -inf cut-off", makeChunk(1, bankWith(4, -INFINITY)), false}),
    [](const ::testing::TestParamInfo<RefusedChunk>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            // Test names may hold only letters, digits and underscores, so "size 15" becomes
            // "size_15". Descriptions must still differ after this replacement. The cast keeps a
            // negative char out of isalnum, where it would be undefined.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(Chunks, NullDataAndNegativeSizesAreRefused) {
    EXPECT_EQ(dispatch(effSetChunk, 1, 16, nullptr), 0);
    std::vector<unsigned char> bytes = makeChunk(1, {1000, 2000, 4});
    // The bytes form a valid program chunk, so the negative size is the only ground for refusal.
    EXPECT_EQ(dispatch(effSetChunk, 1, -16, bytes.data()), 0);
    EXPECT_EQ(dispatch(effGetChunk, 1, 0, nullptr), 0);
}

}  // namespace
