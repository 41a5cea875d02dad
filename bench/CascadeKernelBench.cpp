// The cascade kernel families through the engine's replacing entries: ns per
// stereo frame for the literal loop (the scalar reference) and every vector
// family, and the speed-up of the fastest over the literal loop, measured
// side by side in one run.
//
// The machine may be shared: the table reports the minimum CPU time over its
// repetitions (the _min rows), and the speed-ups take the minimum CPU time of
// many alternating batches of each engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include "bench/CpuTime.h"
#include "bench/EngineBlock.h"
#include "dsp/CascadeKernels.h"

namespace {

CutFilterEngine* makeEngine(CutFilterEngine& engine, CascadeIsa isa, int order) {
    engine.setup(2, 2);
    engine.setParam(CutFilterEngine::kOrder, static_cast<double>(order));
    engine.setParam(CutFilterEngine::kRightCutoff, 2000.0);
    return engine.useKernels(isa) ? &engine : nullptr;
}

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Args: kernel family, filter order, block length in frames.
template <typename Sample>
void cascadeKernel(benchmark::State& state) {
    const auto isa = static_cast<CascadeIsa>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    const int frames = static_cast<int>(state.range(2));
    CutFilterEngine engine;
    if (makeEngine(engine, isa, order) == nullptr) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    StereoBlock<Sample> block(frames);
    for (auto _ : state) {
        replace(engine, block, frames);
        benchmark::DoNotOptimize(block.out1.data());
    }
    state.SetLabel(cascadeIsaName(isa));
    state.counters["per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void tableArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kernel", "order", "frames"});
    for (int isa = 0; isa < kCascadeIsaCount; ++isa) {
        for (int order : {1, 2, 3, 4, 8, 16, 32}) {
            for (int frames : {64, 512, 4096}) b->Args({isa, order, frames});
        }
    }
    b->MinTime(0.02)->Repetitions(5)->ComputeStatistics("min", minimum);
    b->DisplayAggregatesOnly(true);
}

// CPU seconds of repeats blocks through engine.
template <typename Sample>
double timeBatch(CutFilterEngine& engine, StereoBlock<Sample>& block, int frames, int repeats) {
    const double start = threadCpuSeconds();
    for (int r = 0; r < repeats; ++r) {
        replace(engine, block, frames);
        benchmark::DoNotOptimize(block.out1.data());
    }
    return threadCpuSeconds() - start;
}

// Args: filter order, block length, goal (the required speed-up, times ten).
// Alternates batches of the literal loop and of the fastest family on the
// same data, so both see the same machine.
template <typename Sample>
void speedUp(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const double goal = static_cast<double>(state.range(2)) / 10.0;
    CutFilterEngine literalEngine, fastEngine;
    makeEngine(literalEngine, CascadeIsa::kScalar, order);
    makeEngine(fastEngine, fastestCascadeIsa(), order);
    StereoBlock<Sample> block(frames);
    const int repeats = std::max(1, 32768 / frames);
    double literal = std::numeric_limits<double>::infinity();
    double fast = literal;
    for (auto _ : state) {
        literal = std::min(literal, timeBatch(literalEngine, block, frames, repeats));
        fast = std::min(fast, timeBatch(fastEngine, block, frames, repeats));
    }
    const double framesPerBatch = static_cast<double>(repeats) * frames;
    state.SetLabel(std::string(cascadeIsaName(fastestCascadeIsa())) + " vs literal loop");
    state.counters["literal_ns"] = literal / framesPerBatch * 1e9;
    state.counters["fast_ns"] = fast / framesPerBatch * 1e9;
    state.counters["speedup"] = literal / fast;
    state.counters["goal"] = goal;
    state.counters["met"] = literal / fast >= goal ? 1.0 : 0.0;
}

void goalArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"order", "frames", "goal_x10"});
    b->Args({32, 512, 100})->Args({32, 64, 50});
    for (int order : {1, 4, 8}) b->Args({order, 512, 35});
    b->MinTime(1.0);
}

}  // namespace

BENCHMARK_TEMPLATE(cascadeKernel, float)->Apply(tableArguments);
BENCHMARK_TEMPLATE(cascadeKernel, double)->Apply(tableArguments);
BENCHMARK_TEMPLATE(speedUp, float)->Apply(goalArguments);
BENCHMARK_TEMPLATE(speedUp, double)->Apply(goalArguments);
