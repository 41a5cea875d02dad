// The plug view in a real X11 window: a private Xvfb, a parent window as a
// host gives one, a frame whose run loop polls the view's descriptor and runs
// its timer, the real pointer moved with XTest. The window shows the headless
// picture pixel for pixel and a drag reaches the host as begin, perform, end.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst3/Vst3View.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/vst3/Vst3Fixture.h"
#include "tests/x11/XvfbEnvironment.h"
// Xlib's macros (None, True, ...) come last, after every other header.
#include <X11/Xlib.h>

#include "tests/x11/X11TestHost.h"

namespace testing_vst3 {
namespace {

using testing_x11::X11TestHost;

// Drives the plug view as a host does, with everything on the test's thread. The fixture creates
// the window, gives the view its frame and, once a test calls attach(), puts the view into the
// window. The view registers its descriptor and timer with the frame's run loop, and those
// callbacks run only while a test is inside run(). Pointer input therefore takes effect in the
// next run(), and the parameter calls it causes are read from the recording handler. Teardown goes
// backwards: the view first, the window last.
const auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testing_x11::XvfbEnvironment);

// The host's run loop as a frame offers it: descriptors watched with poll,
// timers run when due, all on the test's thread.
class RunLoop final : public HostObject<vst3::linux_ui::IRunLoop> {
public:
    // Keeps the raw pointer without taking a reference, so a handler has to unregister before it
    // dies. The same handler may be entered more than once, for example with two descriptors.
    vst3::tresult TOVERA_VST3_CALL registerEventHandler(vst3::linux_ui::IEventHandler* handler,
                                                        int fd) override {
        if (handler == nullptr || fd < 0) return vst3::kInvalidArgument;
        handlers.push_back({handler, fd});
        return vst3::kResultOk;
    }
    vst3::tresult TOVERA_VST3_CALL
    unregisterEventHandler(vst3::linux_ui::IEventHandler* handler) override {
        const auto before = handlers.size();
        // Drops every watch of this handler, so one call is enough however many descriptors it
        // registered.
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                      [&](const Watch& w) { return w.handler == handler; }),
                       handlers.end());
        // The list shrinks only if the handler was known; an unknown one, or a second unregister,
        // gets kInvalidArgument.
        return handlers.size() < before ? vst3::kResultOk : vst3::kInvalidArgument;
    }
    vst3::tresult TOVERA_VST3_CALL registerTimer(vst3::linux_ui::ITimerHandler* handler,
                                                 std::uint64_t milliseconds) override {
        // A period of zero would be due on every pass of run(), so it is refused.
        if (handler == nullptr || milliseconds == 0) return vst3::kInvalidArgument;
        // Counting starts at registration, so the first tick comes one full period later and not
        // at once.
        timers.push_back({handler, milliseconds, Clock::now()});
        return vst3::kResultOk;
    }
    vst3::tresult TOVERA_VST3_CALL
    unregisterTimer(vst3::linux_ui::ITimerHandler* handler) override {
        const auto before = timers.size();
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](const Timer& t) { return t.handler == handler; }),
                     timers.end());
        return timers.size() < before ? vst3::kResultOk : vst3::kInvalidArgument;
    }

    // Runs the loop for about milliseconds.
    void run(int milliseconds) {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) {
            std::vector<pollfd> fds;
            for (const Watch& w : handlers) fds.push_back({w.fd, POLLIN, 0});
            // Waits at most 5 ms, so timers are looked at often even when no descriptor is
            // readable. With no handlers registered this is just a short sleep.
            poll(fds.data(), fds.size(), 5);
            // fds is a snapshot taken before the callbacks, while a callback may unregister
            // handlers; the second bound keeps the index inside the list as it is now.
            for (std::size_t i = 0; i < fds.size() && i < handlers.size(); ++i) {
                if ((fds[i].revents & POLLIN) != 0) handlers[i].handler->onFDIsSet(fds[i].fd);
            }
            for (std::size_t i = 0; i < timers.size(); ++i) {
                Timer& t = timers[i];
                if (Clock::now() - t.last >= std::chrono::milliseconds(t.period)) {
                    // Set before the call, because onTimer may change the timer list and leave t
                    // dangling; t is not touched after the callback's return. Missed ticks are not
                    // made up: with a period of 20 ms, a pass that comes 47 ms late runs the
                    // handler once.
                    t.last = Clock::now();
                    t.handler->onTimer();
                }
            }
        }
    }

    using Clock = std::chrono::steady_clock;
    struct Watch {
        vst3::linux_ui::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        vst3::linux_ui::ITimerHandler* handler;
        std::uint64_t period;
        Clock::time_point last;
    };
    std::vector<Watch> handlers;
    std::vector<Timer> timers;
};

// The frame hands out its run loop, as Linux hosts do.
class Frame final : public vst3::IPlugFrame {
public:
    vst3::tresult TOVERA_VST3_CALL queryInterface(const vst3::TUID interfaceId,
                                                  void** object) override {
        if (vst3::linux_ui::IRunLoop::iid.matches(interfaceId)) {
            // The caller gets a counted reference, which is what lets a test see afterwards that
            // the view gave it back.
            loop.addRef();
            *object = static_cast<vst3::linux_ui::IRunLoop*>(&loop);
            return vst3::kResultOk;
        }
        if (vst3::FUnknown::iid.matches(interfaceId) ||
            vst3::IPlugFrame::iid.matches(interfaceId)) {
            *object = static_cast<vst3::IPlugFrame*>(this);
            return vst3::kResultOk;
        }
        *object = nullptr;
        return vst3::kNoInterface;
    }
    // The frame is a member of the fixture, so its lifetime does not hang on counting and
    // release() never deletes it.
    vst3::uint32 TOVERA_VST3_CALL addRef() override { return 1; }
    vst3::uint32 TOVERA_VST3_CALL release() override { return 1; }
    vst3::tresult TOVERA_VST3_CALL resizeView(vst3::IPlugView*, vst3::ViewRect*) override {
        return vst3::kResultFalse;  // the view never asks: it has one size
    }

    RunLoop loop;
};

// Holds one controller, one window and one view for each test. The view is created in SetUp but
// not attached, so a test can set the program or look at the detached view first.
class Vst3View : public Vst3Fixture {
protected:
    void SetUp() override {
        Vst3Fixture::SetUp();
        host = std::make_unique<X11TestHost>(400, 220);
        controller->setComponentHandler(&handler);
        view = controller->createView("editor");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->setFrame(&frame), vst3::kResultOk);
    }
    // Runs after a failed SetUp too, hence the null check. The view is removed while it still has
    // its frame, then loses the frame, and the last release must bring its count to 0. Only then
    // does the window go.
    void TearDown() override {
        if (view != nullptr) {
            view->removed();
            view->setFrame(nullptr);
            EXPECT_EQ(view->release(), 0u);
        }
        controller->setComponentHandler(nullptr);
        host.reset();
        Vst3Fixture::TearDown();
    }
    // The 100 ms of run loop give the view time to show itself before anyone takes a screenshot. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void attach() {
        ASSERT_EQ(view->attached(host->parentHandle(), vst3::kPlatformTypeX11EmbedWindowID),
                  vst3::kResultOk);
        frame.loop.run(100);
        ASSERT_EQ(host->children().size(), 1u);
    }
    // Maps programs 0 to 3 onto the normalized range in thirds: program 2 is sent as 0.667,
    // program 3 as 1.0.
    void selectProgram(int program) {
        ASSERT_EQ(controller->setParamNormalized(100, program / 3.0), vst3::kResultOk);
    }
    // Needs an attached view: at(0) throws when the window has no child.
    PixelBuffer shown() const { return host->screenshot(host->children().at(0), 316, 146); }
    // The VST 2.x module's headless picture of the same program, through its
    // private call: the same editor drawn without a window.
    static PixelBuffer headlessPicture(int program) {
        Vst2Reference reference;
        reference.host.dispatch(reference.effect, effSetProgram, 0, program);
        std::vector<std::uint32_t> pixels(316 * 146);
        // The value argument is the buffer's size in bytes, 316 * 146 * 4 = 184544, and must agree
        // with the vector above.
        EXPECT_EQ(reference.host.dispatch(reference.effect, effVendorSpecific, 0x54764570,
                                          316 * 146 * 4, pixels.data()),
                  1);
        PixelBuffer picture(316, 146);
        for (int y = 0; y < 146; ++y) {
            // Rows follow one another without padding, so pixel (0, 1) is entry 316.
            for (int x = 0; x < 316; ++x)
                picture.set(x, y, pixels[static_cast<std::size_t>(y * 316 + x)]);
        }
        return picture;
    }

    std::unique_ptr<X11TestHost> host;
    RecordingHandler handler;
    Frame frame;
    // Owns the one reference createView returned; TearDown releases it.
    vst3::IPlugView* view = nullptr;
};

TEST_F(Vst3View, OneFixedSizeInAnX11Window) {
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultOk);
    EXPECT_EQ(size.right - size.left, 316);
    EXPECT_EQ(size.bottom - size.top, 146);
    EXPECT_EQ(view->canResize(), vst3::kResultFalse);
    vst3::ViewRect bigger{0, 0, 400, 200};
    // onSize comes before checkSizeConstraint because the latter writes the fixed size into the
    // rectangle: 400 x 200 goes in, 316 x 146 comes out.
    EXPECT_EQ(view->onSize(&bigger), vst3::kResultFalse);
    EXPECT_EQ(view->checkSizeConstraint(&bigger), vst3::kResultFalse);
    EXPECT_EQ(bigger.right, 316);
    EXPECT_EQ(bigger.bottom, 146);
    EXPECT_EQ(view->isPlatformTypeSupported(vst3::kPlatformTypeX11EmbedWindowID),
              vst3::kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(vst3::kPlatformTypeHWND), vst3::kResultFalse);
    // The parent is a real window here, so the refusal has to come from the platform type.
    EXPECT_EQ(view->attached(host->parentHandle(), vst3::kPlatformTypeHWND), vst3::kResultFalse);
    EXPECT_EQ(controller->createView("another"), nullptr);
}

TEST_F(Vst3View, WindowShowsTheHeadlessPictureAndLeavesTheRunLoopWhenRemoved) {
    selectProgram(2);
    const PixelBuffer expected = headlessPicture(2);
    attach();
    EXPECT_EQ(frame.loop.handlers.size(), 1u);
    EXPECT_EQ(frame.loop.timers.size(), 1u);
    EXPECT_EQ(testing_gui::differences(shown(), expected), 0);

    // A second view cannot open the editor while the first shows it.
    vst3::IPlugView* second = controller->createView("editor");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->attached(host->parentHandle(), vst3::kPlatformTypeX11EmbedWindowID),
              vst3::kResultFalse);
    EXPECT_EQ(second->release(), 0u);

    // TearDown calls removed() again on this view, so a second call has to be harmless.
    ASSERT_EQ(view->removed(), vst3::kResultOk);
    EXPECT_TRUE(host->children().empty());
    EXPECT_TRUE(frame.loop.handlers.empty());
    EXPECT_TRUE(frame.loop.timers.empty());
    EXPECT_EQ(frame.loop.references, 1u);  // the view gave its reference back
}

TEST_F(Vst3View, RealPointerDragReachesTheHostAsBeginPerformEnd) {
    selectProgram(2);  // "800 Hz L 1 kHz R"
    attach();
    const double leftBefore = controller->getParamNormalized(0);
    // Turns the normalized value into a pixel offset on a scale of 165. The small addition guards
    // the truncation: a value stored a hair below 40 / 165 would otherwise give 39 and not 40.
    const int from = static_cast<int>(165.0 * leftBefore + 1.0 / 1024);
    auto handleAt = [](int x) { return std::make_pair(33 + 12 + x, 55 + 8); };
    host->moveTo(handleAt(from).first, handleAt(from).second);
    host->button(1, true);
    // Six moves, at offsets 0, 8, 16, 24, 32 and 40 from the start; the first stays on the spot
    // where the button went down.
    for (int x = from; x <= from + 40; x += 8) host->moveTo(handleAt(x).first, handleAt(x).second);
    host->button(1, false);
    frame.loop.run(200);  // the descriptor turns readable: press, drag, release

    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls.front().rfind("begin ", 0), 0u) << handler.calls.front();
    EXPECT_EQ(handler.calls.back().rfind("end ", 0), 0u) << handler.calls.back();
    EXPECT_NE(std::find(handler.calls.begin(), handler.calls.end(), "perform 0"),
              handler.calls.end());
    // Every parameter begun is ended, and performs fall between.
    for (vst3::ParamID id : {0u, 1u}) {
        const std::string begin = "begin " + std::to_string(id), end = "end " + std::to_string(id);
        const auto first = std::find(handler.calls.begin(), handler.calls.end(), begin);
        // Searches from the back, so last is the final "end", and last.base() is the position just
        // after it.
        const auto last = std::find(handler.calls.rbegin(), handler.calls.rend(), end);
        if (first == handler.calls.end()) continue;
        ASSERT_NE(last, handler.calls.rend()) << id;
        const auto perform =
            std::find(handler.calls.begin(), handler.calls.end(), "perform " + std::to_string(id));
        // If a parameter was begun but never performed, find gives end() and the second comparison
        // fails, so a begin and end pair alone does not pass.
        EXPECT_LT(first, perform);
        EXPECT_LT(perform, last.base());
    }
    EXPECT_GT(controller->getParamNormalized(0), leftBefore);
    // The drag of 40 pixels adds 40 / 165, about 0.242, to the value. Both sides are compared as
    // floats, since the handle's position was worked out from a rounded value.
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(0)),
                    static_cast<float>(from + 40) * (1.0f / 165));
}

}  // namespace
}  // namespace testing_vst3
