// Automation through the exported entry: the built module loaded as a host
// loads it (dlopen, VSTPluginMain), 64-bit host buffers on the direct 64-bit
// entry, both cut-offs moved before every block against the same blocks with
// steady parameters, and the ratio of the two with its goal (2x at 64-frame
// blocks, 1.3x at 512).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/EngineBlock.h"
#include "bench/ModuleEntry.h"

namespace {

// Args: order, block frames. Two instances on the same data, one with both
// cut-offs moved before every block, one steady, timed in alternating batches
// so that both see the same machine. The ratio is the median of each pair of
// batches' ratios, and each time the median of its batches: this processor's
// clock moves by a fifth between stretches of a run, and a ratio of two
// fastest batches could take them from different stretches.
void entryAutomation(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    AEffect* steady = openEffect(order, frames);
    AEffect* moved = openEffect(order, frames);
    for (AEffect* effect : {steady, moved}) {
        effect->setParameter(effect, 0, 0.40f);
        effect->setParameter(effect, 1, 0.45f);
    }
    StereoBlock<double> block(frames);
    // The moved cut-offs sweep 32 values per channel, block by block.
    float left[32];
    float right[32];
    for (int k = 0; k < 32; ++k) {
        left[k] = 0.30f + 0.01f * static_cast<float>(k);
        right[k] = 0.62f - 0.01f * static_cast<float>(k);
    }
    const int blocks = std::max(1, 16384 / frames);
    std::vector<double> steadyTimes, movedTimes, ratios;
    for (auto _ : state) {
        double start = threadCpuSeconds();
        for (int b = 0; b < blocks; ++b) {
            steady->processDoubleReplacing(steady, block.ins, block.outs, frames);
            benchmark::DoNotOptimize(block.out1.data());
        }
        const double steadyTime = threadCpuSeconds() - start;
        start = threadCpuSeconds();
        for (int b = 0; b < blocks; ++b) {
            moved->setParameter(moved, 0, left[b & 31]);
            moved->setParameter(moved, 1, right[b & 31]);
            moved->processDoubleReplacing(moved, block.ins, block.outs, frames);
            benchmark::DoNotOptimize(block.out1.data());
        }
        const double movedTime = threadCpuSeconds() - start;
        steadyTimes.push_back(steadyTime);
        movedTimes.push_back(movedTime);
        ratios.push_back(movedTime / steadyTime);
    }
    closeEffect(steady);
    closeEffect(moved);
    const double goal = frames <= 64 ? 2.0 : 1.3;
    const double ratio = median(ratios);
    state.counters["steady_ns"] = median(steadyTimes) * 1e9 / blocks;
    state.counters["moved_ns"] = median(movedTimes) * 1e9 / blocks;
    state.counters["ratio"] = ratio;
    state.counters["goal"] = goal;
    state.counters["met"] = ratio <= goal ? 1.0 : 0.0;
}

}  // namespace

BENCHMARK(entryAutomation)
    ->ArgsProduct({{1, 4, 8, 32}, {64, 512}})
    ->ArgNames({"order", "frames"})
    ->MinTime(0.5);
