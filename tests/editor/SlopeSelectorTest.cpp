// The slope selector: values to steps, the frame keyed over the scale at the
// table's positions, pointer offsets to steps, and tracking that reports each
// step once and goes on while any button or modifier is held.
#include <gtest/gtest.h>

#include <cmath>

#include "base/UException.h"
#include "editor/SlopeSelector.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using gui::MouseState;
using testing_gui::BitmapRef;
using testing_gui::HeadlessFrameTest;
using testing_gui::RecordingListener;

const CRect kRect(8, 10, 198, 37);
// Left edges of the frame for steps 0 to 9, set by the labels and not evenly spaced: step 4 is at
// 65 where equal steps would give 67. Step 0 starts two columns outside the control.
constexpr int kTable[10] = {-2, 15, 32, 49, 65, 82, 99, 116, 134, 152};

// Holds a selector of ten steps in a headless frame, with a listener that records the reported
// values.
class SlopeSelectorTest : public HeadlessFrameTest {
protected:
    void SetUp() override {
        HeadlessFrameTest::SetUp();
        // The base class's set-up has to come first, as it provides the frame the selector is
        // attached to.
        selector = attach(new SlopeSelector(kRect, &listener, 1, 10, handle.get(), scale.get()));
        // React as the editor does: redraw the selector at once.
        listener.onChange = [this](CDrawContext*, CControl*) { selector->redraw(); };
    }
    // The selector's picture composed from the bitmaps: the scale, the frame
    // keyed in at x, cut to the control's 190 columns.
    PixelBuffer expectedAt(int x) const {
        PixelBuffer p = scale.pixels();
        testing_gui::blit(p, handle.pixels(), x, 0, 0, 0, 38, 27, true);
        return testing_gui::cut(p, CRect(0, 0, 190, 27));
    }
    // Offsets count from the control's left edge and may lie outside it; row 20 is within its rows
    // 10 to 36.
    CPoint atOffset(int offset) const { return CPoint(kRect.left + offset, 20); }

    BitmapRef handle{130}, scale{129};
    RecordingListener listener;
    SlopeSelector* selector = nullptr;
};

TEST_F(SlopeSelectorTest, StepWidthAndItsInverse) {
    EXPECT_EQ(selector->getStepWidth(), 152.0f / 9.0f);
    // The float is slightly above 9/152, and that matters: offset 152 times it must reach 9, since
    // a product just under 9 would be cut to step 8.
    EXPECT_EQ(selector->getInverseStepWidth(), 0.059210528f);
    EXPECT_GT(static_cast<double>(selector->getInverseStepWidth()), 9.0 / 152.0);
}

TEST_F(SlopeSelectorTest, ValueToNearestStep) {
    // Nine times the value is rounded to the nearest step: 0.05 gives 0.45 and step 0, 0.06 gives
    // 0.54 and step 1, and 0.5 gives 4.5 and step 5. Values outside 0 to 1 take the end steps, NaN
    // takes step 0.
    const struct {
        float value;
        int step;
    } cases[] = {{0.0f, 0}, {0.05f, 0}, {0.06f, 1}, {0.5f, 5}, {4.0f / 9.0f, 4},
                 {1.0f, 9}, {-1.0f, 0}, {2.0f, 9},  {NAN, 0}};
    for (const auto& c : cases) {
        // Cleared first, so the dirty flag seen below comes from this setValue().
        selector->setDirty(false);
        selector->setValue(c.value);
        EXPECT_EQ(selector->getCurrentStep(), c.step) << c.value;
        EXPECT_EQ(selector->getLastStep(), c.step) << c.value;
        EXPECT_TRUE(selector->isDirty());
        // NaN is unequal even to itself. The other values are kept as given: -1 selects step 0 but
        // still reads back as -1.
        if (!std::isnan(c.value)) {
            EXPECT_EQ(selector->getValue(), c.value);
        }
    }
}

TEST_F(SlopeSelectorTest, FrameSitsOnTheLabelOfEveryStep) {
    for (int step = 0; step < 10; ++step) {
        selector->setValue(static_cast<float>(step) / 9.0f);
        // setValue() only marks the selector dirty; the idle draws it.
        frame->idle();
        EXPECT_EQ(testing_gui::differences(shownArea(kRect), expectedAt(kTable[step])), 0)
            << "step " << step;
    }
}

TEST_F(SlopeSelectorTest, AtStepZeroTheTwoLeftmostFrameColumnsAreCut) {
    selector->setValue(0.0f);
    frame->idle();
    const PixelBuffer shown = shownArea(kRect);
    // Column 0 shows the frame's column 2, where its outline is not.
    for (int y = 0; y < 27; ++y) {
        // White is the key colour, so where the frame is white the scale must show through.
        const std::uint32_t frameColumn2 = handle.pixels().at(2, y);
        EXPECT_EQ(shown.at(0, y),
                  frameColumn2 == 0xFFFFFF ? scale.pixels().at(0, y) : frameColumn2);
    }
}

TEST(StepSelector, PlainSelectorPlacesTheHandleInEqualSteps) {
    CFrame frame(CRect(0, 0, 316, 146), nullptr, nullptr, gui::headless());
    BitmapRef handle(130), scale(129);
    auto* selector = new StepSelector(kRect, nullptr, 1, 10, handle.get(), scale.get());
    frame.addView(selector);
    // Step times 152/9, cut to whole pixels: step 1 is 16.9 and gives 16, step 4 is 67.6 and gives
    // 67. The slope selector replaces these with its table.
    const int expected[10] = {0, 16, 33, 50, 67, 84, 101, 118, 135, 152};
    for (int step = 0; step < 10; ++step) {
        selector->setValue(static_cast<float>(step) / 9.0f);
        frame.idle();
        PixelBuffer p = scale.pixels();
        testing_gui::blit(p, handle.pixels(), expected[step], 0, 0, 0, 38, 27, true);
        EXPECT_EQ(
            testing_gui::differences(testing_gui::cut(gui::headless().window()->shown(), kRect),
                                     testing_gui::cut(p, CRect(0, 0, 190, 27))),
            0)
            << step;
    }
}

TEST_F(SlopeSelectorTest, PressAtAnOffsetSelectsItsStep) {
    // An offset times the inverse width is cut, not rounded: 16 gives 0.95 and step 0, 17 gives
    // 1.01 and step 1. Offset 189 would give 11 and is held at 9.
    const struct {
        int offset;
        int step;
    } cases[] = {{16, 0}, {17, 1}, {151, 8}, {152, 9}, {189, 9}, {68, 4}, {67, 3}};
    for (const auto& c : cases) {
        // The press has to change the step, or nothing would be reported.
        selector->setValue(c.step == 5 ? 0.0f : 5.0f / 9.0f);  // start elsewhere
        listener.values.clear();
        window->press({{atOffset(c.offset), kLButton}});
        EXPECT_EQ(selector->getCurrentStep(), c.step) << c.offset;
        ASSERT_EQ(listener.values.size(), 1u) << c.offset;
        EXPECT_EQ(listener.values[0], static_cast<float>(c.step) / 9.0f);
    }
}

TEST_F(SlopeSelectorTest, DragReportsEveryStepPassedOnceAndNothingWithinAStep) {
    selector->setValue(2.0f / 9.0f);
    std::vector<MouseState> script;
    // Moves of 3 pixels are well below the 16.9 of a step, so none is skipped. Offset 36 is still
    // step 2, the starting step, and 125 is step 7.
    for (int offset = 36; offset <= 125; offset += 3)
        script.push_back({atOffset(offset), kLButton});
    script.push_back({atOffset(125), kLButton});
    window->press(script);
    const std::vector<float> expected = {3 / 9.0f, 4 / 9.0f, 5 / 9.0f, 6 / 9.0f, 7 / 9.0f};
    EXPECT_EQ(listener.values, expected);
    EXPECT_EQ(testing_gui::differences(shownArea(kRect), expectedAt(kTable[7])), 0);
}

TEST_F(SlopeSelectorTest, DraggingOutsideTheControlGivesTheEndSteps) {
    selector->setValue(5.0f / 9.0f);
    // Offset 100 is step 5, where the selector already stands, so the press itself reports
    // nothing. Only -30 and 400 do, with steps 0 and 9.
    window->press({{atOffset(100), kLButton},
                   {atOffset(-30), kLButton},
                   {atOffset(400), kLButton},
                   {atOffset(400), 0}});
    const std::vector<float> expected = {0.0f, 1.0f};
    EXPECT_EQ(listener.values, expected);
}

TEST_F(SlopeSelectorTest, PressOnTheCurrentStepReportsNothing) {
    selector->setValue(3.0f / 9.0f);
    // Offsets 55 and 56 both fall in step 3.
    window->press({{atOffset(55), kLButton}, {atOffset(56), kLButton}});
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(SlopeSelectorTest, TrackingGoesOnWhileShiftIsHeld) {
    selector->setValue(0.0f);
    // The button is up from the second state on, and Shift alone keeps the tracking alive: 60 and
    // 100 still give steps 3 and 5. The state without button or modifier ends it before 150 or 170
    // can count.
    window->press({{atOffset(40), kLButton},
                   {atOffset(60), kShift},
                   {atOffset(100), kShift},
                   {atOffset(150), 0},
                   {atOffset(170), kLButton}});
    const std::vector<float> expected = {2 / 9.0f, 3 / 9.0f, 5 / 9.0f};
    EXPECT_EQ(listener.values, expected);  // the state after release is not read
}

TEST(StepSelector, MissingBitmapsAreRefusedHandleFirst) {
    BitmapRef handle(130), scale(129);
    const struct {
        CBitmap* handle;
        CBitmap* scale;
    } cases[] = {{nullptr, nullptr}, {nullptr, scale.get()}, {handle.get(), nullptr}};
    for (const auto& c : cases) {
        try {
            // A constructor that throws gets no destructor call, so it has to give back a
            // reference it has already taken itself.
            SlopeSelector s(kRect, nullptr, 1, 10, c.handle, c.scale);
            ADD_FAILURE() << "no exception";
        } catch (const UException& e) {
            EXPECT_EQ(e.getCode(), UException::kMissingCollaborator);
        }
    }
    // One reference each, the test's own, after all three refusals; the case with only the scale
    // missing is the one where the handle could have been kept.
    EXPECT_EQ(handle.get()->getNbReference(), 1);
    EXPECT_EQ(scale.get()->getNbReference(), 1);
}

}  // namespace
