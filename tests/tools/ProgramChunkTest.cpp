// The plug-in's chunk layouts as the tool builds and reads them.
#include <gtest/gtest.h>

#include "tools/ProgramChunk.h"

namespace {

// Pins down the bytes of the plug-in's chunks: a four-byte version, then three little-endian
// floats for each program. A single program takes 4 + 12 = 16 bytes and a bank of four takes 4 +
// 48 = 52. Some checks use literal bytes, because a mistake shared by encoder and decoder would
// survive a round trip. The decoders return an empty optional for a wrong size or version.
TEST(ProgramChunk, ProgramIsVersionOneThenLittleEndianFloats) {
    const std::vector<std::uint8_t> bytes = ProgramChunk::encodeProgram({4000.0f, 1000.0f, 4.0f});
    const std::vector<std::uint8_t> expected = {1, 0, 0,    0,    0, 0, 0x7a, 0x45,
                                                0, 0, 0x7a, 0x44, 0, 0, 0x80, 0x40};
    EXPECT_EQ(bytes, expected);
}

TEST(ProgramChunk, BankPlacesProgramPValueIAtFourPlusTwelvePPlusFourI) {
    std::array<ProgramValues, 4> bank{};
    for (int p = 0; p < 4; ++p) {
        // Cutoffs 100 to 400 and orders 1 to 4 differ between programs, so a swapped program
        // shows.
        bank[static_cast<std::size_t>(p)] = {100.0f * static_cast<float>(p + 1), 1.0f,
                                             static_cast<float>(p + 1)};
    }
    const std::vector<std::uint8_t> bytes = ProgramChunk::encodeBank(bank);
    ASSERT_EQ(bytes.size(), ProgramChunk::kBankSize);
    const auto decoded = ProgramChunk::decodeBank(bytes);
    ASSERT_TRUE(decoded);
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ((*decoded)[p].leftCutoff, bank[p].leftCutoff);
        EXPECT_EQ((*decoded)[p].order, bank[p].order);
    }
    // Program 2's order (4 + 24 + 8 = 36) is 3.0f = 0x40400000.
    EXPECT_EQ(bytes[36 + 3], 0x40);
    EXPECT_EQ(bytes[36 + 2], 0x40);
}

TEST(ProgramChunk, DecodingRefusesOtherSizesAndVersions) {
    std::vector<std::uint8_t> program = ProgramChunk::encodeProgram({20.0f, 30.0f, 1.0f});
    const auto values = ProgramChunk::decodeProgram(program);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->rightCutoff, 30.0f);
    EXPECT_FALSE(ProgramChunk::decodeBank(program));

    std::vector<std::uint8_t> longer = program;
    // One byte too many is refused as well; the size has to match exactly.
    longer.push_back(0);
    EXPECT_FALSE(ProgramChunk::decodeProgram(longer));
    EXPECT_FALSE(ProgramChunk::decodeProgram({}));

    // The size is still right here, so the version byte alone must cause the refusal.
    program[0] = 2;
    EXPECT_FALSE(ProgramChunk::decodeProgram(program));
}

}  // namespace
