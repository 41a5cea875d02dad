// The effect as a host with several threads drives it, through the exported
// entry: the audio thread replays automation of both cut-offs before every
// other block, a GUI thread sets random parameters and reads their texts and
// the peak, a message thread switches programs and restores bank and program
// chunks, a worker thread reads and restores the program chunk and sets
// parameters. Run under ThreadSanitizer as well. Once the writers stop, the
// instance must hold the values written last, and its output must be the
// same bits as a fresh instance's set to those values.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ModuleHost.h"

namespace {

constexpr int kFrames = 256;
constexpr int kLoops = 400;  // per control thread
constexpr float kRate = 48000.0f;
// What every control thread writes last, after its loop.
constexpr float kFinal[3] = {0.31f, 0.57f, 5.0f / 9.0f};

struct Noise {
    unsigned seed;
    double next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1u << 24) - 0.5;
    }
    float unit() { return static_cast<float>(next() + 0.5); }
};

std::vector<unsigned char> chunkOf(const ModuleHost& host, AEffect* effect, bool program) {
    void* data = nullptr;
    const VstIntPtr size = host.dispatch(effect, effGetChunk, program ? 1 : 0, 0, &data);
    const auto* bytes = static_cast<const unsigned char*>(data);
    return size > 0 && bytes != nullptr ? std::vector<unsigned char>(bytes, bytes + size)
                                        : std::vector<unsigned char>();
}

void restore(const ModuleHost& host, AEffect* effect, std::vector<unsigned char>& chunk,
             bool program) {
    host.dispatch(effect, effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(chunk.size()),
                  chunk.data());
}

std::string display(const ModuleHost& host, AEffect* effect, int index) {
    char text[64] = {};
    host.dispatch(effect, effGetParamDisplay, index, 0, text);
    return text;
}

// Stereo blocks of noise through the direct 64-bit entry, outputs appended.
void processBlocks(AEffect* effect, unsigned seed, int blocks, std::vector<double>& out) {
    Noise noise{seed};
    std::vector<double> in0(kFrames), in1(kFrames), out0(kFrames), out1(kFrames);
    double* ins[2] = {in0.data(), in1.data()};
    double* outs[2] = {out0.data(), out1.data()};
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kFrames; ++i) {
            in0[i] = noise.next();
            in1[i] = noise.next();
        }
        effect->processDoubleReplacing(effect, ins, outs, kFrames);
        out.insert(out.end(), out0.begin(), out0.end());
        out.insert(out.end(), out1.begin(), out1.end());
    }
}

void writeFinalValues(AEffect* effect) {
    for (int i = 0; i < 3; ++i) effect->setParameter(effect, i, kFinal[i]);
}

TEST(ThreadedHost, ManyWritersThenTheLastValuesAndTheirBits) {
    ModuleHost host;
    AEffect* effect = host.open();
    ASSERT_NE(effect, nullptr);
    host.dispatch(effect, effSetSampleRate, 0, 0, nullptr, kRate);
    host.resume(effect);
    // Program chunks of each factory program, for the restores.
    std::vector<std::vector<unsigned char>> programChunks;
    for (int p = 0; p < 4; ++p) {
        host.dispatch(effect, effSetProgram, 0, p);
        programChunks.push_back(chunkOf(host, effect, true));
    }

    std::atomic<int> loopsDone{0};
    std::atomic<bool> automationStopped{false};
    std::atomic<bool> finish{false};
    std::atomic<bool> sane{true};  // finite output, values in range, texts present
    auto finishLoop = [&](AEffect* e) {
        loopsDone.fetch_add(1);
        while (!automationStopped.load()) std::this_thread::yield();
        writeFinalValues(e);
    };

    std::thread audio([&] {
        Noise noise{99};
        std::vector<double> in0(kFrames), in1(kFrames), out0(kFrames), out1(kFrames);
        double* ins[2] = {in0.data(), in1.data()};
        double* outs[2] = {out0.data(), out1.data()};
        int afterFinish = 0;
        for (unsigned block = 0; afterFinish < 2; ++block) {
            if (!automationStopped.load()) {
                if (loopsDone.load() == 3) {
                    automationStopped.store(true);
                } else if (block % 2 == 0) {
                    effect->setParameter(effect, 0, noise.unit());
                    effect->setParameter(effect, 1, noise.unit());
                }
            }
            if (finish.load()) ++afterFinish;
            for (int i = 0; i < kFrames; ++i) {
                in0[i] = noise.next();
                in1[i] = -in0[i];
            }
            effect->processDoubleReplacing(effect, ins, outs, kFrames);
            if (!std::isfinite(out0[kFrames - 1]) || !std::isfinite(out1[kFrames - 1])) {
                sane = false;
            }
            if (block % 16 == 0) std::this_thread::yield();
        }
    });
    std::thread gui([&] {
        Noise noise{7};
        for (int step = 0; step < kLoops; ++step) {
            const int index = static_cast<int>(noise.unit() * 2.999f);
            effect->setParameter(effect, index, noise.unit());
            const float value = effect->getParameter(effect, index);
            if (!(value >= 0.0f && value <= 1.0f)) sane = false;
            if (display(host, effect, index).empty()) sane = false;
            effect->getParameter(effect, 4);
        }
        finishLoop(effect);
    });
    std::thread message([&] {
        for (int step = 0; step < kLoops; ++step) {
            host.dispatch(effect, effSetProgram, 0, step % 4);
            if (step % 3 == 0) {
                std::vector<unsigned char> bank = chunkOf(host, effect, false);
                restore(host, effect, bank, false);
            } else {
                restore(host, effect, programChunks[static_cast<std::size_t>(step % 4)], true);
            }
        }
        finishLoop(effect);
    });
    std::thread worker([&] {
        Noise noise{13};
        for (int step = 0; step < kLoops; ++step) {
            std::vector<unsigned char> program = chunkOf(host, effect, true);
            effect->setParameter(effect, step % 3, noise.unit());
            display(host, effect, (step + 1) % 3);
            if (step % 2 == 0) restore(host, effect, program, true);
        }
        finishLoop(effect);
    });
    gui.join();
    message.join();
    worker.join();
    finish.store(true);
    audio.join();
    EXPECT_TRUE(sane);

    // A fresh instance set to the values written last.
    AEffect* fresh = host.open();
    ASSERT_NE(fresh, nullptr);
    host.dispatch(fresh, effSetSampleRate, 0, 0, nullptr, kRate);
    writeFinalValues(fresh);
    host.resume(fresh);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(effect->getParameter(effect, i), fresh->getParameter(fresh, i)) << i;
        EXPECT_EQ(display(host, effect, i), display(host, fresh, i)) << i;
    }
    EXPECT_EQ(effect->getParameter(effect, 2), kFinal[2]);

    // The filter states differ (the fresh one never ran), and bit-identical
    // output needs identical states; a suspend and resume clears the state of
    // the sections in use and keeps the designs, which the stressed instance
    // adopted at a slice of its own audio thread after the writers stopped.
    host.dispatch(effect, effMainsChanged, 0, 0);
    host.resume(effect);
    std::vector<double> stressed;
    std::vector<double> reference;
    processBlocks(effect, 2024, 12, stressed);
    processBlocks(fresh, 2024, 12, reference);
    ASSERT_EQ(stressed.size(), reference.size());
    EXPECT_EQ(std::memcmp(stressed.data(), reference.data(), stressed.size() * sizeof(double)), 0);

    host.close(fresh);
    host.close(effect);
}

}  // namespace
