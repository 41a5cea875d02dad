// The state chunks' byte layout, written and read byte by byte so that the
// host's own byte order never matters.
#include "tools/ProgramChunk.h"

#include <cstring>

namespace {

// Turns program values into the plug-in's chunk bytes and back. Both chunk kinds start with a
// 4-byte version, followed by 12 bytes for each program. Decoding accepts a chunk only if its size
// and version match exactly, and the readers below rely on that size test because they check no
// bounds themselves.
void putLittle32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The cast keeps the low 8 bits, so 0x01020304 is stored as 04 03 02 01.
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

std::uint32_t getLittle32(const std::vector<std::uint8_t>& in, std::size_t offset) {
    std::uint32_t v = 0;
    // Starts at the highest byte, stored last, and shifts it up as the lower ones follow.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | in[offset + static_cast<std::size_t>(i)];
    }
    return v;
}

void putFloat(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits = 0;
    // memcpy takes the bit pattern without breaking aliasing rules: 1000.0f is 0x447A0000 and is
    // stored as 00 00 7A 44.
    std::memcpy(&bits, &f, sizeof bits);
    putLittle32(out, bits);
}

float getFloat(const std::vector<std::uint8_t>& in, std::size_t offset) {
    const std::uint32_t bits = getLittle32(in, offset);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The order of the fields is the format; getValues must read them in the same one.
void putValues(std::vector<std::uint8_t>& out, const ProgramValues& values) {
    putFloat(out, values.leftCutoff);
    putFloat(out, values.rightCutoff);
    putFloat(out, values.order);
}

ProgramValues getValues(const std::vector<std::uint8_t>& in, std::size_t offset) {
    return {getFloat(in, offset), getFloat(in, offset + 4), getFloat(in, offset + 8)};
}

bool hasVersion(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::int32_t>(getLittle32(bytes, 0)) == ProgramChunk::kVersion;
}

}  // namespace

std::vector<std::uint8_t> ProgramChunk::encodeProgram(const ProgramValues& values) {
    std::vector<std::uint8_t> out;
    putLittle32(out, static_cast<std::uint32_t>(kVersion));
    putValues(out, values);
    return out;
}

std::vector<std::uint8_t> ProgramChunk::encodeBank(
    const std::array<ProgramValues, kBankPrograms>& bank) {
    std::vector<std::uint8_t> out;
    putLittle32(out, static_cast<std::uint32_t>(kVersion));
    for (const ProgramValues& values : bank) {
        putValues(out, values);
    }
    return out;
}

std::optional<ProgramValues> ProgramChunk::decodeProgram(const std::vector<std::uint8_t>& bytes) {
    // The size is tested first, so hasVersion does not read past the end of a short or empty
    // chunk.
    if (bytes.size() != kProgramSize || !hasVersion(bytes)) {
        return std::nullopt;
    }
    return getValues(bytes, 4);
}

std::optional<std::array<ProgramValues, ProgramChunk::kBankPrograms>> ProgramChunk::decodeBank(
    const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != kBankSize || !hasVersion(bytes)) {
        return std::nullopt;
    }
    std::array<ProgramValues, kBankPrograms> bank;
    for (std::size_t p = 0; p < bank.size(); ++p) {
        // Program 0 starts at byte 4 and program 3 at byte 40, ending at 52, the bank's size.
        bank[p] = getValues(bytes, 4 + 12 * p);
    }
    return bank;
}
