// Decoder of the two bitmap layouts the artwork uses, checked against the
// byte count it is given so that a broken resource cannot be over-read.
#include "platform/gui/DibDecoder.h"

#include <cstdint>

namespace {

// Decodes an uncompressed bitmap held in memory into a top-down pixel buffer. The header fields
// are read byte by byte as little-endian values, so neither the alignment of the data nor the byte
// order of the machine matters. Sizes and offsets are checked before the first pixel is read, and
// the result is moved to the caller only after the last pixel has been decoded.
std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t readI32(const unsigned char* p) {
    return static_cast<std::int32_t>(readU32(p));
}

constexpr std::size_t kInfoHeaderSize = 40;

}  // namespace

bool decodeDib(const unsigned char* data, std::size_t size, PixelBuffer& out) {
    if (data == nullptr || size < kInfoHeaderSize) return false;
    const std::uint32_t headerSize = readU32(data);
    if (headerSize < kInfoHeaderSize || headerSize > size) return false;
    const std::int32_t width = readI32(data + 4);
    const std::int32_t rawHeight = readI32(data + 8);
    const std::uint16_t bitCount = readU16(data + 14);
    const std::uint32_t compression = readU32(data + 16);
    std::uint32_t paletteCount = readU32(data + 32);
    if (compression != 0 || (bitCount != 8 && bitCount != 24)) return false;
    // The negation below would overflow for this value, as its positive counterpart does not fit
    // in 32 bits.
    if (rawHeight == INT32_MIN) return false;
    const bool bottomUp = rawHeight > 0;
    const std::int32_t height = bottomUp ? rawHeight : -rawHeight;
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide) return false;
    // A zero count in an 8-bit bitmap stands for the full palette of 256 colours.
    if (bitCount == 8 && paletteCount == 0) paletteCount = 256;
    if (bitCount == 24) paletteCount = 0;
    if (paletteCount > 256) return false;

    const std::size_t paletteOffset = headerSize;
    const std::size_t bitsOffset = paletteOffset + std::size_t{paletteCount} * 4;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, which gives
    // 16 bytes rather than 15.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    // The offset is compared first so that the subtraction cannot wrap, and dividing avoids a
    // product of row size and height.
    if (bitsOffset > size || (size - bitsOffset) / rowBytes < static_cast<std::size_t>(height)) {
        return false;
    }

    PixelBuffer pixels(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        // In a bottom-up bitmap of height 3, target row 0 comes from stored row 2.
        const std::int32_t sourceRow = bottomUp ? height - 1 - y : y;
        const unsigned char* row = data + bitsOffset + static_cast<std::size_t>(sourceRow) * rowBytes;
        for (std::int32_t x = 0; x < width; ++x) {
            const unsigned char* bgr = row + x * 3;
            if (bitCount == 8) {
                const unsigned index = row[x];
                // A palette may be shorter than 256 entries, so each index is checked; out is
                // still unchanged here.
                if (index >= paletteCount) return false;
                bgr = data + paletteOffset + index * 4;
            }
            pixels.set(x, y,
                       (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0]);
        }
    }
    out = std::move(pixels);
    return true;
}
