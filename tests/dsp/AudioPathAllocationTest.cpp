// Nothing on the audio path allocates: every global operator new of this
// program is counted while blocks are processed.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/CutFilterEngine.h"
#include "tests/support/AllocationCounter.h"

using testing_allocation::allocationsDuring;

TEST(AudioPathAllocation, CounterSeesAnAllocation) {
    // Kept in a volatile pointer: a compiler may drop a new whose result
    // nothing can see.
    EXPECT_EQ(allocationsDuring([] {
                  int* volatile kept = new int(1);
                  delete kept;
              }),
              1);
}

TEST(AudioPathAllocation, ProcessingAndPeakReadsDoNotAllocate) {
    CutFilterEngine engine;
    engine.setup(2, 2);
    const int frames = 5000;
    std::vector<float> f0(frames, 0.5f), f1(frames, -0.5f);
    std::vector<double> d0(frames, 0.5), d1(frames, -0.5);
    float* fs[2] = {f0.data(), f1.data()};
    double* ds[2] = {d0.data(), d1.data()};
    float peaks[2];

    const int count = allocationsDuring([&] {
        for (double order : {1.0, 32.0, 7.0}) {
            // A redesign between blocks, adopted by the next slice.
            engine.setParam(CutFilterEngine::kOrder, order);
            engine.setParam(CutFilterEngine::kLeftCutoff, 440.0 * order);
            engine.setSampleRate(48000.0f);
            engine.processReplace(fs, fs, frames);
            engine.processAccumulate(fs, fs, frames);
            engine.processReplaceDouble(ds, ds, frames);
            engine.processAccumulateDouble(ds, ds, frames);
            engine.readPeaks(peaks, 2);
        }
        engine.reconfigure(1, 2);
        engine.resetState();
        engine.processReplace(fs, fs, frames);
    });
    EXPECT_EQ(count, 0);
}
