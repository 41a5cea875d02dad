// Pixel copies clip to source, target and clip rectangle exactly as a naive
// per-pixel copy does, for rectangles partly or wholly outside.
#include <gtest/gtest.h>

#include "platform/gui/PixelBuffer.h"
#include "tests/support/PictureTestSupport.h"

namespace {

// Gives each pixel its own value, base + y * w + x, so a pixel copied from or to the wrong place
// shows up as a difference. The bases used below keep source and target values apart.
PixelBuffer numbered(int w, int h, std::uint32_t base) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) p.set(x, y, base + static_cast<std::uint32_t>(y * w + x));
    }
    return p;
}

// dest and clip are in target coordinates; origin is the source pixel that belongs at dest's top
// left corner, even when that corner is outside the target.
struct CopyCase {
    CRect dest;
    CPoint origin;
    CRect clip;
};

TEST(PixelBuffer, CopyClipsLikeANaiveCopy) {
    PixelBuffer source = numbered(12, 9, 0x100);
    // Two pixels in the key colour give the keyed pass something to leave out; the unkeyed pass
    // copies them like the rest.
    source.set(3, 3, kKeyColor);
    source.set(4, 3, kKeyColor);
    // In the second case dest starts at (-3, -2), so target pixel (0, 0) must receive source pixel
    // (3, 2). The last two cases copy nothing: one starts beyond the source, the other has its
    // edges reversed.
    const CopyCase cases[] = {
        {CRect(0, 0, 12, 9), CPoint(0, 0), CRect(0, 0, 20, 16)},
        {CRect(-3, -2, 9, 7), CPoint(0, 0), CRect(0, 0, 20, 16)},
        {CRect(15, 10, 30, 30), CPoint(2, 1), CRect(0, 0, 20, 16)},
        {CRect(2, 2, 10, 8), CPoint(-2, 3), CRect(0, 0, 20, 16)},
        {CRect(2, 2, 18, 14), CPoint(5, 5), CRect(4, 3, 9, 12)},
        {CRect(0, 0, 5, 5), CPoint(20, 20), CRect(0, 0, 20, 16)},
        {CRect(5, 5, 2, 2), CPoint(0, 0), CRect(0, 0, 20, 16)},
    };
    for (bool keyed : {false, true}) {
        for (const CopyCase& c : cases) {
            PixelBuffer target = numbered(20, 16, 0x800000);
            PixelBuffer expected = target;
            PixelBuffer clippedSource(20, 16);
            // Naive: copy into a scratch picture, then take only the clip.
            PixelBuffer scratch = target;
            testing_gui::blit(scratch, source, c.dest.left, c.dest.top, c.origin.h, c.origin.v,
                              c.dest.width(), c.dest.height(), keyed);
            for (int y = c.clip.top; y < c.clip.bottom && y < 16; ++y) {
                for (int x = c.clip.left; x < c.clip.right && x < 20; ++x) {
                    expected.set(x, y, scratch.at(x, y));
                }
            }
            target.copyFrom(source, c.dest, c.origin, c.clip, keyed);
            EXPECT_EQ(testing_gui::differences(target, expected), 0)
                << "dest " << c.dest.left << "," << c.dest.top << " keyed " << keyed;
        }
    }
}

TEST(PixelBuffer, CoverageBlendsBetweenTargetAndColour) {
    PixelBuffer target(3, 1, 0xFFFFFF);
    // Over white, coverage 0 keeps the target, 255 gives pure black, and 128 leaves 255 - 128 =
    // 127, or 0x7F, in each channel.
    const std::uint8_t coverage[3] = {0, 128, 255};
    target.blendCoverage(CRect(0, 0, 3, 1), coverage, 3, 0x000000, target.bounds());
    EXPECT_EQ(target.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(target.at(1, 0), 0x7F7F7Fu);
    EXPECT_EQ(target.at(2, 0), 0x000000u);
}

TEST(PixelBuffer, FillStaysInsideClipAndPicture) {
    PixelBuffer target(4, 4, 1);
    // The rectangle, the clip and the picture overlap only in columns 1 and 2 of rows 0 and 1, so
    // four pixels change.
    target.fill(CRect(-10, -10, 100, 2), 7, CRect(1, 0, 3, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(target.at(x, y), (y < 2 && x >= 1 && x < 3) ? 7u : 1u) << x << "," << y;
        }
    }
}

}  // namespace
