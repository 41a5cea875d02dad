// The module carries the eleven bitmaps at their sizes and depths, with the
// white key where the editor draws them transparently.
#include <gtest/gtest.h>

#include "platform/gui/CBitmap.h"
#include "platform/os/BitmapResources.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using testing_gui::BitmapRef;

struct Expected {
    long id;
    int width;
    int height;
};

constexpr Expected kBitmaps[] = {
    {128, 316, 146}, {129, 191, 27}, {130, 38, 27},  {131, 51, 13}, {132, 51, 13}, {133, 189, 55},
    {134, 24, 1372}, {135, 24, 36},  {136, 20, 7},   {137, 20, 7},  {138, 76, 16},
};

TEST(BitmapResources, ElevenBitmapsAtTheirSizesAndDepths) {
    for (const Expected& e : kBitmaps) {
        const BitmapRef bitmap(e.id);
        EXPECT_TRUE(bitmap.get()->isLoaded()) << e.id;
        EXPECT_EQ(bitmap.get()->getWidth(), e.width) << e.id;
        EXPECT_EQ(bitmap.get()->getHeight(), e.height) << e.id;
        const os::ResourceBytes bytes = os::findBitmapResource(e.id);
        ASSERT_GE(bytes.size, 40u);
        EXPECT_EQ(bytes.data[14], e.id == 128 ? 24 : 8) << e.id;  // bits per pixel
    }
}

TEST(BitmapResources, UnknownIdsGiveEmptyBitmapsThatDrawNothing) {
    for (long id : {0L, 127L, 139L, -1L}) {
        EXPECT_EQ(os::findBitmapResource(id).data, nullptr) << id;
        const BitmapRef bitmap(id);
        EXPECT_FALSE(bitmap.get()->isLoaded());
        PixelBuffer screen(4, 4, 5);
        CDrawContext context(nullptr, screen);
        bitmap.get()->draw(&context, CRect(0, 0, 4, 4));
        EXPECT_EQ(screen.at(1, 1), 5u);
    }
}

// Pixels of the key colour.
int keyedPixels(const PixelBuffer& p) {
    int n = 0;
    for (std::uint32_t c : p.data()) n += c == 0xFFFFFF ? 1 : 0;
    return n;
}

TEST(BitmapResources, TransparentBitmapsHaveAKeyedOutsideAndAnOpaqueBody) {
    const BitmapRef frame(130), lower(134), upper(135);
    // The selector frame: white inside and around, an outline in between.
    EXPECT_EQ(frame.pixels().at(19, 13), 0xFFFFFFu);
    EXPECT_EQ(frame.pixels().at(0, 0), 0xFFFFFFu);
    EXPECT_NE(frame.pixels().at(10, 13), 0xFFFFFFu);
    EXPECT_GT(keyedPixels(frame.pixels()), 38 * 27 / 2);
    // Handles: opaque in the middle, keyed in the corners of their frames.
    EXPECT_NE(upper.pixels().at(12, 14), 0xFFFFFFu);
    EXPECT_EQ(upper.pixels().at(0, 35), 0xFFFFFFu);
    for (int f = 0; f < 49; ++f) {
        EXPECT_NE(lower.pixels().at(12, f * 28 + 14), 0xFFFFFFu) << f;
        EXPECT_EQ(lower.pixels().at(0, f * 28), 0xFFFFFFu) << f;
    }
}

TEST(BitmapResources, ShadowFramesDarkenTheLowerHandleWhereTheUpperOneStands) {
    const BitmapRef lower(134);
    auto brightness = [&](int frame, int x, int y) {
        const std::uint32_t c = lower.pixels().at(x, frame * 28 + y);
        return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
    };
    // Handles above each other: the top of the lower body lies in shadow.
    EXPECT_LT(brightness(24, 6, 4), brightness(0, 6, 4));
    EXPECT_LT(brightness(24, 6, 4), brightness(48, 6, 4));
    // Far apart, the shadow misses the lower handle's middle on both sides.
    EXPECT_EQ(brightness(0, 12, 14), brightness(48, 12, 14));
}

TEST(BitmapResources, ClipLightOnIsBrighterRedThanOff) {
    const BitmapRef off(136), on(137);
    const std::uint32_t a = off.pixels().at(10, 4), b = on.pixels().at(10, 4);
    EXPECT_GT((b >> 16) & 0xFF, (a >> 16) & 0xFF);
    EXPECT_GT((b >> 16) & 0xFF, 2 * ((b >> 8) & 0xFF));  // red, not orange or white
}

}  // namespace
