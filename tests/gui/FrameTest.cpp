// The frame owns its views, draws everything once, then redraws only when a
// view is dirty, dispatches presses and wheel turns to the view under the
// pointer, and runs the editor's idle inside its idle pump.
#include <gtest/gtest.h>

#include "base/UException.h"
#include "tests/support/PictureTestSupport.h"

namespace {

using testing_gui::BitmapRef;
using testing_gui::HeadlessFrameTest;

// Views write here through a reference, so a test can still read the tallies, and the deleted
// flag, once a view is gone.
struct Counts {
    int draws = 0;
    int updates = 0;
    int presses = 0;
    int wheels = 0;
    bool deleted = false;
    int lastButtons = 0;
};

// Paints its rectangle in one flat colour and records what the frame asks of it. Updates and draws
// are counted apart, since a view can be updated without being drawn.
class ProbeView : public CView {
public:
    ProbeView(const CRect& r, Counts& c, std::uint32_t color) : CView(r), counts(c), fill(color) {}
    ~ProbeView() override { counts.deleted = true; }
    void draw(CDrawContext* context) override {
        ++counts.draws;
        context->setFillColor(
            CColor{std::uint8_t(fill >> 16), std::uint8_t(fill >> 8), std::uint8_t(fill), 255});
        context->fillRect(size);
        // Drawing has to clear the flag, otherwise the next idle would find the view dirty and
        // redraw it.
        setDirty(false);
    }
    void update(CDrawContext* context) override {
        ++counts.updates;
        // The base class decides whether to draw; a clean view adds to updates but not to draws.
        CView::update(context);
    }
    void mouse(CDrawContext*, CPoint&, int buttons) override {
        ++counts.presses;
        counts.lastButtons = buttons;
    }
    bool onWheel(CDrawContext*, const CPoint&, float) override {
        ++counts.wheels;
        return true;
    }

private:
    Counts& counts;
    std::uint32_t fill;
};

// Asks the frame from within idle whether the pump is running. The frame pointer is set late
// because the frame needs the editor when it is built.
struct IdleProbe : CFrameEditor {
    CFrame* frame = nullptr;
    int calls = 0;
    bool sawPump = false;
    void idle() override {
        ++calls;
        sawPump = frame != nullptr && frame->isInIdlePump();
    }
};

// The counts outlive the frame, which the fixture deletes after the test.
class FrameTest : public HeadlessFrameTest {
protected:
    Counts a, b;
};

TEST_F(FrameTest, FirstIdleShowsBackgroundAndViews) {
    const BitmapRef panel(128);
    frame->setBackground(panel.get());
    attach(new ProbeView(CRect(10, 10, 20, 20), a, 0x123456));
    frame->idle();
    // The expected picture is the background with a 10 x 10 square replaced. Right and bottom
    // edges are exclusive, so column 20 and row 20 still show the background.
    PixelBuffer expected = panel.pixels();
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 20; ++x) expected.set(x, y, 0x123456);
    }
    EXPECT_EQ(testing_gui::differences(window->shown(), expected), 0);
    EXPECT_EQ(a.draws, 1);
}

TEST_F(FrameTest, IdleRedrawsOnlyWhenAViewIsDirtyAndUpdatesEveryView) {
    ProbeView* first = attach(new ProbeView(CRect(0, 0, 5, 5), a, 1));
    attach(new ProbeView(CRect(5, 0, 10, 5), b, 2));
    frame->idle();
    // The first idle drew both views in full without going through update, which is why the update
    // counts are still zero below.
    const int shows = window->showCount();
    frame->idle();
    EXPECT_EQ(window->showCount(), shows);
    EXPECT_EQ(a.updates + b.updates, 0);

    // One dirty view makes the frame update both, yet only that view draws and only its rectangle
    // is shown again.
    first->setDirty();
    frame->idle();
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(a.draws, 2);  // the first full draw and this update
    EXPECT_EQ(b.draws, 1);  // clean, so its update drew nothing
    EXPECT_EQ(window->lastShownArea(), CRect(0, 0, 5, 5));
}

TEST_F(FrameTest, OwnsAttachedViewsAndGivesBackRemovedOnes) {
    Counts& kept = a;
    Counts& owned = b;
    ProbeView* keep = attach(new ProbeView(CRect(0, 0, 5, 5), kept, 1));
    attach(new ProbeView(CRect(5, 0, 10, 5), owned, 2));
    // With false the frame lets go of the view without deleting it, so the test still holds it and
    // has to call forget at the end. A second removal fails because the view is no longer a child.
    EXPECT_TRUE(frame->removeView(keep, false));
    EXPECT_FALSE(frame->isChild(keep));
    EXPECT_FALSE(frame->removeView(keep, false));
    // Ends the frame early to see which views it takes with it: the one still attached is deleted,
    // the removed one is not.
    frame.reset();
    EXPECT_TRUE(owned.deleted);
    EXPECT_FALSE(kept.deleted);
    keep->forget();
    EXPECT_TRUE(kept.deleted);
}

TEST_F(FrameTest, PressesAndWheelGoToTheTopmostViewUnderThePointer) {
    Counts& below = a;
    Counts& above = b;
    attach(new ProbeView(CRect(0, 0, 50, 50), below, 1));
    attach(new ProbeView(CRect(20, 20, 30, 30), above, 2));
    // (25, 25) lies in both views and goes to the one attached later, (5, 5) lies only in the
    // lower one, and (100, 100) reaches neither. The button and modifier bits must arrive together
    // and unchanged.
    window->press({{CPoint(25, 25), kRButton | kShift}});
    window->press({{CPoint(5, 5), kLButton}});
    window->press({{CPoint(100, 100), kLButton}});
    window->wheel(CPoint(22, 22), 1.0f);
    EXPECT_EQ(above.presses, 1);
    EXPECT_EQ(above.lastButtons, kRButton | kShift);
    EXPECT_EQ(below.presses, 1);
    EXPECT_EQ(above.wheels, 1);
    EXPECT_EQ(below.wheels, 0);
}

TEST_F(FrameTest, IdlePumpRunsTheEditorIdleInsideThePump) {
    IdleProbe editor;
    frame.reset();
    frame = std::make_unique<CFrame>(CRect(0, 0, 316, 146), nullptr, &editor, gui::headless());
    editor.frame = frame.get();
    // The fixture's window pointer belonged to the frame just destroyed, so it is fetched again
    // before use.
    window = gui::headless().window();
    const int pumps = window->pumpCount();
    frame->doIdleStuff();
    EXPECT_EQ(editor.calls, 1);
    EXPECT_TRUE(editor.sawPump);
    EXPECT_FALSE(frame->isInIdlePump());
    EXPECT_EQ(window->pumpCount(), pumps + 1);
}

TEST_F(FrameTest, ExposeShowsTheWindowPictureAgain) {
    frame->idle();
    const int shows = window->showCount();
    // Nothing is dirty here, so the extra show comes from the expose alone and covers the whole
    // 316 x 146 window.
    window->exposeAll();
    EXPECT_EQ(window->showCount(), shows + 1);
    EXPECT_EQ(window->lastShownArea(), CRect(0, 0, 316, 146));
}

// Returns no window, which is how a backend reports that it could not make one.
struct FailingBackend : gui::Backend {
    std::unique_ptr<gui::BackendWindow> createWindow(void*, int, int, gui::WindowEvents&) override {
        return nullptr;
    }
    std::uint32_t milliseconds() override { return 0; }
};

TEST(FrameWithoutWindow, ThrowsAllocationFailed) {
    FailingBackend failing;
    // A plain try block lets the error code be checked as well as the type; the line after the
    // constructor fails the test if nothing is thrown.
    try {
        CFrame frame(CRect(0, 0, 10, 10), nullptr, nullptr, failing);
        ADD_FAILURE() << "no exception";
    } catch (const UException& e) {
        EXPECT_EQ(e.getCode(), UException::kAllocationFailed);
    }
}

}  // namespace
