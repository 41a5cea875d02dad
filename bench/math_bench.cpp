// Cost of crmath's correctly rounded functions against the C library's, on the plug-in's
// typical arguments, and the trigonometric calls of an order-32 redesign of both cascades.
#include <benchmark/benchmark.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "math/CorrectlyRounded.h"

namespace {

constexpr int kArguments = 1024;  // a power of two: the index wraps with a mask
constexpr double kPi = 3.141592653589793;

using Function = double (*)(double);

double stdSin(double x) { return std::sin(x); }
double stdCos(double x) { return std::cos(x); }
double stdExp(double x) { return std::exp(x); }
double stdLog(double x) { return std::log(x); }

std::vector<double> spread(double low, double high) {
    std::vector<double> values(kArguments);
    for (int i = 0; i < kArguments; ++i) {
        // A stride coprime to the count scatters neighbouring calls over the range.
        values[i] = low + (high - low) * ((i * 389) % kArguments + 0.5) / kArguments;
    }
    return values;
}

// The designer's angles lie in (0, π); the cut-off mapping takes e^(x ln 1100) for x in
// [0, 1] and ln(f/20) for cut-offs f from 20 Hz to 22 kHz.
const std::vector<double>& angles() {
    static const std::vector<double> values = spread(0.0, kPi);
    return values;
}
const std::vector<double>& exponents() {
    static const std::vector<double> values = spread(0.0, 7.003065458786462);
    return values;
}
const std::vector<double>& ratios() {
    static const std::vector<double> values = spread(1.0, 1100.0);
    return values;
}

// Arguments that always take the accurate path: sines beyond 2^19, subnormal exponentials.
const std::vector<double>& hugeAngles() {
    static const std::vector<double> values = spread(1e6, 1e300);
    return values;
}
const std::vector<double>& subnormalExponents() {
    static const std::vector<double> values = spread(-744.0, -709.0);
    return values;
}

void perCall(benchmark::State& state, Function f, const std::vector<double>& (*arguments)()) {
    const std::vector<double>& x = arguments();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(x[i]));
        i = (i + 1) & (kArguments - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(perCall, crmath_sin, crmath::sin, angles);
BENCHMARK_CAPTURE(perCall, std_sin, stdSin, angles);
BENCHMARK_CAPTURE(perCall, crmath_cos, crmath::cos, angles);
BENCHMARK_CAPTURE(perCall, std_cos, stdCos, angles);
BENCHMARK_CAPTURE(perCall, crmath_exp, crmath::exp, exponents);
BENCHMARK_CAPTURE(perCall, std_exp, stdExp, exponents);
BENCHMARK_CAPTURE(perCall, crmath_log, crmath::log, ratios);
BENCHMARK_CAPTURE(perCall, std_log, stdLog, ratios);
// Sine and cosine of one angle, as a design takes them: two calls, or one sincos.
void sinAndCos(benchmark::State& state, bool together) {
    const std::vector<double>& x = angles();
    int i = 0;
    for (auto _ : state) {
        double sine = 0.0;
        double cosine = 0.0;
        if (together) {
            crmath::sincos(x[i], sine, cosine);
        } else {
            sine = crmath::sin(x[i]);
            cosine = crmath::cos(x[i]);
        }
        benchmark::DoNotOptimize(sine);
        benchmark::DoNotOptimize(cosine);
        i = (i + 1) & (kArguments - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(sinAndCos, crmath_sin_then_cos, false);
BENCHMARK_CAPTURE(sinAndCos, crmath_sincos, true);

// Sines and cosines of two angles, as a design of both channels takes them.
void twoAngles(benchmark::State& state, bool paired) {
    const std::vector<double>& x = angles();
    int i = 0;
    for (auto _ : state) {
        double sine[2] = {0.0, 0.0};
        double cosine[2] = {0.0, 0.0};
        if (paired) {
            crmath::sincosPair(&x[i], sine, cosine);
        } else {
            crmath::sincos(x[i], sine[0], cosine[0]);
            crmath::sincos(x[i + 1], sine[1], cosine[1]);
        }
        benchmark::DoNotOptimize(sine);
        benchmark::DoNotOptimize(cosine);
        i = (i + 2) & (kArguments - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(twoAngles, crmath_sincos_twice, false);
BENCHMARK_CAPTURE(twoAngles, crmath_sincosPair, true);
BENCHMARK_CAPTURE(perCall, crmath_sin_accurate_path, crmath::sin, hugeAngles);
BENCHMARK_CAPTURE(perCall, crmath_exp_accurate_path, crmath::exp, subnormalExponents);

// The sine and cosine of the mirror angle and the sixteen pole-pair cosines that an order-32
// design computes, for both cascades (cut-offs 1 kHz and 4 kHz at 44.1 kHz).
void order32RedesignTrig(benchmark::State& state, Function sine, Function cosine) {
    constexpr int kOrder = 32;
    const double radiansPerHz = ((1.0 / 44100.0) * kPi) * 2;
    for (auto _ : state) {
        double sum = 0.0;
        for (const double cutoff : {1000.0, 4000.0}) {
            const double omega = (44100.0 * 0.5 - cutoff) * radiansPerHz;
            const double sn = sine(omega);
            sum += cosine(omega);
            const double q = 1.0 / (2 * kOrder);
            for (int j = 0; j < kOrder / 2; ++j) {
                sum += cosine(((kOrder + 1 + 2 * j) * kPi) * q) * sn;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK_CAPTURE(order32RedesignTrig, crmath, crmath::sin, crmath::cos);
BENCHMARK_CAPTURE(order32RedesignTrig, std, stdSin, stdCos);

}  // namespace
