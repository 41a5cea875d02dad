// An opaque RGB picture in memory (0x00RRGGBB per pixel) and the few pixel
// operations the kit draws with; every operation clips to the buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/GuiTypes.h"

// Pixels of this colour are left out by keyed (transparent) copies.
constexpr std::uint32_t kKeyColor = 0xFFFFFF;

constexpr std::uint32_t packColor(const CColor& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, std::uint32_t fill = 0);

    int width() const { return w; }
    int height() const { return h; }
    CRect bounds() const { return CRect(0, 0, w, h); }
    std::uint32_t at(int x, int y) const { return pixels[index(x, y)]; }
    void set(int x, int y, std::uint32_t color) { pixels[index(x, y)] = color; }
    const std::vector<std::uint32_t>& data() const { return pixels; }

    void fill(const CRect& area, std::uint32_t color, const CRect& clip);
    // Copies src from srcOrigin onwards into dest (its size taken from dest);
    // with skipKey, key-coloured source pixels leave the target as it was.
    void copyFrom(const PixelBuffer& src, const CRect& dest, const CPoint& srcOrigin,
                  const CRect& clip, bool skipKey);
    // Blends color over the target with 8-bit coverage (text glyphs).
    void blendCoverage(const CRect& dest, const std::uint8_t* coverage, int stride,
                       std::uint32_t color, const CRect& clip);
    // Mixes color into the target with a constant opacity of alpha / 255.
    void blendFill(const CRect& area, std::uint32_t color, int alpha, const CRect& clip);

    bool operator==(const PixelBuffer& o) const {
        return w == o.w && h == o.h && pixels == o.pixels;
    }
    bool operator!=(const PixelBuffer& o) const { return !(*this == o); }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x);
    }

    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;
};

// One channel mix: a over b with weight / 255.
std::uint32_t mixColor(std::uint32_t a, std::uint32_t b, int weight);
