// Automation through the exported entry: the built module loaded as a host
// loads it (dlopen, VSTPluginMain), 64-bit host buffers on the direct 64-bit
// entry, both cut-offs moved before every block against the same blocks with
// steady parameters. Args: order, block frames, moved (0 steady, 1 moved).
// Compare the two with scripts-free arithmetic: time(moved) / time(steady).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ModuleEntry.h"

namespace {

void entryAutomation(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const bool moved = state.range(2) != 0;
    AEffect* effect = openEffect(order, frames);
    effect->setParameter(effect, 0, 0.40f);
    effect->setParameter(effect, 1, 0.45f);

    std::vector<double> in0(frames), in1(frames), out0(frames), out1(frames);
    unsigned seed = 12345;
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        in0[i] = static_cast<double>(seed >> 8) / (1u << 24) - 0.5;
        in1[i] = -in0[i];
    }
    double* ins[2] = {in0.data(), in1.data()};
    double* outs[2] = {out0.data(), out1.data()};
    // The moved cut-offs sweep 32 values per channel, block by block.
    float left[32];
    float right[32];
    for (int k = 0; k < 32; ++k) {
        left[k] = 0.30f + 0.01f * static_cast<float>(k);
        right[k] = 0.62f - 0.01f * static_cast<float>(k);
    }
    unsigned block = 0;
    for (auto _ : state) {
        if (moved) {
            effect->setParameter(effect, 0, left[block & 31u]);
            effect->setParameter(effect, 1, right[block & 31u]);
            ++block;
        }
        effect->processDoubleReplacing(effect, ins, outs, frames);
        benchmark::DoNotOptimize(out1.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
    closeEffect(effect);
}

}  // namespace

BENCHMARK(entryAutomation)
    ->ArgsProduct({{1, 4, 8, 32}, {64, 512}, {0, 1}})
    ->ArgNames({"order", "frames", "moved"});
