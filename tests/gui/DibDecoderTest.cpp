// The bitmap decoder reads 8-bit and 24-bit layouts in both row orders and
// refuses anything it would have to guess at or read beyond.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gui/DibDecoder.h"

namespace {

// Writes x little-endian into the four bytes from v[at], so 0x80000000 becomes 00 00 00 80. The
// vector must already reach at + 4, as nothing here grows it.
void put32(std::vector<unsigned char>& v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}

// A 3 x 2 bitmap: rows top to bottom (1, 2, 3) and (4, 5, 6) as palette
// indices or grey levels times 40.
std::vector<unsigned char> makeDib(int bitCount, bool bottomUp) {
    const int w = 3, h = 2;
    // Eight entries cover the indices 1 to 6 that the picture uses.
    const std::size_t palette = bitCount == 8 ? 8 : 0;
    // Rows are padded to a multiple of four bytes: three 8-bit pixels take 4 bytes, three 24-bit
    // pixels take 9 and are padded to 12.
    const std::size_t rowBytes = bitCount == 8 ? 4 : 12;
    std::vector<unsigned char> v(40 + palette * 4 + rowBytes * h, 0);
    put32(v, 0, 40);
    put32(v, 4, w);
    // A negative height marks rows stored top to bottom; -2 goes in as its two's complement,
    // 0xFFFFFFFE.
    put32(v, 8, static_cast<std::uint32_t>(bottomUp ? h : -h));
    v[12] = 1;
    v[14] = static_cast<unsigned char>(bitCount);
    put32(v, 32, static_cast<std::uint32_t>(palette));
    for (std::size_t i = 0; i < palette; ++i) {  // entry i: blue i, green 2i, red 3i
        v[40 + i * 4] = static_cast<unsigned char>(i);
        v[40 + i * 4 + 1] = static_cast<unsigned char>(2 * i);
        v[40 + i * 4 + 2] = static_cast<unsigned char>(3 * i);
    }
    const std::size_t bits = 40 + palette * 4;
    for (int y = 0; y < h; ++y) {
        // In bottom-up order the top row is stored last: with h = 2, y = 0 goes to stored row 1.
        const int stored = bottomUp ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const int n = y * w + x + 1;
            if (bitCount == 8) {
                v[bits + stored * rowBytes + x] = static_cast<unsigned char>(n);
            } else {
                for (int c = 0; c < 3; ++c) {
                    v[bits + stored * rowBytes + x * 3 + c] = static_cast<unsigned char>(n * 40 + c);
                }
            }
        }
    }
    return v;
}

// Gives the 0xRRGGBB value for pixel number n. With 8 bits, n = 2 looks up blue 2, green 4, red 6
// and gives 0x060402; with 24 bits, n = 1 has the bytes 40, 41, 42 and gives 0x2A2928.
std::uint32_t expectedPixel(int bitCount, int n) {
    if (bitCount == 8) return (std::uint32_t(3 * n) << 16) | (std::uint32_t(2 * n) << 8) | n;
    return (std::uint32_t(n * 40 + 2) << 16) | (std::uint32_t(n * 40 + 1) << 8) | (n * 40);
}

TEST(DibDecoder, ReadsBothDepthsInBothRowOrders) {
    for (int bitCount : {8, 24}) {
        for (bool bottomUp : {true, false}) {
            const auto dib = makeDib(bitCount, bottomUp);
            PixelBuffer out;
            ASSERT_TRUE(decodeDib(dib.data(), dib.size(), out)) << bitCount << " " << bottomUp;
            ASSERT_EQ(out.width(), 3);
            ASSERT_EQ(out.height(), 2);
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    EXPECT_EQ(out.at(x, y), expectedPixel(bitCount, y * 3 + x + 1))
                        << bitCount << " " << bottomUp << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(DibDecoder, RefusesBrokenOrUnsupportedData) {
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> spoil;
    };
    // Each case spoils one thing in a good 80-byte bitmap (40 header, 32 palette, 8 pixels). The
    // last case writes to byte 78, because byte 79 is row padding and holds no index.
    const Case cases[] = {
        {"short rows", [](auto& v) { v.resize(v.size() - 1); }},
        {"short header", [](auto& v) { v.resize(20); }},
        {"header size beyond data", [](auto& v) { put32(v, 0, 100000); }},
        {"compressed", [](auto& v) { put32(v, 16, 1); }},
        {"16 bits", [](auto& v) { v[14] = 16; }},
        {"zero width", [](auto& v) { put32(v, 4, 0); }},
        {"huge width", [](auto& v) { put32(v, 4, 1u << 30); }},
        {"most negative height", [](auto& v) { put32(v, 8, 0x80000000u); }},
        {"palette too large", [](auto& v) { put32(v, 32, 257); }},
        {"index outside palette", [](auto& v) { v[v.size() - 1 - 1] = 200; }},
    };
    for (const Case& c : cases) {
        auto dib = makeDib(8, true);
        c.spoil(dib);
        // The buffer starts with a known pixel, so the check below shows that a refused bitmap
        // leaves the caller's picture untouched.
        PixelBuffer out(1, 1, 42);
        EXPECT_FALSE(decodeDib(dib.data(), dib.size(), out)) << c.what;
        EXPECT_EQ(out.at(0, 0), 42u) << c.what;
    }
    PixelBuffer out;
    EXPECT_FALSE(decodeDib(nullptr, 100, out));
}

}  // namespace
