// A validator's stress run through the entry: a thousand instances created
// and destroyed, then rounds of audio in random block sizes on one thread
// while a second changes parameters, restores chunks and takes the peak, with
// sample-rate changes and program switches between the rounds, and the
// editor (headless) opened, idled and closed over and over while audio runs.
// Run under ThreadSanitizer too; the audio must stay finite throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/headless/HeadlessBackend.h"
#include "platform/vst2/AEffect.h"
#include "platform/vst2/AudioEffect.h"
#include "shell/PluginEntry.h"

namespace {

// A minimal host: it answers the version question, without which no instance is created, and gives
// 0 to everything else. It keeps no state, so several threads may call it at once.
VstIntPtr VST_CALL host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// Processes one block of `frames` and answers whether the output is finite.
bool processBlock(AEffect* effect, std::vector<float>& in, std::vector<float>& outL,
                  std::vector<float>& outR, VstInt32 frames) {
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    effect->processReplacing(effect, inputs, outputs, frames);
    // Looks at the frames just processed and not at the rest of the buffers. A block of 0 frames
    // counts as finite.
    for (VstInt32 i = 0; i < frames; ++i) {
        if (!std::isfinite(outL[static_cast<std::size_t>(i)]) ||
            !std::isfinite(outR[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

// The buffers are allocated at this size, and the block lengths below are drawn up to and
// including it.
constexpr VstInt32 kMaxBlock = 2048;
// The tests index this with random() % 6 and with rounds 0 to 5, so it needs at least six entries.
const float kRates[] = {44100.0f, 48000.0f, 22050.0f, 96000.0f, 192000.0f, 8000.0f};

TEST(Stress, AThousandInstancesCreatedAndDestroyed) {
    // The fixed seed repeats the same choices on each run, so the instance number in a failure
    // message can be reproduced.
    std::mt19937 random(11);
    std::vector<float> in(256, 0.5f), outL(256), outR(256);
    for (int i = 0; i < 1000; ++i) {
        AEffect* effect = createEffectInstance(host);
        ASSERT_NE(effect, nullptr) << "instance " << i;
        dispatch(effect, effOpen);
        dispatch(effect, effSetSampleRate, 0, 0, nullptr, kRates[random() % 6]);
        dispatch(effect, effSetProgram, 0, static_cast<VstIntPtr>(random() % 4));
        dispatch(effect, effMainsChanged, 0, 1);
        // % 257 gives 0 to 256 frames: an empty block is possible, and the longest just fills the
        // buffers.
        EXPECT_TRUE(processBlock(effect, in, outL, outR, static_cast<VstInt32>(random() % 257)));
        dispatch(effect, effMainsChanged, 0, 0);
        dispatch(effect, effClose);
    }
}

TEST(Stress, AudioWhileAnotherThreadChangesEverything) {
    AEffect* effect = createEffectInstance(host);
    ASSERT_NE(effect, nullptr);
    dispatch(effect, effOpen);
    std::mt19937 random(7);
    std::atomic<bool> finite{true};
    // A plain float is enough: the changing thread alone writes it, one round's thread is joined
    // before the next starts, and the final read comes after the last join.
    float peak = 0.0f;

    for (int round = 0; round < 6; ++round) {
        // Between rounds, with no audio running: a new rate and program.
        dispatch(effect, effMainsChanged, 0, 0);
        // The rate changes while the effect is suspended and no audio thread exists, since both
        // threads of the previous round have been joined.
        dispatch(effect, effSetSampleRate, 0, 0, nullptr, kRates[round]);
        dispatch(effect, effSetProgram, 0, round % 4);
        dispatch(effect, effMainsChanged, 0, 1);

        std::atomic<bool> audioDone{false};
        // The seed is drawn here and captured by value. The generator is not thread-safe, so the
        // threads must not draw from it themselves.
        const unsigned audioSeed = static_cast<unsigned>(random());
        std::thread audio([&, audioSeed] {
            std::mt19937 blocks(audioSeed);
            std::vector<float> in(kMaxBlock), outL(kMaxBlock), outR(kMaxBlock);
            // One sample of 0.8 and four of -0.2 add up to zero, so the signal has no constant
            // offset.
            for (std::size_t i = 0; i < in.size(); ++i) in[i] = (i % 5 == 0) ? 0.8f : -0.2f;
            for (int block = 0; block < 60; ++block) {
                const auto frames = static_cast<VstInt32>(blocks() % (kMaxBlock + 1));
                if (!processBlock(effect, in, outL, outR, frames)) finite = false;
            }
            // Set after the last block. The changing thread runs until it sees this, so its calls
            // overlap the audio for the whole round.
            audioDone = true;
        });
        const unsigned hostSeed = static_cast<unsigned>(random());
        std::thread changes([&, hostSeed] {
            std::mt19937 steps(hostSeed);
            std::vector<unsigned char> copy;
            while (!audioDone) {
                effect->setParameter(effect, static_cast<VstInt32>(steps() % 3),
                                     static_cast<float>(steps() % 1001) / 1000.0f);
                // 0 asks for the whole bank and 1 for the current program; the same kind has to be
                // used for the restore.
                const VstInt32 kind = static_cast<VstInt32>(steps() % 2);
                void* chunk = nullptr;
                const VstIntPtr size = dispatch(effect, effGetChunk, kind, 0, &chunk);
                // The chunk pointer leads to memory of the effect, so the bytes are copied out
                // before they are handed back to it.
                copy.assign(static_cast<unsigned char*>(chunk),
                            static_cast<unsigned char*>(chunk) + size);
                EXPECT_EQ(dispatch(effect, effSetChunk, kind, size, copy.data()), 1);
                // The largest reading is kept, because a single one may be low if it comes just
                // after an earlier reading took the peak.
                peak = std::max(peak, effect->getParameter(effect, 4));
            }
        });
        audio.join();
        changes.join();
    }
    EXPECT_TRUE(finite);
    // The final read adds whatever peak arrived after the last reading in the loop, or in a round
    // whose loop did not run at all.
    EXPECT_GT(peak + effect->getParameter(effect, 4), 0.0f);
    dispatch(effect, effClose);
}

TEST(Stress, EditorOpenedAndClosedWhileAudioRuns) {
    AEffect* effect = createEffectInstance(host);
    ASSERT_NE(effect, nullptr);
    dispatch(effect, effOpen);
    dispatch(effect, effMainsChanged, 0, 1);
    // The object pointer is a void pointer, so it has to be cast to AudioEffect first; the
    // dynamic_cast then checks that the editor really is of the type that accepts a backend.
    auto* editor =
        dynamic_cast<AEffGUIEditor*>(static_cast<AudioEffect*>(effect->object)->getEditor());
    ASSERT_NE(editor, nullptr);
    // Set before the first open and before the audio thread starts, so no other thread can be
    // using the editor yet.
    editor->setBackend(gui::headless());

    std::atomic<bool> editorDone{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::mt19937 blocks(5);
        // Loud enough to light the clip indicator the editor reads at idle.
        std::vector<float> in(kMaxBlock), outL(kMaxBlock), outR(kMaxBlock);
        // Samples of 1.5 exceed full scale.
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = (i % 3 == 0) ? 1.5f : -0.7f;
        while (!editorDone) {
            const auto frames = static_cast<VstInt32>(blocks() % (kMaxBlock + 1));
            if (!processBlock(effect, in, outL, outR, frames)) finite = false;
        }
    });
    std::mt19937 steps(3);
    // A made-up handle that is not null. It names no real window, so the test depends on the
    // headless backend set above.
    void* const hostWindow = reinterpret_cast<void*>(0x2a);
    for (int round = 0; round < 200; ++round) {
        if (dispatch(effect, effEditOpen, 0, 0, hostWindow) != 1) {
            ADD_FAILURE() << "open refused in round " << round;
            // Leaves the loop instead of the test: returning here would destroy a joinable thread,
            // which ends the program. The lines after the loop still stop and join it.
            break;
        }
        for (int tick = 0; tick < 3; ++tick) {
            effect->setParameter(effect, static_cast<VstInt32>(steps() % 3),
                                 static_cast<float>(steps() % 1001) / 1000.0f);
            dispatch(effect, effEditIdle);
        }
        dispatch(effect, effEditClose);
        EXPECT_FALSE(editor->isOpen()) << round;
    }
    // The audio loop has no other end than this flag, so it must be set before the join. The
    // effect is closed last, once no thread uses it.
    editorDone = true;
    audio.join();
    EXPECT_TRUE(finite);
    dispatch(effect, effClose);
}

}  // namespace
