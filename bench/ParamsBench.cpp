// The parameter side's per-change costs: one conversion each way through the
// cut-off mapping and one value text.
#include <benchmark/benchmark.h>

#include "params/CountedRef.h"
#include "params/LogFrequencyMapping.h"
#include "params/NumberFormatter.h"

static void BM_CutoffToPlain(benchmark::State& state) {
    const CountedRef<LogFrequencyMapping> mapping(new LogFrequencyMapping());
    double x = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mapping->toPlain(x));
        // Steps through 0..1 in about a thousand arguments, so no single input decides the timing.
        // Rounding in the sum can carry x past 1 by less than one step before it wraps.
        x = x < 1.0 ? x + 0.001 : 0.0;
    }
}
BENCHMARK(BM_CutoffToPlain);

static void BM_CutoffToNormalized(benchmark::State& state) {
    const CountedRef<LogFrequencyMapping> mapping(new LogFrequencyMapping());
    double hz = 20.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mapping->toNormalized(hz));
        // Grows by ratio, so each octave gets the same share of calls: ln 1100 / ln 1.01 is about
        // 704 steps from 20 to 22000.
        hz = hz < 22000.0 ? hz * 1.01 : 20.0;
    }
}
BENCHMARK(BM_CutoffToNormalized);

static void BM_NumberText(benchmark::State& state) {
    const CountedRef<NumberFormatter> formatter(new NumberFormatter());
    float value = 20.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatter->format(value));
        value = value < 22000.0f ? value * 1.01f : 20.0f;
    }
}
BENCHMARK(BM_NumberText);
