// VST 3's threads at once: the audio thread processes blocks with parameter
// changes in their queues while the UI thread sets values, switches programs,
// reads texts and saves and restores the state (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/vst3/Vst3Fixture.h"

namespace testing_vst3 {
namespace {

using Vst3Threads = Vst3Fixture;

TEST_F(Vst3Threads, AudioAndControllerAtOnceKeepTheStateWholeAndTheOutputFinite) {
    start(vst3::kSample32);
    std::atomic<bool> done{false};
    std::atomic<int> nonFinite{0};
    std::thread audio([&] {
        StereoBlock<float> block(256);
        for (int round = 0; round < 300; ++round) {
            ParameterChanges changes;
            changes.add(round % 3, (round * 37) % 256, (round % 10) / 9.0);
            process(block, 0, 256, &changes);
            for (float sample : block.outL) {
                if (!std::isfinite(sample)) nonFinite.fetch_add(1);
            }
        }
        done = true;
    });
    const std::vector<unsigned char> saved = state();
    int round = 0;
    while (!done) {
        controller->setParamNormalized(round % 3, (round % 7) / 7.0);
        controller->setParamNormalized(100, (round % 4) / 3.0);
        vst3::String128 text{};
        controller->getParamStringByValue(round % 3, 0.5, text);
        MemoryStream stream(saved);
        EXPECT_EQ(component->setState(&stream), vst3::kResultOk);
        EXPECT_EQ(state().size(), saved.size());
        ++round;
    }
    audio.join();
    EXPECT_EQ(nonFinite.load(), 0);
    MemoryStream stream(saved);
    ASSERT_EQ(component->setState(&stream), vst3::kResultOk);
    EXPECT_EQ(state(), saved);
}

}  // namespace
}  // namespace testing_vst3
