// The chunk formats' byte order: every field is written and read as four
// little-endian bytes, whatever the processor's order.
#include "core/StateChunk.h"

#include <cmath>
#include <cstring>

namespace state_chunk {
namespace {

// Floats and integers all pass through store32 and load32, so these two alone fix the byte layout,
// and isAcceptable decodes with the same readers. Nothing here checks bounds: the caller provides
// four bytes at each position used.
void store32(unsigned char* at, std::uint32_t bits) noexcept {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

std::uint32_t load32(const unsigned char* at) noexcept {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // Widened before the shift: a plain byte promotes to int, where 0x80 << 24 does not fit.
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    }
    return bits;
}

}  // namespace

void writeVersion(unsigned char* chunk) noexcept {
    store32(chunk, static_cast<std::uint32_t>(kVersion));
}

std::int32_t readVersion(const unsigned char* chunk) noexcept {
    return static_cast<std::int32_t>(load32(chunk));
}

void writeValue(unsigned char* chunk, std::size_t offset, float value) noexcept {
    std::uint32_t bits = 0;
    // Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000, stored as 00
    // 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    store32(chunk + offset, bits);
}

float readValue(const unsigned char* chunk, std::size_t offset) noexcept {
    const std::uint32_t bits = load32(chunk + offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void writeInt(unsigned char* chunk, std::size_t offset, std::int32_t value) noexcept {
    store32(chunk + offset, static_cast<std::uint32_t>(value));
}

std::int32_t readInt(const unsigned char* chunk, std::size_t offset) noexcept {
    return static_cast<std::int32_t>(load32(chunk + offset));
}

// Needs size >= 4, since the version is read before size is looked at.
bool isAcceptable(const unsigned char* chunk, std::size_t size) noexcept {
    if (readVersion(chunk) != kVersion) {
        return false;
    }
    // Skips the version; size 16 checks offsets 4, 8 and 12.
    for (std::size_t offset = 4; offset + 4 <= size; offset += 4) {
        if (!std::isfinite(readValue(chunk, offset))) {
            return false;
        }
    }
    return true;
}

}  // namespace state_chunk
