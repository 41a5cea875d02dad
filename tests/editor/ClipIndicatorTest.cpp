// The clip light: states by value, the left click that turns it off, and the
// hold menu with its check mark, "Reset" and dismissal.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/ClipIndicator.h"
#include "platform/gui/PopupMenu.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using gui::MouseState;
using testing_gui::BitmapRef;
using testing_gui::HeadlessFrameTest;
using testing_gui::RecordingListener;

// Drives a ClipIndicator in a headless window with set values and scripted mouse input. A left
// press switches the light off and reports to the listener, while a right press opens a popup
// whose result becomes the hold mode without a report. Each script is a list of pointer positions
// with the buttons held there, and an open popup is dismissed when the list runs out. Entry
// positions come from a second PopupMenu built like the one the light opens.
const CRect kRect(265, 16, 285, 23);
// An entry's index is the hold mode it stands for, so 3 is "Hold 6 sec"; "-" takes index 1 as a
// separator. Reordering the list changes the modes.
const std::vector<std::string> kMenu = {"Reset", "-", "Hold 1 sec", "Hold 6 sec",
                                        "Hold infinite"};

class ClipIndicatorTest : public HeadlessFrameTest {
protected:
    void SetUp() override {
        // The base class sets up the frame that attach and idle work with, so it goes first.
        HeadlessFrameTest::SetUp();
        light = attach(new ClipIndicator(kRect, &listener, 4, {136, 137}, kMenu));
        light->setHoldMode(3);
        frame->idle();
    }
    // Centre of a menu entry for a right click at the light's middle.
    CPoint entry(int index) const {
        // Mode, origin two pixels below the press and panel bounds must agree with the popup the
        // light opens, or the scripted clicks miss their entries.
        const CRect r = PopupMenu(kMenu, 3, CPoint(kPress.h, kPress.v + 2), CRect(0, 0, 316, 146))
                            .entryRect(index);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    const CPoint kPress{275, 19};
    RecordingListener listener;
    ClipIndicator* light = nullptr;
};

TEST_F(ClipIndicatorTest, ValueChoosesTheStateOnlyWithinZeroToOne) {
    const struct {
        float value;
        int state;
    } cases[] = {{1.0f, 1}, {0.99f, 0}, {1.0f, 1}, {1.5f, 1}, {-0.1f, 1}, {NAN, 1}, {0.0f, 0}};
    for (const auto& c : cases) {
        light->setValue(c.value);
        EXPECT_EQ(light->getStateIndex(), c.state) << c.value;
        // A new value does not mark the light dirty, which is why the drawing test calls redraw
        // itself.
        EXPECT_FALSE(light->isDirty());
    }
}

TEST_F(ClipIndicatorTest, DrawsTheStateBitmap) {
    const BitmapRef off(136), on(137);
    EXPECT_EQ(testing_gui::differences(shownArea(kRect), off.pixels()), 0);
    light->setValue(1.0f);
    light->redraw();
    EXPECT_EQ(testing_gui::differences(shownArea(kRect), on.pixels()), 0);
}

TEST_F(ClipIndicatorTest, LeftClickTurnsItOffPumpsOnceAndReports) {
    light->setValue(1.0f);
    const int pumps = window->pumpCount();
    window->press({{kPress, kLButton}});
    EXPECT_EQ(light->getStateIndex(), 0);
    // A single pump: the click acts on the press and does not wait for the release.
    EXPECT_EQ(window->pumpCount(), pumps + 1);
    EXPECT_EQ(listener.values, std::vector<float>{0.0f});
    EXPECT_EQ(light->getHoldMode(), 3);
}

TEST_F(ClipIndicatorTest, MenuChoosesAHoldModeWithoutReporting) {
    light->setValue(1.0f);
    const int views = frame->getNbViews();
    // Press, drag to the entry with the button held, release on it.
    window->press({{kPress, kRButton}, {entry(2), kRButton}, {entry(2), 0}});
    EXPECT_EQ(light->getHoldMode(), 2);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(light->getStateIndex(), 1);  // the menu alone leaves the light
    EXPECT_EQ(frame->getNbViews(), views);
}

TEST_F(ClipIndicatorTest, ResetAndDismissalBothGiveModeZero) {
    window->press({{kPress, kRButton}, {entry(0), kRButton}, {entry(0), 0}});
    EXPECT_EQ(light->getHoldMode(), 0);
    light->setHoldMode(4);
    // Released on the light, the menu stays open; the left click far outside then dismisses it.
    // Starting from mode 4 makes the change to 0 visible.
    window->press({{kPress, kRButton}, {kPress, 0}, {CPoint(20, 130), kLButton}});
    EXPECT_EQ(light->getHoldMode(), 0);
    light->setHoldMode(2);
    window->press({{kPress, kRButton}});  // input ends with the popup open
    EXPECT_EQ(light->getHoldMode(), 0);
}

TEST_F(ClipIndicatorTest, MenuShowsTheModeCheckedAndPutsThePanelBack) {
    const PixelBuffer before = window->shown();
    PixelBuffer open;
    window->setPumpObserver([&](gui::HeadlessWindow& w) {
        // Keeps only the first picture, taken while the popup is open; a width of 0 means none was
        // taken yet.
        if (open.width() == 0) open = w.shown();
    });
    window->press({{kPress, kRButton}, {kPress, 0}, {kPress, 0}});
    // The observer refers to local variables, so it must be gone before they are.
    window->setPumpObserver(nullptr);
    const PopupMenu popup(kMenu, 3, CPoint(kPress.h, kPress.v + 2), CRect(0, 0, 316, 146));
    auto inkInCheckColumn = [&](int index) {
        const CRect r = popup.entryRect(index);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.left + PopupMenu::kCheckColumn - 2; ++x) {
                // Counts dark pixels by the lowest colour byte; the last two columns before the
                // text are left out.
                ink += (open.at(x, y) & 0xFF) < 128 ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_GT(inkInCheckColumn(3), 3);
    EXPECT_EQ(inkInCheckColumn(2), 0);
    EXPECT_EQ(inkInCheckColumn(4), 0);
    // A separator line between "Reset" and "Hold 1 sec".
    const CRect separator = popup.entryRect(1);
    const int y = (separator.top + separator.bottom) / 2;
    // The middle row of the separator differs from its top row, so a line is drawn there.
    EXPECT_NE(open.at(separator.left + 20, y), open.at(separator.left + 20, separator.top));
    EXPECT_EQ(testing_gui::differences(window->shown(), before), 0);
}

}  // namespace
