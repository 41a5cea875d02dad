// .bmp files: 14-byte file header, 40-byte info header, palette, bottom-up rows
// padded to four bytes.
#include "resources/generator/BmpWriter.h"

#include <cstdio>
#include <vector>

#include "resources/generator/Quantizer.h"

namespace {

// Turns an Image into the bytes of an uncompressed Windows bitmap and puts them on disk. Both
// public writers build the whole file in one byte vector, headers first, then the palette if there
// is one, then the rows, and hand it to save. The row size they compute goes into the headers and
// must match the padding they add to the rows, or the stored sizes would be wrong.
void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Low half first, so the bytes come out little-endian: 2835 (0x0B13) is stored as 13 0B 00 00.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<unsigned char> headers(const Image& image, int bitCount, std::size_t paletteCount,
                                   std::size_t rowBytes) {
    // Pixels start at byte 54 without a palette and at byte 1078 with 256 entries.
    const std::size_t bitsOffset = 14 + 40 + paletteCount * 4;
    const std::size_t fileSize = bitsOffset + rowBytes * static_cast<std::size_t>(image.height);
    std::vector<unsigned char> out{'B', 'M'};
    put32(out, static_cast<std::uint32_t>(fileSize));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(bitsOffset));
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width));
    // A positive height declares the rows bottom-up, which is why both writers count y down.
    put32(out, static_cast<std::uint32_t>(image.height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitCount));
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(image.height)));
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, static_cast<std::uint32_t>(paletteCount));
    put32(out, 0);
    return out;
}

bool save(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Written under a temporary name first, so a failed write leaves a file already at path
    // untouched.
    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write; its
    // result counts because buffered bytes may fail only then.
    if (std::fclose(f) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

bool writeBmp24(const std::string& path, const Image& image) {
    // Rounds up to a multiple of four: width 10 needs 30 bytes and gets 32.
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    std::vector<unsigned char> out = headers(image, 24, 0, rowBytes);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t c = image.at(x, y);
            out.push_back(static_cast<unsigned char>(c & 0xFF));
            out.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
            out.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
        }
        out.resize(start + rowBytes, 0);
    }
    return save(path, out);
}

bool writeBmp8(const std::string& path, const Image& image) {
    const PalettedImage paletted = quantize(image);
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) + 3) / 4 * 4;
    std::vector<unsigned char> out = headers(image, 8, paletted.palette.size(), rowBytes);
    for (std::uint32_t c : paletted.palette) {
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        out.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
        out.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        // The indices run top row first, so the bottom row is the last block of them.
        const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        out.insert(out.end(), paletted.indices.begin() + static_cast<std::ptrdiff_t>(first),
                   paletted.indices.begin() + static_cast<std::ptrdiff_t>(first + image.width));
        out.resize(start + rowBytes, 0);
    }
    return save(path, out);
}
