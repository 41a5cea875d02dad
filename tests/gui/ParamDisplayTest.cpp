// A read-out draws its background, then its text centred over it with the
// text function's result; a changed value marks it dirty.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gui/CParamDisplay.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using testing_gui::BitmapRef;
using testing_gui::HeadlessFrameTest;

// The value starts at -1, which no test sets, so a text function that was never called is easy to
// tell from one called with 0.
struct Call {
    float value = -1;
    void* userData = nullptr;
    int calls = 0;
};
// Kept at file level because the user pointer carries the token under test and cannot also lead to
// the record.
Call lastCall;

void recordAndWrite(float value, char* text, void* userData) {
    lastCall.value = value;
    lastCall.userData = userData;
    ++lastCall.calls;
    std::strcpy(text, "1.00 kHz");
}

void fillWholeBuffer(float, char* text, void*) {
    std::memset(text, 'W', CParamDisplay::kTextSize);  // no terminator at all
}

class ParamDisplayTest : public HeadlessFrameTest {};

TEST_F(ParamDisplayTest, BackgroundThenCentredTextFromTheTextFunction) {
    const BitmapRef box(132);
    const CRect r(252, 60, 303, 73);
    auto* display = attach(new CParamDisplay(r, box.get()));
    display->setFont(kNormalFontSmaller);
    display->setFontColor(kBlackCColor);
    display->setHoriAlign(kCenterText);
    int token = 0;
    display->setStringConvert(recordAndWrite, &token);
    display->setValue(0.25f);
    frame->idle();
    EXPECT_EQ(lastCall.value, 0.25f);
    EXPECT_EQ(lastCall.userData, &token);

    // The copy's coordinates start at the display's corner, so they match those of the background
    // bitmap pixel for pixel.
    const PixelBuffer shown = shownArea(r);
    // The starting values 1000 and -1 lie outside the display, so the first text pixel found
    // replaces both.
    int darkLeft = 0, darkRight = 0, firstDark = 1000, lastDark = -1;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const std::uint32_t c = shown.at(x, y);
            if (c == box.pixels().at(x, y)) continue;
            // The text is black, so a changed pixel may only lose green compared with the
            // background under it.
            ASSERT_LT((c >> 8) & 0xFF, (box.pixels().at(x, y) >> 8) & 0xFF);  // only darker text
            (x < r.width() / 2 ? darkLeft : darkRight)++;
            firstDark = std::min(firstDark, x);
            lastDark = std::max(lastDark, x);
        }
    }
    EXPECT_GT(darkLeft, 10);
    EXPECT_GT(darkRight, 10);
    // Compares the left and right margins. In the 51 pixel width, text from column 8 to 41 leaves
    // 8 and 9, a difference of 1; up to 3 is allowed for the shapes of the outer letters.
    EXPECT_LE(std::abs(firstDark - (r.width() - 1 - lastDark)), 3);  // centred
}

TEST_F(ParamDisplayTest, ChangedValueMarksDirtyEqualValueDoesNot) {
    auto* display = attach(new CParamDisplay(CRect(0, 0, 10, 10)));
    // The first drawing clears the dirty flag; without it the checks below could not tell a new
    // change from the initial state.
    frame->idle();
    EXPECT_FALSE(display->isDirty());
    // A new display already holds 0, so setting it again is no change.
    display->setValue(0.0f);
    EXPECT_FALSE(display->isDirty());
    display->setValue(0.5f);
    EXPECT_TRUE(display->isDirty());
}

TEST_F(ParamDisplayTest, TextFunctionCannotRunPastTheBuffer) {
    auto* display = attach(new CParamDisplay(CRect(0, 0, 60, 12)));
    display->setStringConvert(fillWholeBuffer);
    frame->idle();  // draws 255 characters, clipped to the display
    EXPECT_FALSE(display->isDirty());
}

}  // namespace
