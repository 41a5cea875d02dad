// The CLAP plug-in's threads: the editor's edit queue handed from the main
// thread to the audio thread in order and whole, and the host's main thread
// reading values and texts and saving and loading state while its audio
// thread processes blocks with parameter events. Run under ThreadSanitizer
// (label concurrency).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "formats/clap/EditEventQueue.h"
#include "tests/clap/ClapTestHost.h"

namespace {

using testing_clap::ClapTestHost;
using testing_clap::InputEvents;
using testing_clap::Instance;

TEST(ClapThreads, EditQueueDeliversEveryEventInOrderAcrossThreads) {
    EditEventQueue queue;
    constexpr int kEvents = 50000;
    std::thread producer([&queue] {
        for (int i = 0; i < kEvents; ++i) {
            const EditEvent event{5, static_cast<clap_id>(i % 3), static_cast<double>(i)};
            while (!queue.push(event)) std::this_thread::yield();  // full: try again
        }
    });
    int next = 0;
    while (next < kEvents) {
        const EditEvent* event = queue.front();
        if (event == nullptr) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(event->value, static_cast<double>(next));
        ASSERT_EQ(event->paramId, static_cast<clap_id>(next % 3));
        queue.pop();
        ++next;
    }
    producer.join();
    EXPECT_EQ(queue.front(), nullptr);
}

TEST(ClapThreads, MainThreadCallsWhileTheAudioThreadProcesses) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    ASSERT_TRUE(instance.activate(48000));
    const std::vector<std::uint8_t> state = instance.save();
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    // The audio thread runs until the main thread has done its rounds.
    std::thread audio([&] {
        std::vector<float> left(256, 0.25f), right(256, -0.25f);
        float* channels[2] = {left.data(), right.data()};
        for (int block = 0; !done; ++block) {
            InputEvents events;
            events.add(17, static_cast<clap_id>(block % 3),
                       block % 3 == 2 ? block % 10 : 50.0 * (block % 400));
            events.add(200, 1, 1000.0 + block % 1000);
            instance.process(channels, channels, 256, events);
            ++blocks;
        }
    });
    while (blocks == 0) std::this_thread::yield();  // the audio thread is running
    for (int round = 0; round < 200; ++round) {
        char text[64];
        for (clap_id id = 0; id < 3; ++id) {
            const double value = instance.value(id);
            EXPECT_TRUE(
                instance.params()->value_to_text(instance.plugin(), id, value, text, sizeof text));
        }
        EXPECT_EQ(instance.save().size(), 52u);
        EXPECT_TRUE(instance.load(state));
    }
    done = true;
    audio.join();
}

}  // namespace
