// The editor in a real Win32 window: a host's top-level window as the parent,
// the pointer moved and clicked through the system's input queue. The window
// shows exactly the headless picture, a drag of the upper handle moves both
// cut-offs, the hold menu is a popup window of its own, the version read-out
// comes from the version resource, and opening and closing leave nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "editor/DualSlider.h"
#include "tests/editor/EditorTestEffect.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/windows/Win32TestHost.h"

namespace {

using testing_editor::TestEffect;
using testing_win32::Win32TestHost;

class Win32EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<Win32TestHost>(400, 220);
        ASSERT_NE(host->parent(), nullptr) << "no window: does Wine have a display?";
        effect = std::make_unique<TestEffect>();
        editor = effect->createEditor();
    }
    void TearDown() override {
        effect.reset();
        host.reset();
    }
    // Opens the editor in the parent window and lets host and editor idle.
    void open() {
        ASSERT_TRUE(editor->open(host->parent()));
        idle(3);
        ASSERT_EQ(host->children().size(), 1u);
    }
    void idle(int times) {
        for (int i = 0; i < times; ++i) {
            host->pumpMessages();
            editor->idle();
            Sleep(10);
        }
    }
    PixelBuffer shown() const { return host->screenshot(host->children().at(0), 316, 146); }
    // The headless picture of the editor as it is now (closes it on the way).
    PixelBuffer headlessPicture() {
        editor->close();
        PixelBuffer picture;
        EXPECT_TRUE(editor->drawPicture(picture));
        return picture;
    }

    std::unique_ptr<Win32TestHost> host;
    std::unique_ptr<TestEffect> effect;
    FilterEditor* editor = nullptr;
};

TEST_F(Win32EditorTest, WindowShowsTheHeadlessPicturePixelForPixel) {
    effect->loadProgram(250.0, 1200.0, 4.0f / 9.0f);
    PixelBuffer expected;
    ASSERT_TRUE(editor->drawPicture(expected));
    open();
    EXPECT_EQ(testing_gui::differences(shown(), expected), 0);
    // The version read-out's text came from the module's version resource.
    EXPECT_EQ(editor->getVersionText(), TOVERA_TEST_VERSION);
}

TEST_F(Win32EditorTest, WindowIsDrawnAgainAfterBeingCovered) {
    open();
    const PixelBuffer before = shown();
    HWND child = host->children().at(0);
    HDC dc = GetDC(child);
    PatBlt(dc, 0, 0, 316, 146, BLACKNESS);
    ReleaseDC(child, dc);
    InvalidateRect(child, nullptr, FALSE);
    idle(2);
    EXPECT_EQ(testing_gui::differences(shown(), before), 0);
}

TEST_F(Win32EditorTest, RealPointerDragsTheUpperHandleAndTheRightCutoffFollows) {
    effect->loadProgram(800.0, 1000.0, 0.5f);
    open();
    const DualSlider& slider = *editor->getCutoffSlider();
    const int from = slider.positionOf(slider.getValue1());
    const int y = 55 + 8;
    host->moveTo(33 + 12 + from, y);
    host->button(1, true);
    for (int x = from; x <= from + 40; x += 8) host->moveTo(33 + 12 + x, y);
    host->button(1, false);
    idle(1);  // the press, then the drag's own loop until the release
    EXPECT_EQ(effect->values[0], static_cast<float>(from + 40) * (1.0f / 165));
    EXPECT_NEAR(effect->hz(1) - effect->hz(0), 200.0, 0.01);
    idle(2);
    const PixelBuffer afterDrag = shown();
    EXPECT_EQ(testing_gui::differences(afterDrag, headlessPicture()), 0);
}

TEST_F(Win32EditorTest, ControlHeldOnTheKeyboardMovesTheHandleAlone) {
    effect->loadProgram(800.0, 1000.0, 0.5f);
    open();
    const float right = effect->values[1];
    host->moveTo(33 + 12 + 10, 55 + 8);
    host->key(VK_CONTROL, true);
    host->button(1, true);
    host->moveTo(33 + 12 + 30, 55 + 8);
    host->button(1, false);
    host->key(VK_CONTROL, false);
    idle(1);
    EXPECT_EQ(effect->values[0], 30.0f * (1.0f / 165));
    EXPECT_EQ(effect->values[1], right);
}

TEST_F(Win32EditorTest, HoldMenuIsAPopupWindowOverTheEditor) {
    open();
    ASSERT_TRUE(host->popups().empty());
    // The menu's loop keeps this thread until an entry is clicked; a second
    // thread looks at the popup and clicks "Hold 1 sec".
    std::atomic<HWND> seen{nullptr};
    RECT where{};
    std::thread user([&] {
        for (int i = 0; i < 400 && seen == nullptr; ++i) {
            Sleep(5);
            const auto popups = host->popups();
            if (!popups.empty()) seen = popups[0];
        }
        if (seen == nullptr) return;
        GetWindowRect(seen, &where);
        Sleep(20);
        // "Hold 1 sec" is the third entry: 3 + 18 + 7 pixels down, then half a row.
        POINT p{where.left + 30, where.top + 3 + 18 + 7 + 9};
        ScreenToClient(host->parent(), &p);
        host->moveTo(p.x, p.y);
        host->button(1, true);
        host->button(1, false);
    });
    host->moveTo(275, 19);
    host->button(3, true);
    host->button(3, false);
    idle(1);
    user.join();
    ASSERT_NE(seen.load(), nullptr);
    EXPECT_GT(where.right - where.left, 0);
    // Below the pointer, within the editor window.
    EXPECT_GE(where.top, 21);
    EXPECT_LE(where.right, 316);
    EXPECT_TRUE(host->popups().empty());
    EXPECT_EQ(editor->getHoldMode(), 2);
}

TEST_F(Win32EditorTest, OpeningAndClosingManyTimesLeavesNothingBehind) {
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(editor->open(host->parent()));
        idle(1);
        ASSERT_EQ(host->children().size(), 1u);
        editor->close();
        ASSERT_TRUE(host->children().empty());
    }
    // With the last window the classes went too, so a module loaded again
    // never meets a class of the old one.
    WNDCLASSA info{};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "ToveraEditorWindow", &info));
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "ToveraEditorPopup", &info));
}

TEST_F(Win32EditorTest, ParentGoingAwayLeavesAnEditorThatClosesCleanly) {
    open();
    host->destroyParent();
    editor->idle();
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    // And it opens again in a new parent.
    host = std::make_unique<Win32TestHost>(400, 220);
    open();
}

TEST_F(Win32EditorTest, OpenRefusesAParentThatIsNoWindow) {
    EXPECT_FALSE(editor->open(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x7ffffff))));
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(editor->open(nullptr));
    open();
}

}  // namespace
