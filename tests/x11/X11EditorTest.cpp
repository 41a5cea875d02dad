// The editor in a real X11 window: a private Xvfb, a parent window as a host
// gives one, the module opened through its entry, the real pointer moved with
// XTest. The window shows exactly the headless picture, a drag of the upper
// handle moves both cut-offs, the hold menu is a popup window of its own, and
// opening and closing leave nothing behind.
#include <poll.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/SlopeSelector.h"
#include "tests/editor/EditorTestEffect.h"
#include "tests/support/ModuleHost.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/x11/XvfbEnvironment.h"
// Xlib's macros (None, True, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/x11/X11TestHost.h"

namespace {

using testing_editor::TestEffect;
using testing_x11::X11TestHost;

const auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testing_x11::XvfbEnvironment);


// The module loaded as a host loads it, with a parent window of the host's.
class X11ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<X11TestHost>(400, 220);
        effect = module.open();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        if (effect != nullptr) module.close(effect);
        host.reset();
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr) {
        return module.dispatch(effect, opcode, index, value, ptr);
    }
    // Opens the editor in the parent window and idles until it is drawn.
    void open() {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, host->parentHandle()), 1);
        idle(3);
        ASSERT_EQ(host->children().size(), 1u);
    }
    void idle(int times) {
        for (int i = 0; i < times; ++i) {
            dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    float parameter(VstInt32 index) { return effect->getParameter(effect, index); }
    PixelBuffer shown() const { return host->screenshot(host->children().at(0), 316, 146); }
    // The module's headless picture through its private call (the window
    // must be closed for it).
    PixelBuffer headlessPicture() {
        PixelBuffer picture(316, 146);
        std::vector<std::uint32_t> pixels(316 * 146);
        EXPECT_EQ(dispatch(effVendorSpecific, kPictureIndex, kPictureBytes, pixels.data()), 1);
        for (int y = 0; y < 146; ++y) {
            for (int x = 0; x < 316; ++x)
                picture.set(x, y, pixels[static_cast<std::size_t>(y * 316 + x)]);
        }
        return picture;
    }
    // The pixel of the upper handle's track that holds the handle at travel x.
    static CPoint upperHandle(int x) { return CPoint(33 + 12 + x, 55 + 8); }
    static int pixelOf(float value) { return static_cast<int>(165.0f * value + 1.0f / 1024); }

    static constexpr VstInt32 kPictureIndex = 0x54764570;  // 'TvEp'
    static constexpr VstIntPtr kPictureBytes = 316 * 146 * 4;

    std::unique_ptr<X11TestHost> host;
    ModuleHost module;
    AEffect* effect = nullptr;
};

TEST_F(X11ModuleTest, WindowShowsTheHeadlessPicturePixelForPixel) {
    dispatch(effSetProgram, 0, 2);
    const PixelBuffer expected = headlessPicture();
    open();
    EXPECT_EQ(testing_gui::differences(shown(), expected), 0);
    dispatch(effEditClose);
    EXPECT_TRUE(host->children().empty());
}

TEST_F(X11ModuleTest, RealPointerDragsTheUpperHandleAndTheRightCutoffFollows) {
    dispatch(effSetProgram, 0, 2);  // "800 Hz L 1 kHz R"
    open();
    const int from = pixelOf(parameter(0));
    host->moveTo(upperHandle(from).h, upperHandle(from).v);
    host->button(1, true);
    for (int x = from; x <= from + 40; x += 8) host->moveTo(upperHandle(x).h, upperHandle(x).v);
    host->button(1, false);
    dispatch(effEditIdle);  // the press, then the drag's own loop until the release
    EXPECT_EQ(parameter(0), static_cast<float>(from + 40) * (1.0f / 165));
    char left[32] = {}, right[32] = {};
    dispatch(effGetParamDisplay, 0, 0, left);
    dispatch(effGetParamDisplay, 1, 0, right);
    EXPECT_NEAR(std::stod(right) - std::stod(left), 200.0, 0.01);
    idle(2);
    const PixelBuffer afterDrag = shown();
    dispatch(effEditClose);
    EXPECT_EQ(testing_gui::differences(afterDrag, headlessPicture()), 0);
}

TEST_F(X11ModuleTest, ControlHeldOnTheKeyboardMovesTheHandleAlone) {
    dispatch(effSetProgram, 0, 2);
    open();
    const float right = parameter(1);
    host->moveTo(upperHandle(10).h, upperHandle(10).v);
    host->key(XK_Control_L, true);
    host->button(1, true);
    host->moveTo(upperHandle(30).h, upperHandle(30).v);
    host->button(1, false);
    host->key(XK_Control_L, false);
    dispatch(effEditIdle);
    EXPECT_EQ(parameter(0), 30.0f * (1.0f / 165));
    EXPECT_EQ(parameter(1), right);
}

TEST_F(X11ModuleTest, OpeningAndClosingAHundredTimesLeavesNothingBehind) {
    open();
    dispatch(effEditClose);
    const int descriptors = testing_x11::openDescriptors();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, host->parentHandle()), 1);
        dispatch(effEditIdle);
        ASSERT_EQ(host->children().size(), 1u);
        dispatch(effEditClose);
        ASSERT_TRUE(host->children().empty());
    }
    EXPECT_EQ(testing_x11::openDescriptors(), descriptors);  // every display connection closed
}

TEST_F(X11ModuleTest, ParentGoingAwayEndsADragAndTheEditorClosesCleanly) {
    open();
    host->moveTo(upperHandle(10).h, upperHandle(10).v);
    host->button(1, true);
    std::thread hostSide([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host->destroyParent();
    });
    dispatch(effEditIdle);  // returns once the window is gone, though the button is held
    hostSide.join();
    host->button(1, false);
    dispatch(effEditIdle);
    dispatch(effEditClose);
}

TEST_F(X11ModuleTest, OpenRefusesAParentThatIsNoWindow) {
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t{0x7ffffff})), 0);
    open();
}

// The editor of this process on a test effect, for what only it can tell.
class X11EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<X11TestHost>(400, 220);
        effect = std::make_unique<TestEffect>();
        editor = effect->createEditor();
    }
    void TearDown() override {
        effect.reset();
        host.reset();
    }

    std::unique_ptr<X11TestHost> host;
    std::unique_ptr<TestEffect> effect;
    FilterEditor* editor = nullptr;
};

// Hosts that run the editor from their own main loop watch this descriptor
// and call idle when it turns readable.
TEST_F(X11EditorTest, EventDescriptorTurnsReadableWhenTheUserActs) {
    EXPECT_EQ(editor->eventDescriptor(), -1);
    ASSERT_TRUE(editor->open(host->parentHandle()));
    editor->idle();
    const int descriptor = editor->eventDescriptor();
    ASSERT_GE(descriptor, 0);
    const SlopeSelector& selector = *editor->getSlopeSelector();
    const CRect r = selector.getViewSize();
    host->moveTo(r.left + static_cast<int>(2.5f * selector.getStepWidth()), r.top + 10);
    host->button(1, true);
    host->button(1, false);
    pollfd watched{descriptor, POLLIN, 0};
    ASSERT_EQ(poll(&watched, 1, 5000), 1);
    editor->idle();
    EXPECT_EQ(effect->values[2], 2.0f / 9.0f);
    editor->close();
    EXPECT_EQ(editor->eventDescriptor(), -1);
}

TEST_F(X11EditorTest, HoldMenuIsAnOverrideRedirectWindowOverTheEditor) {
    ASSERT_TRUE(editor->open(host->parentHandle()));
    editor->idle();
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
        if (seen.empty()) {
            host->button(1, true);  // end the menu however it shows
            host->button(1, false);
            return;
        }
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

}  // namespace
