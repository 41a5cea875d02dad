// The CLAP plug-in's editor in a real X11 window on a private Xvfb, run from
// the test host's main loop through the timer and descriptor it registered:
// the window shows the headless picture pixel for pixel, a real pointer drag
// reaches the host as gesture and value events through a requested flush,
// and hiding and destroying give back the window, timer and descriptor.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/clap/ClapTestHost.h"
#include "tests/clap/Vst2Reference.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/x11/XvfbEnvironment.h"
// Xlib's macros come last, after every other header.
#include <X11/Xlib.h>

#include "tests/x11/X11TestHost.h"

namespace {

using testing_clap::ClapTestHost;
using testing_clap::Instance;
using testing_clap::OutputEvents;
using testing_clap::SentEvent;
using testing_x11::X11TestHost;

const auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testing_x11::XvfbEnvironment);

class ClapEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<X11TestHost>(400, 220);
        clapHost = std::make_unique<ClapTestHost>(TOVERA_CLAP_PATH);
        instance = std::make_unique<Instance>(*clapHost);
        gui = instance->gui();
        plugin = instance->plugin();
        ASSERT_NE(gui, nullptr);
    }
    void TearDown() override {
        instance.reset();
        clapHost.reset();
        window.reset();
    }
    // Create, parent and show as a host embeds an editor, then run the loop.
    void open() {
        ASSERT_TRUE(gui->create(plugin, "x11", false));
        clap_window_t parent{};
        parent.api = "x11";
        parent.x11 = window->parent();
        ASSERT_TRUE(gui->set_parent(plugin, &parent));
        ASSERT_TRUE(gui->show(plugin));
        ASSERT_EQ(clapHost->timers.size(), 1u);
        ASSERT_EQ(clapHost->fds.size(), 1u);
        runLoop(3);
        ASSERT_EQ(window->children().size(), 1u);
    }
    // The host's main loop: the plug-in's descriptor when readable, its timer.
    void runLoop(int rounds) {
        const auto* timers = static_cast<const clap_plugin_timer_support_t*>(
            plugin->get_extension(plugin, "clap.timer-support"));
        const auto* fds = static_cast<const clap_plugin_posix_fd_support_t*>(
            plugin->get_extension(plugin, "clap.posix-fd-support"));
        for (int i = 0; i < rounds; ++i) {
            for (int fd : std::vector<int>(clapHost->fds)) {
                pollfd watched{fd, POLLIN, 0};
                if (poll(&watched, 1, 10) == 1) fds->on_fd(plugin, fd, kClapPosixFdRead);
            }
            for (clap_id id : std::vector<clap_id>(clapHost->timers)) timers->on_timer(plugin, id);
        }
    }
    PixelBuffer shown() const { return window->screenshot(window->children().at(0), 316, 146); }

    std::unique_ptr<X11TestHost> window;
    std::unique_ptr<ClapTestHost> clapHost;
    std::unique_ptr<Instance> instance;
    const clap_plugin_gui_t* gui = nullptr;
    const clap_plugin_t* plugin = nullptr;
};

PixelBuffer pictureOf(const std::vector<std::uint32_t>& pixels) {
    PixelBuffer picture(316, 146);
    if (pixels.size() != 316u * 146u) return PixelBuffer(1, 1);
    for (int y = 0; y < 146; ++y) {
        for (int x = 0; x < 316; ++x)
            picture.set(x, y, pixels[static_cast<std::size_t>(y * 316 + x)]);
    }
    return picture;
}

TEST_F(ClapEditorTest, EmbeddedWindowShowsTheHeadlessPicturePixelForPixel) {
    open();
    testing_clap::Vst2Reference vst(44100.0f);  // the same program 0 values
    EXPECT_EQ(testing_gui::differences(shown(), pictureOf(vst.editorPicture())), 0);

    // Hidden, the window goes and the loop services are given back; shown
    // again, it comes back into the same parent.
    ASSERT_TRUE(gui->hide(plugin));
    EXPECT_TRUE(window->children().empty());
    EXPECT_TRUE(clapHost->timers.empty());
    EXPECT_TRUE(clapHost->fds.empty());
    ASSERT_TRUE(gui->show(plugin));
    runLoop(2);
    EXPECT_EQ(window->children().size(), 1u);
    gui->destroy(plugin);
    EXPECT_TRUE(window->children().empty());
    EXPECT_TRUE(clapHost->timers.empty());
    EXPECT_TRUE(clapHost->fds.empty());
}

// A host that is processing takes the edits from its next process call and
// is not asked for a flush; one that is not asks for none of its own.
class ClapEditorDragTest : public ClapEditorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClapEditorDragTest, RealPointerDragReachesTheHostAsGestureAndValues) {
    const bool processing = GetParam();
    if (processing) {
        ASSERT_TRUE(instance->activate(44100));  // and processing
    }
    open();
    testing_clap::Vst2Reference vst(44100.0f);
    const auto pixelOf = [](float value) { return static_cast<int>(165.0f * value + 1.0f / 1024); };
    const auto handleX = [](int travel) { return 33 + 12 + travel; };
    const int handleY = 55 + 8;
    const int from = pixelOf(vst.normalized(0));
    const double rightBefore = instance->value(1);
    window->moveTo(handleX(from), handleY);
    window->button(1, true);
    for (int x = from; x <= from + 40; x += 8) window->moveTo(handleX(x), handleY);
    window->button(1, false);
    clapHost->flushRequests = 0;
    runLoop(3);  // the press, then the drag's own loop until the release

    OutputEvents out;
    testing_clap::InputEvents none;
    if (processing) {
        EXPECT_EQ(clapHost->flushRequests, 0);
        std::vector<float> left(64), right(64);
        float* channels[2] = {left.data(), right.data()};
        ASSERT_EQ(instance->process(channels, channels, 64, none, &out), kClapProcessContinue);
    } else {
        EXPECT_GT(clapHost->flushRequests, 0);
        instance->flush(none, out);
    }
    ASSERT_GE(out.sent.size(), 3u);
    EXPECT_EQ(out.sent.front().type, kClapEventParamGestureBegin);
    EXPECT_EQ(out.sent.back().type, kClapEventParamGestureEnd);
    // Each parameter's gesture is balanced, and its last value is the
    // plug-in's value now.
    for (clap_id id : {0u, 1u}) {
        int begins = 0, ends = 0;
        double last = -1;
        for (const SentEvent& e : out.sent) {
            if (e.param != id) continue;
            begins += e.type == kClapEventParamGestureBegin;
            ends += e.type == kClapEventParamGestureEnd;
            if (e.type == kClapEventParamValue) last = e.value;
        }
        EXPECT_EQ(begins, 1) << id;
        EXPECT_EQ(ends, 1) << id;
        EXPECT_EQ(last, instance->value(id)) << id;
    }
    EXPECT_GT(instance->value(0), 4000.0);
    EXPECT_GT(instance->value(1), rightBefore);  // the upper handle moves both
    // Sent once: a second flush has nothing more.
    OutputEvents again;
    instance->flush(none, again);
    EXPECT_TRUE(again.sent.empty());
    gui->destroy(plugin);
}

INSTANTIATE_TEST_SUITE_P(HostStates, ClapEditorDragTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "processing" : "idle"; });

}  // namespace
