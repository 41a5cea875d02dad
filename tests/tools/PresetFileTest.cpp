// .fxp/.fxb reading and writing: round trips of all four forms, files as
// other hosts write them, and damaged files refused with a reason.
#include <gtest/gtest.h>

#include "platform/vst2/AEffect.h"
#include "tools/PresetFile.h"

namespace {

// Builds presets in memory, one factory for each pairing of program or bank with chunk or
// parameters, and sends them through serialize() and PresetFile::parse(). Round trips compare the
// fields, layout tests read integers at fixed offsets, and damage tests overwrite or cut the bytes
// before parsing. parse() gives an empty optional and an error text when it refuses. parsed()
// wraps it for bytes that have to be accepted.
constexpr std::int32_t kId = fourCharCode('T', 'v', 'r', '1');

// The 16 chunk bytes fix the sizes used below: a 76-byte file with the chunk size at offset 56.
// formatVersion keeps its default, which the layout test expects to find as 1.
PresetFile chunkProgram() {
    PresetFile p;
    p.kind = PresetKind::kProgram;
    p.form = PresetForm::kChunk;
    p.pluginId = kId;
    p.pluginVersion = 1;
    p.count = 3;
    p.name = "4 kHz";
    p.chunk = {1, 0, 0, 0, 0, 0, 0x7a, 0x45, 0, 0, 0x7a, 0x45, 0, 0, 0x80, 0x40};
    return p;
}

PresetFile parameterProgram(const std::string& name, std::vector<float> values) {
    PresetFile p;
    p.form = PresetForm::kParameters;
    p.pluginId = kId;
    p.name = name;
    p.parameters = std::move(values);
    // Counted from p.parameters, since values has already been moved from.
    p.count = static_cast<std::int32_t>(p.parameters.size());
    return p;
}

// formatVersion is 2 because the current program counts from that version on; in a version 1 bank
// the 3 set here would read back as 0.
PresetFile chunkBank() {
    PresetFile b;
    b.kind = PresetKind::kBank;
    b.form = PresetForm::kChunk;
    b.formatVersion = 2;
    b.pluginId = kId;
    b.count = 4;
    b.currentProgram = 3;
    b.chunk = std::vector<std::uint8_t>(52, 7);
    return b;
}

PresetFile parameterBank() {
    PresetFile b;
    b.kind = PresetKind::kBank;
    b.form = PresetForm::kParameters;
    b.pluginId = kId;
    b.programs = {parameterProgram("one", {0.25f, 0.5f, 1.0f}),
                  parameterProgram("two", {0.0f, 0.75f, 0.125f})};
    // Must agree with the number of entries in programs, because parsing relies on the stored
    // count.
    b.count = 2;
    return b;
}

// The bytes are widened to unsigned before the shift, so a first byte of 0x80 or more does not run
// into the sign bit of an int. The caller must make sure that offset + 3 lies inside the vector.
std::int32_t bigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>((std::uint32_t{bytes[offset]} << 24) |
                                     (std::uint32_t{bytes[offset + 1]} << 16) |
                                     (std::uint32_t{bytes[offset + 2]} << 8) | bytes[offset + 3]);
}

// Puts the highest byte first by shifting 24, 16, 8 and 0 bits: 17 becomes 0, 0, 0, 17. The
// unsigned copy lets negative values through as two's complement, so -4 becomes ff ff ff fc.
void setBigEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

PresetFile parsed(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    const auto preset = PresetFile::parse(bytes, error);
    EXPECT_TRUE(preset) << error;
    // After a refusal the caller gets a default preset, so its comparisons can still run instead
    // of reading an empty optional.
    return preset.value_or(PresetFile{});
}

// Compares field by field and calls itself for the programs of a bank, whose own programs are
// empty, which ends the recursion.
void expectSame(const PresetFile& a, const PresetFile& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.form, b.form);
    EXPECT_EQ(a.formatVersion, b.formatVersion);
    EXPECT_EQ(a.pluginId, b.pluginId);
    EXPECT_EQ(a.pluginVersion, b.pluginVersion);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.currentProgram, b.currentProgram);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.parameters, b.parameters);
    EXPECT_EQ(a.chunk, b.chunk);
    // ASSERT leaves this function on a mismatch, before the loop could index past the end of
    // b.programs.
    ASSERT_EQ(a.programs.size(), b.programs.size());
    for (std::size_t i = 0; i < a.programs.size(); ++i) {
        expectSame(a.programs[i], b.programs[i]);
    }
}

TEST(PresetFile, EveryFormSurvivesARoundTrip) {
    for (const PresetFile& preset :
         {chunkProgram(), parameterProgram("p", {0.5f, 1.0f}), chunkBank(), parameterBank()}) {
        expectSame(parsed(preset.serialize()), preset);
    }
}

TEST(PresetFile, ChunkProgramHasTheStandardLayout) {
    const std::vector<std::uint8_t> bytes = chunkProgram().serialize();
    // A 60-byte header and the 16-byte chunk; the fixed offsets below need at least this much.
    ASSERT_EQ(bytes.size(), 60u + 16u);
    EXPECT_EQ(bigEndianAt(bytes, 0), kCcnKMagic);
    // The size field leaves out the magic and itself, 8 bytes in all: 76 - 8 = 68.
    EXPECT_EQ(bigEndianAt(bytes, 4), static_cast<std::int32_t>(bytes.size() - 8));
    EXPECT_EQ(bigEndianAt(bytes, 8), kFxProgramChunkMagic);
    EXPECT_EQ(bigEndianAt(bytes, 12), 1);
    EXPECT_EQ(bigEndianAt(bytes, 16), kId);
    EXPECT_EQ(bigEndianAt(bytes, 24), 3);
    // Reads up to the first zero, so this also needs the name to be terminated inside its field,
    // which ends before offset 56.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28])), "4 kHz");
    EXPECT_EQ(bigEndianAt(bytes, 56), 16);
    EXPECT_EQ(bytes[60], 1);  // the chunk as the plug-in gave it
}

TEST(PresetFile, ChunkBankHasTheStandardLayout) {
    const std::vector<std::uint8_t> bytes = chunkBank().serialize();
    // 156 bytes of header, 4 for the chunk size and 52 of chunk make 212.
    ASSERT_EQ(bytes.size(), 160u + 52u);
    EXPECT_EQ(bigEndianAt(bytes, 8), kFxBankChunkMagic);
    EXPECT_EQ(bigEndianAt(bytes, 12), 2);
    EXPECT_EQ(bigEndianAt(bytes, 24), 4);
    EXPECT_EQ(bigEndianAt(bytes, 28), 3);
    // The 124 bytes between the current program at 28 and the chunk size at 156.
    for (std::size_t i = 32; i < 156; ++i) {
        ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;
    }
    EXPECT_EQ(bigEndianAt(bytes, 156), 52);
}

TEST(PresetFile, ReadsFilesWhateverTheirByteSizeSays) {
    // Some writers count the whole file, some write nonsense; the chunk
    // size and the file's length decide.
    for (std::int32_t byteSize : {0, 76, -1, 0x7fffffff}) {
        std::vector<std::uint8_t> bytes = chunkProgram().serialize();
        // 76 counts the whole file where serialize() stores 68; the other values fit no file of
        // this size.
        setBigEndian(bytes, 4, byteSize);
        expectSame(parsed(bytes), chunkProgram());
    }
}

TEST(PresetFile, IgnoresBytesAfterThePreset) {
    std::vector<std::uint8_t> bytes = chunkBank().serialize();
    bytes.resize(bytes.size() + 100, 0xee);
    expectSame(parsed(bytes), chunkBank());
}

TEST(PresetFile, VersionOneBankHasNoCurrentProgram) {
    std::vector<std::uint8_t> bytes = chunkBank().serialize();
    setBigEndian(bytes, 12, 1);  // an older writer: the field is left over
    // Offset 28 still holds the 3 from chunkBank(), so a parser that ignored the version would
    // return it.
    EXPECT_EQ(parsed(bytes).currentProgram, 0);
}

TEST(PresetFile, LongNamesAreCutToTheField) {
    PresetFile p = chunkProgram();
    p.name = std::string(40, 'n');
    // The name has 28 bytes, from offset 28 to 55, and the last one is kept for the terminating
    // zero: 40 letters become 27.
    EXPECT_EQ(parsed(p.serialize()).name, std::string(27, 'n'));
}

// One way to spoil a good file: the preset is serialized, the four bytes at offset are replaced by
// value, and parse() must then refuse with reason in its error text.
struct Damage {
    const char* what;
    PresetFile preset;
    std::size_t offset;  // where a big-endian integer is overwritten
    std::int32_t value;
    const char* reason;  // part of the error text
};

TEST(PresetFile, RefusesDamagedFilesWithAReason) {
    // Several rows miss by the smallest step: a chunk size of 17 where 16 bytes follow, or two
    // parameters where one is stored. In a parameter bank the first program starts at 156, so 156
    // + 24 is that program's own parameter count, and the error must name program 0.
    const Damage cases[] = {
        {"no CcnK", chunkProgram(), 0, 0x52494646, "no CcnK"},
        {"unknown kind", chunkProgram(), 8, fourCharCode('a', 'b', 'c', 'd'), "not a program"},
        {"chunk beyond the file", chunkProgram(), 56, 17, "truncated"},
        {"negative chunk size", chunkProgram(), 56, -4, "truncated"},
        {"bank chunk beyond the file", chunkBank(), 156, 0x7fffffff, "truncated"},
        {"more parameters than bytes", parameterProgram("p", {1.0f}), 24, 2, "truncated"},
        {"negative parameter count", parameterProgram("p", {1.0f}), 24, -1, "truncated"},
        {"more programs than bytes", parameterBank(), 24, 1000000, "truncated"},
        {"a damaged program inside a bank", parameterBank(), 156 + 24, 50, "program 0"},
        {"no CcnK inside a bank", parameterBank(), 156, 0, "program 0"},
    };
    for (const Damage& c : cases) {
        std::vector<std::uint8_t> bytes = c.preset.serialize();
        setBigEndian(bytes, c.offset, c.value);
        std::string error;
        EXPECT_FALSE(PresetFile::parse(bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PresetFile, EveryTruncationIsRefused) {
    for (const PresetFile& preset : {chunkProgram(), chunkBank(), parameterBank()}) {
        const std::vector<std::uint8_t> whole = preset.serialize();
        // Goes from an empty file to one byte short of the whole, so a cut inside each header
        // field, chunk and nested program is tried.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::vector<std::uint8_t> part(whole.begin(),
                                                 whole.begin() + static_cast<std::ptrdiff_t>(size));
            std::string error;
            EXPECT_FALSE(PresetFile::parse(part, error)) << size << " bytes";
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(PresetFile, DescribesPluginIds) {
    // Four printable characters are shown as text beside the hexadecimal value; an ID with control
    // bytes, as on the next line, is shown in hexadecimal alone.
    EXPECT_EQ(describePluginId(kId), "'Tvr1' (0x54767231)");
    EXPECT_EQ(describePluginId(0x01020304), "0x01020304");
}

}  // namespace
