// The audio path and the designer: stereo processing through both host entry
// points at the slope table's orders and typical block sizes, and a whole redesign.
#include <benchmark/benchmark.h>

#include "bench/EngineBlock.h"

namespace {

// Args: filter order, block length in frames. Items are stereo frames.
template <typename Sample>
void processReplace(benchmark::State& state) {
    CutFilterEngine engine;
    engine.setup(2, 2);
    engine.setParam(CutFilterEngine::kOrder, static_cast<double>(state.range(0)));
    engine.setParam(CutFilterEngine::kRightCutoff, 2000.0);
    const int frames = static_cast<int>(state.range(1));
    StereoBlock<Sample> block(frames);
    for (auto _ : state) {
        replace(engine, block, frames);
        benchmark::DoNotOptimize(block.out1.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

// Both cascades at order 32 (16 sections each) designed for new cut-offs, as the audio
// thread does before a slice (the pole angles' cosines are kept from the first design).
void redesignOrder32(benchmark::State& state) {
    CutFilterEngine engine;
    engine.setup(2, 2);
    engine.setParam(CutFilterEngine::kOrder, 32.0);
    double cutoff = 1000.0;
    for (auto _ : state) {
        cutoff = cutoff == 1000.0 ? 4000.0 : 1000.0;
        engine.setParam(CutFilterEngine::kLeftCutoff, cutoff);
        engine.setParam(CutFilterEngine::kRightCutoff, cutoff);
        benchmark::DoNotOptimize(engine.sectionCount());
    }
}

}  // namespace

// processReplace with 32-bit host buffers, and the direct 64-bit entry.
BENCHMARK_TEMPLATE(processReplace, float)
    ->ArgsProduct({{1, 4, 8, 32}, {64, 512, 4096}})
    ->ArgNames({"order", "frames"});
BENCHMARK_TEMPLATE(processReplace, double)
    ->ArgsProduct({{1, 4, 8, 32}, {64, 512, 4096}})
    ->ArgNames({"order", "frames"});
BENCHMARK(redesignOrder32);
