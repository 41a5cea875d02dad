// Pixel operations of the kit; all clipping happens here so callers may pass
// any rectangle.
#include "platform/gui/PixelBuffer.h"

#include <algorithm>

// Stores a picture row by row in one vector and fills, copies and blends rectangles in it. The
// area operations first cut their rectangle down to the clip and the buffer, then walk the
// remaining rows, so the inner loops need no bounds checks. Both blending operations leave the
// colour arithmetic to mixColor. Negative sizes given to the constructor count as zero.
PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill)
    : w(std::max(width, 0)), h(std::max(height, 0)),
      pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

void PixelBuffer::fill(const CRect& area, std::uint32_t color, const CRect& clip) {
    const CRect r = area.intersected(clip).intersected(bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(index(r.left, y)),
                  pixels.begin() + static_cast<std::ptrdiff_t>(index(r.right, y)), color);
    }
}

void PixelBuffer::copyFrom(const PixelBuffer& src, const CRect& dest, const CPoint& srcOrigin,
                           const CRect& clip, bool skipKey) {
    // The source rectangle expressed in target coordinates limits the copy too.
    const long long dx = static_cast<long long>(dest.left) - srcOrigin.h;
    // Computed in 64 bits, since the difference of two int coordinates may not fit in an int.
    const long long dy = static_cast<long long>(dest.top) - srcOrigin.v;
    CRect r = dest.intersected(clip).intersected(bounds());
    // With dest.left 10 and srcOrigin.h 4, dx is 6: a source 20 wide spans target columns 6 to 25,
    // and target column 10 reads source column 4.
    r.left = static_cast<int>(std::max<long long>(r.left, dx));
    r.top = static_cast<int>(std::max<long long>(r.top, dy));
    r.right = static_cast<int>(std::min<long long>(r.right, dx + src.w));
    r.bottom = static_cast<int>(std::min<long long>(r.bottom, dy + src.h));
    // Leaves before the row pointers below are formed, as an empty overlap may have no valid pixel
    // to point at.
    if (r.isEmpty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* in = &src.pixels[src.index(static_cast<int>(r.left - dx),
                                                        static_cast<int>(y - dy))];
        std::uint32_t* out = &pixels[index(r.left, y)];
        const int n = r.width();
        if (skipKey) {
            for (int i = 0; i < n; ++i) {
                if (in[i] != kKeyColor) out[i] = in[i];
            }
        } else {
            std::copy(in, in + n, out);
        }
    }
}

std::uint32_t mixColor(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        // Adding 127 rounds to the nearest value: 10 over 0 with weight 200 is 2000 / 255, about
        // 7.8, and gives 8. Weight 255 yields exactly a and weight 0 exactly b.
        const int c = (ca * weight + cb * (255 - weight) + 127) / 255;
        result |= static_cast<std::uint32_t>(c) << shift;
    }
    return result;
}

void PixelBuffer::blendCoverage(const CRect& dest, const std::uint8_t* coverage, int stride,
                                std::uint32_t color, const CRect& clip) {
    const CRect r = dest.intersected(clip).intersected(bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        // Rows and columns of the coverage count from dest, not from the clipped r. With dest.left
        // at -3, the first visible column 0 reads coverage column 3, so a cut glyph keeps its
        // shape.
        const std::uint8_t* in = coverage + static_cast<std::ptrdiff_t>(y - dest.top) * stride;
        for (int x = r.left; x < r.right; ++x) {
            const int weight = in[x - dest.left];
            if (weight == 0) continue;
            std::uint32_t& out = pixels[index(x, y)];
            out = mixColor(color, out, weight);
        }
    }
}

void PixelBuffer::blendFill(const CRect& area, std::uint32_t color, int alpha,
                            const CRect& clip) {
    const CRect r = area.intersected(clip).intersected(bounds());
    // mixColor relies on a weight of 0 to 255; beyond that a channel could spill into its
    // neighbours.
    const int weight = std::clamp(alpha, 0, 255);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t& out = pixels[index(x, y)];
            out = mixColor(color, out, weight);
        }
    }
}
