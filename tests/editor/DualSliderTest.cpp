// The cut-off slider: handle positions, shadow frames, full and partial
// drawing against pictures composed from the bitmaps, grab zones, modifiers
// and the end of a drag.
#include <gtest/gtest.h>

#include <cmath>

#include "base/UException.h"
#include "editor/DualSlider.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using gui::MouseState;
using testing_gui::BitmapRef;
using testing_gui::HeadlessFrameTest;

// Checks a slider whose two handles share one track, from value to pixel, from pixel to picture
// and from mouse to value. Setting a value marks its handle as changed and the control as dirty;
// drawing then repaints the span the handles left and entered and clears those marks. A press
// picks the handle by its row, and each move is reported to the listener together with the
// modifiers. The control is 189 by 55 pixels and a handle 24 wide, which leaves 165 pixels of
// travel.
const CRect kRect(33, 55, 222, 110);

// Notes what the slider says about itself at the moment of each report. The flags have to be read
// before the redraw, because drawing clears them.
struct SliderListener : CControlListener {
    std::vector<int> modifiers;
    std::vector<std::pair<bool, bool>> changed;
    DualSlider* slider = nullptr;
    void valueChanged(CDrawContext*, CControl*) override {
        modifiers.push_back(slider->getModifiers());
        changed.emplace_back(slider->isChanged1(), slider->isChanged2());
        slider->redraw();  // as the editor does after every report
    }
};

class DualSliderTest : public HeadlessFrameTest {
protected:
    void SetUp() override {
        HeadlessFrameTest::SetUp();
        slider = attach(new DualSlider(kRect, &listener, 2, track.get(), upper.get(),
                                       frames.get(), 49));
        // The listener asks the slider for its state on every report, so the pointer must be set
        // before the first press.
        listener.slider = slider;
    }
    // The slider's picture composed from the bitmaps with the handles' left
    // edges at x1 and x2 and shadow frame f.
    PixelBuffer expected(int x1, int x2, int f) const {
        PixelBuffer p = track.pixels();
        // The upper handle covers rows 0 to 35 and the lower one 27 to 54. They overlap in rows 27
        // to 35, so the lower one must be drawn last.
        testing_gui::blit(p, upper.pixels(), x1, 0, 0, 0, 24, 36, true);
        testing_gui::blit(p, frames.pixels(), x2, 27, 0, f * 28, 24, 28, true);
        return p;
    }
    // A pointer that holds a handle at x by its middle, on the given row.
    CPoint holding(int x, int row) const { return CPoint(kRect.left + 12 + x, kRect.top + row); }

    BitmapRef track{133}, upper{135}, frames{134};
    SliderListener listener;
    DualSlider* slider = nullptr;
};

TEST_F(DualSliderTest, EveryPixelOfTravelRoundTripsThroughItsValue) {
    for (int x = 0; x <= 165; ++x) {
        // The float product can land a hair beside the whole pixel, and a conversion that simply
        // cut it off could lose a pixel on the way back.
        EXPECT_EQ(slider->positionOf(static_cast<float>(x) * (1.0f / 165)), x) << x;
    }
}

TEST_F(DualSliderTest, DerivedGeometry) {
    // The lower row starts at 55 - 28 = 27, and the travel is 189 - 24 = 165.
    EXPECT_EQ(slider->getFrameHeight(), 28);
    EXPECT_EQ(slider->getLowerRowTop(), 27);
    EXPECT_EQ(slider->getTravel(), 165);
    EXPECT_EQ(slider->positionOf(0.0f), 0);
    EXPECT_EQ(slider->positionOf(1.0f), 165);
    // Half the travel is 82.5 and gives pixel 82. Values above 1 stop at the right end, and NaN
    // goes to the left end.
    EXPECT_EQ(slider->positionOf(0.5f), 82);
    EXPECT_EQ(slider->positionOf(2.0f), 165);
    EXPECT_EQ(slider->positionOf(NAN), 0);
}

TEST_F(DualSliderTest, ShadowFrameByDistance) {
    const struct {
        // The frame is 24 + x1 - x2, held within 0 to 48: 75 and 80 give 19, while 110 and 80
        // would give 54 and stop at 48.
        int x1, x2, frame;
    } cases[] = {{80, 80, 24}, {50, 80, 0}, {110, 80, 48}, {75, 80, 19}, {0, 165, 0}, {100, 99, 25}};
    for (const auto& c : cases) EXPECT_EQ(slider->shadowFrame(c.x1, c.x2), c.frame);
}

TEST_F(DualSliderTest, FullDrawingMatchesTheComposedPicture) {
    const struct {
        float v1, v2;
        int x1, x2, frame;
    } cases[] = {{0.5f, 0.5f, 82, 82, 24},
                 {75 / 165.0f, 80 / 165.0f, 75, 80, 19},
                 {0.0f, 1.0f, 0, 165, 0},
                 {1.0f, 0.0f, 165, 0, 48}};
    for (const auto& c : cases) {
        slider->setValues(c.v1, c.v2);
        slider->redraw();
        EXPECT_EQ(testing_gui::differences(shownArea(kRect), expected(c.x1, c.x2, c.frame)), 0)
            << c.x1 << " " << c.x2;
        EXPECT_FALSE(slider->isChanged1());
        EXPECT_FALSE(slider->isChanged2());
        EXPECT_FALSE(slider->isDirty());
    }
}

TEST_F(DualSliderTest, PartialRedrawTouchesOnlyTheSpan) {
    // Gets the first full drawing out of the way, so that the later idle has only the span to
    // repaint.
    frame->idle();
    slider->setValues(40 / 165.0f, 60 / 165.0f);
    slider->redraw();
    const PixelBuffer before = window->shown();
    slider->setValues(100 / 165.0f, 70 / 165.0f);
    frame->idle();  // the frame's update
    // Old span 40 .. 60 + 24, new handles 100 .. 124 and 70 .. 94: 40 .. 125.
    const int spanLeft = 40, spanRight = 125;
    const PixelBuffer shown = window->shown();
    const PixelBuffer full = expected(100, 70, 48);  // 30 apart: frame 48
    for (int y = 0; y < 146; ++y) {
        for (int x = 0; x < 316; ++x) {
            // In window columns the span runs from 73 to 157. Inside it the new picture must
            // stand, outside it every pixel must be the old one.
            const bool inSpan = x >= kRect.left + spanLeft && x < kRect.left + spanRight &&
                                y >= kRect.top && y < kRect.bottom;
            const std::uint32_t want =
                inSpan ? full.at(x - kRect.left, y - kRect.top) : before.at(x, y);
            // Stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(shown.at(x, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(window->lastShownArea(),
              CRect(kRect.left + spanLeft, kRect.top, kRect.left + spanRight, kRect.bottom));
}

TEST_F(DualSliderTest, PartialRedrawAtTheRightEndStaysInsideTheControl) {
    // A handle at 165 ends at 165 + 24 = 189, the very edge of the control, so the extra column a
    // span takes on its right has to be cut off here.
    slider->setValues(1.0f, 1.0f);
    frame->idle();
    slider->setValues(0.0f, 1.0f);
    frame->idle();
    EXPECT_EQ(testing_gui::differences(shownArea(kRect), expected(0, 165, 0)), 0);
    EXPECT_LE(window->lastShownArea().right, kRect.right);
}

TEST_F(DualSliderTest, SettingTheHeldValueChangesNothing) {
    slider->setValues(0.25f, 0.75f);
    // Drawing clears the marks of the first setValues; without it the checks below would see
    // those.
    slider->redraw();
    slider->setValue1(0.25f);
    slider->setValue2(0.75f);
    EXPECT_FALSE(slider->isChanged1());
    EXPECT_FALSE(slider->isChanged2());
    EXPECT_FALSE(slider->isDirty());
    slider->setValue2(0.5f);
    EXPECT_FALSE(slider->isChanged1());
    EXPECT_TRUE(slider->isChanged2());
    EXPECT_TRUE(slider->isDirty());
}

TEST_F(DualSliderTest, GrabZonesSplitAtRow27) {
    slider->setValues(0.5f, 0.5f);
    // Row 26 still takes the upper handle. Row 27 takes the lower one, although the upper picture
    // reaches down to row 35.
    window->press({{holding(20, 26), kLButton}});
    // Written as a product with 1 / 165, as the slider computes it; 20 / 165.0f may differ in the
    // last bit and fail the exact comparison.
    EXPECT_EQ(slider->getValue1(), 20 * (1.0f / 165));
    EXPECT_EQ(slider->getValue2(), 0.5f);
    window->press({{holding(30, 27), kLButton}});
    EXPECT_EQ(slider->getValue1(), 20 * (1.0f / 165));
    EXPECT_EQ(slider->getValue2(), 30 * (1.0f / 165));
}

TEST_F(DualSliderTest, TheGrabZoneHoldsForTheWholeDrag) {
    // The pointer crosses into the lower zone, yet the upper handle keeps following. The release
    // at 90 no longer moves it, so 60 remains.
    window->press({{holding(10, 5), kLButton}, {holding(60, 50), kLButton}, {holding(90, 50), 0}});
    EXPECT_EQ(slider->getValue1(), 60 * (1.0f / 165));
    EXPECT_EQ(slider->getValue2(), 0.0f);
}

TEST_F(DualSliderTest, PressAtTheHandleMiddleLeavesItInPlace) {
    window->press({{holding(70, 10), kLButton}});  // the last drag ended at 70
    // A value between two pixels: 50.4 is drawn at 50, so the next press finds the handle there
    // and not where the last drag left it.
    slider->setValue1(50.4f / 165);                 // then the host moved it to 50
    slider->redraw();
    ASSERT_EQ(slider->positionOf(slider->getValue1()), 50);
    const PixelBuffer before = shownArea(kRect);
    window->press({{holding(50, 10), kLButton}});
    EXPECT_EQ(slider->positionOf(slider->getValue1()), 50);
    // The press snaps the value to the exact one of pixel 50, while the picture stays the same.
    EXPECT_EQ(slider->getValue1(), 50 * (1.0f / 165));
    EXPECT_EQ(testing_gui::differences(shownArea(kRect), before), 0);
}

TEST_F(DualSliderTest, DraggingBeyondTheEndsGivesZeroAndOne) {
    window->press({{holding(80, 40), kLButton}, {CPoint(400, 100), kLButton},
                   {CPoint(400, 100), 0}});
    EXPECT_EQ(slider->positionOf(slider->getValue2()), 165);
    // In float this product need not be exactly 1, hence the check against 1 with a tolerance.
    EXPECT_EQ(slider->getValue2(), 165 * (1.0f / 165));
    EXPECT_NEAR(slider->getValue2(), 1.0f, 1e-6f);
    window->press({{holding(80, 40), kLButton}, {CPoint(-50, 100), kLButton}});
    EXPECT_EQ(slider->getValue2(), 0.0f);
}

TEST_F(DualSliderTest, ModifiersDuringTheDragAndZeroAfter) {
    window->press({{holding(10, 5), kLButton | kControl},
                   {holding(30, 5), kLButton | kControl | kShift},
                   {holding(30, 5), kLButton | kControl | kShift},
                   {holding(30, 5), 0}});
    ASSERT_EQ(listener.modifiers.size(), 2u);  // the third poll moved nothing
    // Each report carries the buttons and keys of its own poll, so Shift appears only in the
    // second.
    EXPECT_EQ(listener.modifiers[0], kLButton | kControl);
    EXPECT_EQ(listener.modifiers[1], kLButton | kControl | kShift);
    EXPECT_NE(listener.modifiers[0] & 16, 0);
    EXPECT_EQ(slider->getModifiers(), 0);
    EXPECT_EQ(listener.changed[0], std::make_pair(true, false));
}

TEST_F(DualSliderTest, RightButtonMovesOnceAndEndsTheDrag) {
    const int pumps = window->pumpCount();
    window->press({{holding(40, 30), kRButton}, {holding(90, 30), kRButton},
                   {holding(120, 30), kRButton}});
    // The positions 90 and 120 are not followed: the right button gives one move, one report and
    // one pump.
    EXPECT_EQ(slider->getValue2(), 40 * (1.0f / 165));
    EXPECT_EQ(listener.modifiers.size(), 1u);
    EXPECT_EQ(window->pumpCount(), pumps + 1);
}

TEST(DualSliderBuild, MissingBitmapsAreRefused) {
    BitmapRef track(133), upper(135), frames(134);
    const struct {
        CBitmap *t, *u, *f;
    } cases[] = {{track.get(), nullptr, frames.get()},
                 {track.get(), upper.get(), nullptr},
                 {nullptr, upper.get(), frames.get()},
                 {nullptr, nullptr, nullptr}};
    // Leaves out one bitmap at a time, except for the last case without any; each must fail in the
    // constructor with the same code.
    for (const auto& c : cases) {
        try {
            DualSlider s(kRect, nullptr, 2, c.t, c.u, c.f, 49);
            ADD_FAILURE() << "no exception";
        } catch (const UException& e) {
            EXPECT_EQ(e.getCode(), UException::kMissingCollaborator);
        }
    }
    // The one reference left is the test's own, so a refused slider holds on to neither bitmap.
    EXPECT_EQ(track.get()->getNbReference(), 1);
    EXPECT_EQ(upper.get()->getNbReference(), 1);
}

}  // namespace
