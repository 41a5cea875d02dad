// The editor in a real X11 window: a private Xvfb, a parent window as a host
// gives one, the real pointer moved with XTest. The window shows exactly the
// headless picture, a drag of the upper handle moves both cut-offs, the hold
// menu is a popup window of its own, and opening and closing leave nothing.
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "editor/DualSlider.h"
#include "tests/editor/EditorTestEffect.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/x11/XvfbServer.h"
// Xlib's macros (None, True, ...) come last, after every other header.
#include "tests/x11/X11TestHost.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using testing_editor::TestEffect;
using testing_x11::X11TestHost;

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        XInitThreads();  // the menu test clicks from a second thread
        server = std::make_unique<testing_x11::XvfbServer>();
    }
    void TearDown() override { server.reset(); }

private:
    std::unique_ptr<testing_x11::XvfbServer> server;
};

const auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

int openDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

class X11EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::useBackend(nullptr);  // the platform's: X11
        host = std::make_unique<X11TestHost>(400, 220);
        effect = std::make_unique<TestEffect>();
        editor = effect->createEditor();
    }
    void TearDown() override {
        effect.reset();
        host.reset();
    }
    // Opens the editor in the parent window and idles until it is drawn.
    void open() {
        ASSERT_TRUE(editor->open(host->parentHandle()));
        idle(3);
        ASSERT_EQ(host->children().size(), 1u);
    }
    void idle(int times) {
        for (int i = 0; i < times; ++i) {
            editor->idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

    std::unique_ptr<X11TestHost> host;
    std::unique_ptr<TestEffect> effect;
    FilterEditor* editor = nullptr;
};

TEST_F(X11EditorTest, WindowShowsTheHeadlessPicturePixelForPixel) {
    effect->loadProgram(250.0, 1200.0, 4.0f / 9.0f);
    PixelBuffer expected;
    ASSERT_TRUE(editor->drawPicture(expected));
    open();
    EXPECT_EQ(testing_gui::differences(shown(), expected), 0);
}

TEST_F(X11EditorTest, RealPointerDragsTheUpperHandleAndTheRightCutoffFollows) {
    effect->loadProgram(800.0, 1000.0, 0.5f);
    open();
    const DualSlider& slider = *editor->getCutoffSlider();
    const int from = slider.positionOf(slider.getValue1());
    const int y = 55 + 8;
    host->moveTo(33 + 12 + from, y);
    host->button(1, true);
    for (int x = from; x <= from + 40; x += 8) host->moveTo(33 + 12 + x, y);
    host->button(1, false);
    editor->idle();  // the press, then the drag's own loop until the release
    EXPECT_EQ(effect->values[0], static_cast<float>(from + 40) * (1.0f / 165));
    EXPECT_NEAR(effect->hz(1) - effect->hz(0), 200.0, 0.01);
    idle(2);
    const PixelBuffer afterDrag = shown();
    EXPECT_EQ(testing_gui::differences(afterDrag, headlessPicture()), 0);
}

TEST_F(X11EditorTest, ControlHeldOnTheKeyboardMovesTheHandleAlone) {
    effect->loadProgram(800.0, 1000.0, 0.5f);
    open();
    const float right = effect->values[1];
    host->moveTo(33 + 12 + 10, 55 + 8);
    host->key(XK_Control_L, true);
    host->button(1, true);
    host->moveTo(33 + 12 + 30, 55 + 8);
    host->button(1, false);
    host->key(XK_Control_L, false);
    editor->idle();
    EXPECT_EQ(effect->values[0], 30.0f * (1.0f / 165));
    EXPECT_EQ(effect->values[1], right);
}

TEST_F(X11EditorTest, HoldMenuIsAnOverrideRedirectWindowOverTheEditor) {
    open();
    ASSERT_TRUE(host->popups().empty());
    // The menu's loop keeps this thread until an entry is clicked; a second
    // thread looks at the popup and clicks "Hold 1 sec".
    std::vector<Window> seen;
    XWindowAttributes where{};
    std::thread user([&] {
        for (int i = 0; i < 400 && seen.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            seen = host->popups();
        }
        if (seen.empty()) return;
        XGetWindowAttributes(host->display(), seen[0], &where);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // "Hold 1 sec" is the third entry: 3 + 18 + 7 pixels down, then half a row.
        host->moveTo(where.x + 30, where.y + 3 + 18 + 7 + 9);
        host->button(1, true);
        host->button(1, false);
    });
    host->moveTo(275, 19);
    host->button(3, true);
    host->button(3, false);
    editor->idle();
    user.join();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_GT(where.width, 0);
    // Below the pointer, within the editor window.
    EXPECT_GE(where.y, 21);
    EXPECT_LE(where.x + where.width, 316);
    EXPECT_TRUE(host->popups().empty());
    EXPECT_EQ(editor->getHoldMode(), 2);
}

TEST_F(X11EditorTest, OpeningAndClosingAHundredTimesLeavesNothingBehind) {
    open();
    editor->close();
    const int descriptors = openDescriptors();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(editor->open(host->parentHandle()));
        editor->idle();
        ASSERT_EQ(host->children().size(), 1u);
        editor->close();
        ASSERT_TRUE(host->children().empty());
    }
    EXPECT_EQ(openDescriptors(), descriptors);  // every display connection closed
}

TEST_F(X11EditorTest, ParentGoingAwayEndsADragAndTheEditorClosesCleanly) {
    open();
    host->moveTo(33 + 12 + 10, 55 + 8);
    host->button(1, true);
    std::thread hostSide([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host->destroyParent();
    });
    editor->idle();  // returns once the window is gone, though the button is held
    hostSide.join();
    host->button(1, false);
    editor->idle();
    editor->close();
    EXPECT_FALSE(editor->isOpen());
}

TEST_F(X11EditorTest, OpenRefusesAParentThatIsNoWindow) {
    EXPECT_FALSE(editor->open(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x7ffffff))));
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(editor->open(nullptr));
    open();
}

}  // namespace
