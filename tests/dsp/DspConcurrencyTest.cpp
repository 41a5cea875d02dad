// Processing on one thread while others redesign and read peaks as fast as they
// can; run under ThreadSanitizer as well. The audio side must never see a
// half-written design, must stay finite, and no peak may be lost or counted twice.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "dsp/CutFilterEngine.h"
#include "dsp/ProcessFrame.h"
#include "dsp/TripleBuffer.h"

namespace {

struct Stamped {
    std::uint64_t copies[64];  // every entry holds the same sequence number
};

// Output = input, so every block's peak is known.
class PassThrough : public ProcessFrame {
public:
    void processMono(const double* const* in, double* const* out, int frames) noexcept override {
        for (int i = 0; i < frames; ++i) out[0][i] = in[0][i];
    }
    void processStereo(const double* const* in, double* const* out, int frames) noexcept override {
        processMono(in, out, frames);
        for (int i = 0; i < frames; ++i) out[1][i] = in[1][i];
    }
};

}  // namespace

TEST(DspConcurrency, TripleBufferHandsOverWholeValuesInOrder) {
    TripleBuffer<Stamped> buffer;
    constexpr std::uint64_t kLast = 20000;
    std::thread writer([&] {
        for (std::uint64_t seq = 1; seq <= kLast; ++seq) {
            Stamped& slot = buffer.writeSlot();
            for (std::uint64_t& c : slot.copies) c = seq;
            buffer.publish();
        }
    });
    std::uint64_t seen = 0;
    int torn = 0;
    while (seen < kLast) {
        if (!buffer.adopt()) continue;
        const Stamped& value = buffer.readSlot();
        for (std::uint64_t c : value.copies) torn += c != value.copies[0];
        ASSERT_GT(value.copies[0], seen);  // never an older value again
        seen = value.copies[0];
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(DspConcurrency, ProcessingWhileRedesigningStaysFinite) {
    CutFilterEngine engine;
    engine.setup(2, 2);
    std::atomic<bool> done{false};
    std::atomic<int> redesigns{0};

    std::thread control([&] {
        const double orders[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
        const float rates[] = {44100.0f, 48000.0f, 22050.0f, 96000.0f};
        unsigned step = 0;
        while (!done.load()) {
            ++step;
            engine.setParam(CutFilterEngine::kLeftCutoff, 20.0 + (step * 7919u) % 10000);
            engine.setParam(CutFilterEngine::kRightCutoff, 20.0 + (step * 104729u) % 10000);
            engine.setParam(CutFilterEngine::kOrder, orders[step % 10]);
            if (step % 16 == 0) engine.setSampleRate(rates[(step / 16) % 4]);
            redesigns.fetch_add(1);
        }
    });
    std::thread peakReader([&] {
        float peaks[2];
        while (!done.load()) engine.readPeaks(peaks, 2);
    });

    const int frames = 300;
    std::vector<float> f0(frames), f1(frames);
    std::vector<double> d0(frames), d1(frames);
    float* fs[2] = {f0.data(), f1.data()};
    double* ds[2] = {d0.data(), d1.data()};
    unsigned seed = 1;
    double largest = 0.0;
    int notFinite = 0;
    // Enough blocks, and enough redesigns among them (bounded either way).
    for (int block = 0; block < 20000 && (block < 1500 || redesigns.load() < 3000); ++block) {
        if (block % 8 == 0)
            std::this_thread::yield();  // let the control thread in on a busy machine
        for (int i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            d0[i] = static_cast<double>(seed >> 8) / (1u << 24) - 0.5;
            d1[i] = -d0[i];
            f0[i] = static_cast<float>(d0[i]);
            f1[i] = static_cast<float>(d1[i]);
        }
        if (block % 2 == 0) {
            engine.processReplace(fs, fs, frames);
        } else {
            engine.processReplaceDouble(ds, ds, frames);
        }
        for (int i = 0; i < frames; ++i) {
            for (double y :
                 {static_cast<double>(f0[i]), static_cast<double>(f1[i]), d0[i], d1[i]}) {
                notFinite += !std::isfinite(y);
                largest = std::max(largest, std::fabs(y));
            }
        }
    }
    done.store(true);
    control.join();
    peakReader.join();
    EXPECT_EQ(notFinite, 0);
    // Switching designs under a running state gives transients, never a blow-up.
    EXPECT_LT(largest, 1e6);
    std::printf("largest output %g\n", largest);
}

// Block i carries i on the left and 2i on the right, so each read must return,
// per channel, the largest block since the previous read: strictly increasing
// values, the very last block included.
TEST(DspConcurrency, PeaksAreNeitherLostNorCountedTwice) {
    PassThrough frame;
    frame.configure(2, 2);
    frame.setOutputPeakEnabled(true);
    constexpr int kMaxBlocks = 1 << 20;  // exact as floats
    std::atomic<bool> done{false};
    std::atomic<int> nonZeroTakes{0};
    std::vector<float> taken[2];

    auto take = [&] {
        float peaks[2];
        frame.readPeaks(peaks, 2);
        for (int c = 0; c < 2; ++c) {
            if (peaks[c] != 0.0f) taken[c].push_back(peaks[c]);
        }
        if (peaks[0] != 0.0f) nonZeroTakes.fetch_add(1);
    };
    std::thread reader([&] {
        while (!done.load()) take();
    });
    double in0[8], in1[8], out0[8], out1[8];
    double* ins[2] = {in0, in1};
    double* outs[2] = {out0, out1};
    int block = 1;
    int lastBlock = 0;
    // Until the reader has raced with the blocks often enough (bounded either way).
    for (; block < kMaxBlocks && nonZeroTakes.load() < 2000; ++block) {
        lastBlock = block;
        for (int i = 0; i < 8; ++i) {
            in0[i] = block;
            in1[i] = -2.0 * block;
        }
        frame.processReplaceDouble(ins, outs, 8);
        if (block % 64 == 0) std::this_thread::yield();  // let the reader in on a busy machine
    }
    std::printf("%d of %d blocks taken as a peak\n", nonZeroTakes.load(), lastBlock);
    done.store(true);
    reader.join();
    take();

    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        ASSERT_FALSE(taken[c].empty());
        for (size_t i = 1; i < taken[c].size(); ++i) ASSERT_GT(taken[c][i], taken[c][i - 1]) << i;
        EXPECT_EQ(taken[c].back(), static_cast<float>((c + 1) * lastBlock));
    }
}
