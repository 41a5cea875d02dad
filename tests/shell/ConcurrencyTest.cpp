// One audio thread and one host thread on the same instance: the host thread
// changes parameters, programs, chunks and polls the peak while blocks are
// processed. Run under ThreadSanitizer; the audio must stay finite.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/vst2/AEffect.h"
#include "shell/PluginEntry.h"

namespace {

// Runs 400 blocks on an audio thread while the main thread makes 300 rounds of host changes on the
// same effect. The callback answers the version query and returns 0 to everything else. The effect
// is resumed before the thread starts and closed only after it has joined, so neither step
// overlaps processing.
VstIntPtr VST_CALL host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(Concurrency, HostThreadChangesWhileAudioRuns) {
    AEffect* effect = createEffectInstance(host);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    std::atomic<bool> finiteOutput{true};
    std::thread audio([&] {
        std::vector<float> in(512), outL(512), outR(512);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = (i % 7 == 0) ? 0.9f : -0.3f;
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        for (int block = 0; block < 400; ++block) {
            effect->processReplacing(effect, inputs, outputs, 512);
            if (!std::isfinite(outL[511]) || !std::isfinite(outR[511])) finiteOutput = false;
        }
    });

    float peak = 0.0f;
    for (int step = 0; step < 300; ++step) {
        effect->setParameter(effect, step % 3, static_cast<float>(step % 10) / 10.0f);
        effect->dispatcher(effect, effSetProgram, 0, step % 4, nullptr, 0.0f);
        void* chunk = nullptr;
        const VstIntPtr size = effect->dispatcher(effect, effGetChunk, 0, 0, &chunk, 0.0f);
        // The chunk buffer belongs to the effect, so its bytes are copied before being handed back
        // for the restore.
        std::vector<unsigned char> copy(static_cast<unsigned char*>(chunk),
                                        static_cast<unsigned char*>(chunk) + size);
        effect->dispatcher(effect, effSetChunk, 0, size, copy.data(), 0.0f);
        // A query empties the peak, so the largest answer is kept across the rounds.
        peak = std::max(peak, effect->getParameter(effect, 4));
    }
    audio.join();
    EXPECT_TRUE(finiteOutput);
    // The last query collects blocks processed after the final poll, including the case where no
    // audio had run by then.
    EXPECT_GT(peak + effect->getParameter(effect, 4), 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
