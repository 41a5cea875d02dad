// The LV2 plug-in's run allocates nothing: every global operator new of this
// program is counted while runs take changed control values, filter and
// write the peak.
#include <gtest/gtest.h>

#include <vector>

#include "formats/lv2/Lv2Plugin.h"
#include "tests/support/AllocationCounter.h"

using testing_allocation::allocationsDuring;

TEST(Lv2RunAllocation, RunsWithChangingControlsDoNotAllocate) {
    Lv2Plugin* plugin = nullptr;
    // The counter sees the set-up's.
    EXPECT_GT(allocationsDuring([&] { plugin = Lv2Plugin::create(48000.0); }), 0);
    ASSERT_NE(plugin, nullptr);
    const std::uint32_t frames = 3000;
    std::vector<float> left(frames, 0.25f), right(frames, -0.25f);
    float controls[3] = {4000.0f, 4000.0f, 24.0f};
    float peak = 0.0f;
    for (std::uint32_t port = 0; port < 4; ++port) {
        plugin->connectPort(port, port % 2 == 0 ? left.data() : right.data());  // in place
    }
    for (std::uint32_t i = 0; i < 3; ++i) plugin->connectPort(4 + i, &controls[i]);
    plugin->connectPort(7, &peak);
    plugin->activate();
    EXPECT_EQ(allocationsDuring([&] {
                  for (int run = 0; run < 40; ++run) {
                      controls[run % 3] = run % 3 == 2 ? 6.0f * static_cast<float>(1 + run % 32)
                                                       : 50.0f + 300.0f * static_cast<float>(run);
                      plugin->run(frames - static_cast<std::uint32_t>(run));
                  }
              }),
              0);
    EXPECT_GT(peak, 0.0f);  // the runs did filter
    delete plugin;
}
