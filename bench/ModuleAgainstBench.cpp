// This build's module against another (TOVERA_MODULE_B), both loaded in this
// process and run alternately on the same data, so that a change is measured
// on one machine in one clock state: a difference of a per cent shows, where
// two separate runs of the ratio benchmarks can differ by ten.
//
// The ratio is B's time over A's (A: this build's module, or TOVERA_MODULE),
// the median over pairs of batches run A B B A. With the same module as B it
// stays within about a per cent of 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/EngineBlock.h"
#include "bench/ModuleEntry.h"

namespace {

// One block, with both cut-offs moved before it when moved is set (they
// sweep 32 values per channel, block by block).
template <typename Sample>
void block(AEffect* effect, StereoBlock<Sample>& data, int frames, bool moved, unsigned& count) {
    if (moved) {
        const auto step = static_cast<float>(count++ & 31u);
        effect->setParameter(effect, 0, 0.30f + 0.01f * step);
        effect->setParameter(effect, 1, 0.62f - 0.01f * step);
    }
    process(effect, data, frames);
    benchmark::DoNotOptimize(data.out1.data());
}

// Args: filter order, block length in frames, cut-offs moved (1) or steady (0).
template <typename Sample>
void moduleAgainst(benchmark::State& state) {
    const char* other = std::getenv("TOVERA_MODULE_B");
    if (other == nullptr) {
        state.SkipWithError("TOVERA_MODULE_B names no module to compare with");
        return;
    }
    const int order = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const bool moved = state.range(2) != 0;
    AEffect* a = openEffect(order, frames);
    AEffect* b = openEffectOf(other, order, frames);
    StereoBlock<Sample> data(frames);
    const int blocks = std::max(1, 16384 / frames);
    unsigned countA = 0;
    unsigned countB = 0;
    const auto batch = [&](AEffect* effect, unsigned& count) {
        const double start = threadCpuSeconds();
        for (int i = 0; i < blocks; ++i) block(effect, data, frames, moved, count);
        return threadCpuSeconds() - start;
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        const double a1 = batch(a, countA);
        const double b1 = batch(b, countB);
        const double b2 = batch(b, countB);
        const double a2 = batch(a, countA);
        ratios.push_back((b1 + b2) / (a1 + a2));
    }
    closeEffect(a);
    closeEffect(b);
    state.counters["b_over_a"] = median(ratios);
}

void againstArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"order", "frames", "moved"});
    for (int order : {1, 2, 3, 4, 8, 16, 24, 32}) {
        for (int frames : {32, 64, 512, 4096}) b->Args({order, frames, 0});
        for (int frames : {64, 512}) b->Args({order, frames, 1});
    }
    b->MinTime(0.5);
}

}  // namespace

BENCHMARK_TEMPLATE(moduleAgainst, float)->Apply(againstArguments);
BENCHMARK_TEMPLATE(moduleAgainst, double)->Apply(againstArguments);
