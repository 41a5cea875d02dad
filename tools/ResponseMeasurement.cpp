// The impulse response is long enough (four seconds or more, and longer
// until its tail has died away) for the sharpest section to have rung out, so
// its spectrum is the filter's.
#include "tools/ResponseMeasurement.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>

#include "tools/HostedEffect.h"
#include "tools/ToolError.h"

namespace {

constexpr double kResponseSeconds = 4.0;
constexpr double kFloorMagnitude = 1e-20;  // -400 dB stands for silence
// Near half the sample rate the steepest slopes ring for tens of thousands
// of samples, which at the lowest rates is far longer than four seconds: the
// response doubles in length until its last quarter is below this fraction
// of its peak (the rounding of doubles), or reaches kLongestResponse.
constexpr double kTailFraction = 1e-17;
constexpr std::size_t kLongestResponse = std::size_t{1} << 22;

// Rounds the wanted duration up to a power of two frames, a length FFTW transforms quickly. At
// 44100 Hz four seconds are 176400 frames, which gives 262144, or about 5.9 seconds.
std::size_t impulseLength(double sampleRate) {
    std::size_t n = 1;
    while (static_cast<double>(n) < kResponseSeconds * sampleRate) {
        n *= 2;
    }
    return n;
}

// Memory from fftw_malloc must go back through fftw_free, so the default deleter of unique_ptr
// would not do.
struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
template <typename T>
using FftwBuffer = std::unique_ptr<T[], FftwFree>;

template <typename T>
FftwBuffer<T> fftwBuffer(std::size_t count) {
    auto* p = static_cast<T*>(fftw_malloc(sizeof(T) * count));
    if (p == nullptr) {
        throw ToolError("out of memory for the response measurement");
    }
    return FftwBuffer<T>(p);
}

// Transforms one channel and returns the level of the chosen bins in dB, in the order of bins. The
// response must hold no more than n samples, and each bin must be at most n / 2, the last one a
// real transform yields. The forward transform is left unscaled: a lone 1.0 gives magnitude 1 in
// each bin, so a plug-in that passes the impulse unchanged reads 0 dB.
std::vector<double> spectrumDb(const std::vector<double>& response, std::size_t n,
                               const std::vector<std::size_t>& bins) {
    auto in = fftwBuffer<double>(n);
    auto out = fftwBuffer<fftw_complex>(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in.get(), out.get(), FFTW_ESTIMATE);
    std::copy(response.begin(), response.end(), in.get());
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    std::vector<double> db;
    for (std::size_t k : bins) {
        const double magnitude = std::hypot(out[k][0], out[k][1]);
        // The floor keeps a zero bin from becoming minus infinity.
        db.push_back(20.0 * std::log10(std::max(magnitude, kFloorMagnitude)));
    }
    return db;
}

bool rungOut(const std::vector<double>& response) {
    double peak = 0.0;
    double tail = 0.0;
    const std::size_t tailStart = response.size() - response.size() / 4;
    for (std::size_t i = 0; i < response.size(); ++i) {
        const double magnitude = std::fabs(response[i]);
        peak = std::max(peak, magnitude);
        if (i >= tailStart) tail = std::max(tail, magnitude);
    }
    return tail <= kTailFraction * peak;
}

}  // namespace

std::string ResponseCurve::toCsv() const {
    std::string text = "frequency_hz,left_db,right_db\n";
    // Three numbers of at most 16 characters each, two commas and a newline fit with room to
    // spare.
    char line[96];
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", frequencies[i], leftDb[i], rightDb[i]);
        text += line;
    }
    return text;
}

ResponseCurve ResponseMeasurement::measure(HostedEffect& effect, double sampleRate, int blockSize) {
    if (!effect.hasDoubleProcess()) {
        throw ToolError("the plug-in offers no 64-bit process callback to measure with");
    }
    std::size_t n = impulseLength(sampleRate);
    const auto block = static_cast<std::size_t>(blockSize);
    std::vector<double> silence[2] = {std::vector<double>(block, 0.0),
                                      std::vector<double>(block, 0.0)};
    std::vector<double> output[2];
    for (std::size_t offset = 0;;) {
        output[0].resize(n);
        output[1].resize(n);
        for (; offset < n; offset += block) {
            const std::size_t frames = std::min(block, n - offset);
            silence[0][0] = silence[1][0] = offset == 0 ? 1.0 : 0.0;  // the impulse
            double* in[2] = {silence[0].data(), silence[1].data()};
            double* out[2] = {output[0].data() + offset, output[1].data() + offset};
            effect.process(in, out, static_cast<int>(frames));
        }
        if (n >= kLongestResponse || (rungOut(output[0]) && rungOut(output[1]))) {
            break;
        }
        n *= 2;
    }

    // Log-spaced points, each on its nearest bin, no bin twice.
    ResponseCurve curve;
    curve.sampleRate = sampleRate;
    std::vector<std::size_t> bins;
    const double binWidth = sampleRate / static_cast<double>(n);
    const double span = std::log(sampleRate / 2.0 / kLowestFrequency);
    for (int i = 0; i < kPoints; ++i) {
        const double f = kLowestFrequency * std::exp(span * i / (kPoints - 1));
        const auto k = std::min(static_cast<std::size_t>(std::lround(f / binWidth)), n / 2);
        if (bins.empty() || k > bins.back()) {
            bins.push_back(k);
            curve.frequencies.push_back(static_cast<double>(k) * binWidth);
        }
    }
    curve.leftDb = spectrumDb(output[0], n, bins);
    curve.rightDb = spectrumDb(output[1], n, bins);
    fftw_cleanup();
    return curve;
}
