// The LV2 UI loaded by suil (the LV2 hosts' UI loader) into a real X11
// window on a private Xvfb, the plug-in instantiated by lilv, and the two
// joined as a host joins them: the UI's port writes go to the plug-in's
// control ports, the ports' values come back as port events. The window
// shows the VST 2.x module's headless picture, a real pointer drag changes
// the plug-in's ports inside a touch gesture, the peak port lights the clip
// light, hosts without the parent window or idle calls are refused, and a
// hundred opens leave nothing behind.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/ui/ui.h>
#include <suil/suil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ModuleHost.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/x11/XvfbEnvironment.h"
// Xlib's macros come last, after every other header.
#include <X11/Xlib.h>

#include "tests/x11/X11TestHost.h"

namespace {

using testing_x11::X11TestHost;

enum : std::uint32_t { kLeftPort = 4, kRightPort = 5, kSlopePort = 6, kPeakPort = 7 };
constexpr const char* kPluginUri = "urn:quenz:tovera";
constexpr const char* kUiUri = "urn:quenz:tovera#ui";

const auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testing_x11::XvfbEnvironment);


// A host: the plug-in through lilv with its ports in `ports`, the UI through
// suil in a parent window of the host's.
class Lv2UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, TOVERA_LV2_BUNDLE_PATH "/");
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
        LilvNode* uri = lilv_new_uri(world, kPluginUri);
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin, nullptr);
        instance = lilv_plugin_instantiate(plugin, 44100.0, nullptr);
        ASSERT_NE(instance, nullptr);
        for (std::uint32_t port = 0; port < 4; ++port) {
            lilv_instance_connect_port(instance, port, audio[port].data());
        }
        for (std::uint32_t port = kLeftPort; port <= kPeakPort; ++port) {
            lilv_instance_connect_port(instance, port, &ports[port]);
        }
        lilv_instance_activate(instance);
        suilHost = suil_host_new(&Lv2UiTest::writePort, nullptr, nullptr, nullptr);
        suil_host_set_touch_func(suilHost, &Lv2UiTest::touch);
        host = std::make_unique<X11TestHost>(400, 220);
        vstEffect = vst.open();
        ASSERT_NE(vstEffect, nullptr);
    }
    void TearDown() override {
        closeUi();
        if (vstEffect != nullptr) vst.close(vstEffect);
        host.reset();
        if (suilHost != nullptr) suil_host_free(suilHost);
        if (instance != nullptr) lilv_instance_free(instance);
        lilv_world_free(world);
    }

    // The UI with the given features; the parent window and the idle
    // interface, as a host that has them offers them.
    SuilInstance* openUi(bool withParent = true, bool withIdle = true) {
        std::vector<const LV2_Feature*> features;
        if (withParent) features.push_back(&parentFeature);
        if (withIdle) features.push_back(&idleFeature);
        features.push_back(nullptr);
        parentFeature.data = host->parentHandle();
        return suil_instance_new(suilHost, this, LV2_UI__X11UI, kPluginUri, kUiUri, LV2_UI__X11UI,
                                 TOVERA_LV2_BUNDLE_PATH "/", TOVERA_LV2_UI_PATH, features.data());
    }
    void open() {
        ui = openUi();
        ASSERT_NE(ui, nullptr);
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(
            suil_instance_extension_data(ui, LV2_UI__idleInterface));
        ASSERT_NE(idleInterface, nullptr);
        // A host tells a new UI every port's value.
        for (std::uint32_t port = kLeftPort; port <= kPeakPort; ++port) sendPort(port);
        idle(3);
        ASSERT_EQ(host->children().size(), 1u);
    }
    void closeUi() {
        if (ui != nullptr) suil_instance_free(ui);
        ui = nullptr;
    }
    void idle(int times) {
        for (int i = 0; i < times; ++i) {
            EXPECT_EQ(idleInterface->idle(suil_instance_get_handle(ui)), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void sendPort(std::uint32_t port) {
        suil_instance_port_event(ui, port, sizeof(float), 0, &ports[port]);
    }
    // The host sets the plug-in's controls (automation, a preset) and tells the UI.
    void setControls(float left, float right, float slope) {
        ports[kLeftPort] = left;
        ports[kRightPort] = right;
        ports[kSlopePort] = slope;
        for (std::uint32_t port : {kLeftPort, kRightPort, kSlopePort}) sendPort(port);
    }
    void run() { lilv_instance_run(instance, kFrames); }

    PixelBuffer shown() const { return host->screenshot(host->children().at(0), 316, 146); }
    // The VST 2.x module's headless picture of its editor for a program.
    PixelBuffer vstPicture(int program) {
        vst.dispatch(vstEffect, effSetProgram, 0, program);
        PixelBuffer picture(316, 146);
        std::vector<std::uint32_t> pixels(316 * 146);
        EXPECT_EQ(
            vst.dispatch(vstEffect, effVendorSpecific, 0x54764570, 316 * 146 * 4, pixels.data()),
            1);
        for (int y = 0; y < 146; ++y) {
            for (int x = 0; x < 316; ++x)
                picture.set(x, y, pixels[static_cast<std::size_t>(y * 316 + x)]);
        }
        return picture;
    }
    std::string vstDisplay(int index, float normalized) {
        vstEffect->setParameter(vstEffect, index, normalized);
        char text[64] = {};
        vst.dispatch(vstEffect, effGetParamDisplay, index, 0, text);
        return text;
    }

    static void writePort(SuilController controller, uint32_t port, uint32_t size,
                          uint32_t protocol, const void* buffer) {
        auto* self = static_cast<Lv2UiTest*>(controller);
        if (protocol != 0 || size != sizeof(float) || port < kLeftPort || port > kSlopePort) {
            ++self->badWrites;
            return;
        }
        self->ports[port] = *static_cast<const float*>(buffer);
        self->writes.push_back(port);
    }
    static void touch(SuilController controller, uint32_t port, bool grabbed) {
        auto* self = static_cast<Lv2UiTest*>(controller);
        const auto before = std::count(self->writes.begin(), self->writes.end(), port);
        self->gestures.push_back({port, grabbed, static_cast<std::size_t>(before)});
    }

    static constexpr std::uint32_t kFrames = 2048;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<float> audio[4] = {std::vector<float>(kFrames), std::vector<float>(kFrames),
                                   std::vector<float>(kFrames), std::vector<float>(kFrames)};
    float ports[8] = {0, 0, 0, 0, 4000.0f, 4000.0f, 24.0f, 0.0f};
    std::vector<std::uint32_t> writes;
    struct Touch {
        std::uint32_t port;
        bool grabbed;
        std::size_t writesBefore;  // of the same port
    };
    std::vector<Touch> gestures;
    int badWrites = 0;

    SuilHost* suilHost = nullptr;
    SuilInstance* ui = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2_Feature parentFeature{LV2_UI__parent, nullptr};
    LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
    std::unique_ptr<X11TestHost> host;
    ModuleHost vst;
    AEffect* vstEffect = nullptr;
};

TEST_F(Lv2UiTest, WindowShowsTheVstModulesHeadlessPicture) {
    open();
    EXPECT_EQ(testing_gui::differences(shown(), vstPicture(0)), 0);
    setControls(100.0f, 100.0f, 192.0f);  // program 3, "100 Hz Brickwall"
    idle(2);
    EXPECT_EQ(testing_gui::differences(shown(), vstPicture(3)), 0);
    EXPECT_TRUE(writes.empty());  // values from the host are not written back
}

TEST_F(Lv2UiTest, RealPointerDragWritesThePortsInsideATouchGesture) {
    open();
    setControls(800.0f, 1000.0f, 24.0f);  // program 2
    idle(2);
    vst.dispatch(vstEffect, effSetProgram, 0, 2);
    const float leftNormalized = vstEffect->getParameter(vstEffect, 0);
    const int from = static_cast<int>(165.0f * leftNormalized + 1.0f / 1024);
    const auto handle = [](int x) { return CPoint(33 + 12 + x, 55 + 8); };
    host->moveTo(handle(from).h, handle(from).v);
    host->button(1, true);
    for (int x = from; x <= from + 40; x += 8) host->moveTo(handle(x).h, handle(x).v);
    host->button(1, false);
    idle(1);  // the press, then the drag's own loop until the release
    // The left port holds what the VST 2.x module shows for the handle's
    // position; the right one moved along, 200 Hz above.
    const float dragged = static_cast<float>(from + 40) / 165.0f;
    EXPECT_NEAR(ports[kLeftPort], std::stod(vstDisplay(0, dragged)), 0.001);
    EXPECT_NEAR(ports[kRightPort] - ports[kLeftPort], 200.0, 0.05);
    EXPECT_GT(ports[kLeftPort], 800.0f);
    EXPECT_EQ(ports[kSlopePort], 24.0f);
    // Each cut-off was grabbed before its first write and let go after its last.
    ASSERT_EQ(gestures.size(), 4u);
    ASSERT_FALSE(writes.empty());
    std::vector<std::uint32_t> grabbed, released;
    for (const Touch& t : gestures) {
        (t.grabbed ? grabbed : released).push_back(t.port);
        const auto all = std::count(writes.begin(), writes.end(), t.port);
        EXPECT_GT(all, 0);
        EXPECT_EQ(t.writesBefore, t.grabbed ? 0u : static_cast<std::size_t>(all));
    }
    std::sort(grabbed.begin(), grabbed.end());
    std::sort(released.begin(), released.end());
    const std::vector<std::uint32_t> both = {kLeftPort, kRightPort};
    EXPECT_EQ(grabbed, both);
    EXPECT_EQ(released, both);
    for (std::uint32_t port : writes) EXPECT_TRUE(port == kLeftPort || port == kRightPort);
    EXPECT_EQ(badWrites, 0);
}

TEST_F(Lv2UiTest, PeakPortLightsTheClipLight) {
    open();
    const PixelBuffer dark = shown();
    for (auto& channel : audio) std::fill(channel.begin(), channel.end(), 0.0f);
    for (std::uint32_t i = 0; i < kFrames; ++i) audio[0][i] = i % 2 == 0 ? 3.0f : -3.0f;
    run();
    ASSERT_GT(ports[kPeakPort], 1.0f);
    sendPort(kPeakPort);  // as a host forwards the control output
    idle(2);
    EXPECT_GT(testing_gui::differences(shown(), dark), 0);
}

TEST_F(Lv2UiTest, HostWithoutParentWindowOrIdleCallsIsRefused) {
    EXPECT_EQ(openUi(false, true), nullptr);
    EXPECT_EQ(openUi(true, false), nullptr);
    EXPECT_TRUE(host->children().empty());
}

TEST_F(Lv2UiTest, AHundredOpensLeaveNothingBehind) {
    open();
    closeUi();
    EXPECT_TRUE(host->children().empty());
    const int descriptors = testing_x11::openDescriptors();
    for (int i = 0; i < 100; ++i) {
        ui = openUi();
        ASSERT_NE(ui, nullptr);
        sendPort(kLeftPort);
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(
            suil_instance_extension_data(ui, LV2_UI__idleInterface));
        idle(1);
        ASSERT_EQ(host->children().size(), 1u);
        closeUi();
        ASSERT_TRUE(host->children().empty());
    }
    EXPECT_EQ(testing_x11::openDescriptors(), descriptors);
}

}  // namespace
