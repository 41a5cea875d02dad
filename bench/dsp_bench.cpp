// The audio path and the designer: stereo processing through both host entry
// points at the slope table's orders and typical block sizes, and a whole redesign.
#include <benchmark/benchmark.h>

#include <vector>

#include "dsp/CutFilterEngine.h"

namespace {

// Stereo host buffers of noise in -0.5..0.5.
template <typename Sample>
struct StereoBlock {
    explicit StereoBlock(int frames) : in0(frames), in1(frames), out0(frames), out1(frames) {
        unsigned seed = 12345;
        for (int i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            in0[i] = static_cast<Sample>(static_cast<double>(seed >> 8) / (1u << 24) - 0.5);
            in1[i] = -in0[i];
        }
    }
    std::vector<Sample> in0, in1, out0, out1;
    Sample* ins[2] = {in0.data(), in1.data()};
    Sample* outs[2] = {out0.data(), out1.data()};
};

void replace(CutFilterEngine& engine, StereoBlock<float>& block, int frames) {
    engine.processReplace(block.ins, block.outs, frames);
}

void replace(CutFilterEngine& engine, StereoBlock<double>& block, int frames) {
    engine.processReplaceDouble(block.ins, block.outs, frames);
}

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

// Both cascades at order 32 (16 sections each), designed and published.
void redesignOrder32(benchmark::State& state) {
    CutFilterEngine engine;
    engine.setup(2, 2);
    for (auto _ : state) engine.setParam(CutFilterEngine::kOrder, 32.0);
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
