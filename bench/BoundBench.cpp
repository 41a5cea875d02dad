// The filter through the exported entry as a ratio to the machine's bound,
// both measured in this run: ns per stereo frame on 32- and 64-bit host
// buffers, and the goals: within 1.6x of the bound at 64-frame blocks and
// 1.25x at 512 (32 and 4096 frames are reported without a goal).
//
// The processor's clock moves by a fifth between stretches of a run, so each
// batch of blocks is followed by a short measure of the bound, and the ratio
// is the median of the pairs' ratios: a batch and the bound it is divided by
// see the same clock. (The fastest batch against a bound taken once could
// come from a faster stretch and fall below the bound.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/EngineBlock.h"
#include "bench/MachineBound.h"
#include "bench/ModuleEntry.h"

namespace {

double goalFor(int frames) {
    if (frames == 64) return 1.6;
    if (frames == 512) return 1.25;
    return 0.0;
}

void machineBoundFigures(benchmark::State& state) {
    const MachineBound& bound = machineBound();
    for (auto _ : state) benchmark::DoNotOptimize(bound.recurrenceNs);
    state.SetLabel(bound.isa);
    state.counters["recurrence_ns"] = bound.recurrenceNs;
    state.counters["section_step_ns"] = bound.sectionStepNs;
    state.counters["lanes"] = bound.lanes;
}

// Args: filter order, block length in frames.
template <typename Sample>
void entryToBound(benchmark::State& state) {
    const MachineBound& bound = machineBound();
    const int order = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    if (bound.lanes == 0) {
        state.SkipWithError("the bound needs an x86-64 processor with AVX");
        return;
    }
    AEffect* effect = openEffect(order, frames);
    effect->setParameter(effect, 0, 0.40f);
    effect->setParameter(effect, 1, 0.45f);
    StereoBlock<Sample> block(frames);
    const int repeats = std::max(1, 16384 / frames);
    std::vector<double> times, bounds, ratios;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        for (int r = 0; r < repeats; ++r) {
            process(effect, block, frames);
            benchmark::DoNotOptimize(block.out1.data());
        }
        const double ns = (threadCpuSeconds() - start) * 1e9 / (static_cast<double>(repeats) * frames);
        const double limit = machineBoundNow().stereoFrameNs(order);
        times.push_back(ns);
        bounds.push_back(limit);
        ratios.push_back(ns / limit);
    }
    closeEffect(effect);
    const double ratio = median(ratios);
    const double goal = goalFor(frames);
    state.SetLabel(bound.isa);
    state.counters["ns_per_frame"] = median(times);
    state.counters["bound_ns"] = median(bounds);
    state.counters["ratio"] = ratio;
    state.counters["goal"] = goal;
    if (goal > 0.0) state.counters["met"] = ratio <= goal ? 1.0 : 0.0;
}

void boundArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"order", "frames"});
    for (int order : {1, 2, 3, 4, 8, 16, 24, 32}) {
        for (int frames : {32, 64, 128, 256, 512, 4096}) b->Args({order, frames});
    }
    b->MinTime(0.1);
}

}  // namespace

BENCHMARK(machineBoundFigures)->Iterations(1);
BENCHMARK_TEMPLATE(entryToBound, float)->Apply(boundArguments);
BENCHMARK_TEMPLATE(entryToBound, double)->Apply(boundArguments);
