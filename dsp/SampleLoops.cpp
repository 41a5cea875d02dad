// The sample loops: the plain ones, the SSE2 ones (x86), and the choice of the
// set the processor runs best, made once when the library is loaded.
#include "dsp/SampleLoops.h"

#include <algorithm>
#include <cmath>

#include "dsp/CascadeKernels.h"
#include "dsp/SampleLoopSet.h"

#ifdef TOVERA_X86_KERNELS
#include <emmintrin.h>
#endif

void widenFrom(int first, const float* from, double* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) to[i] = static_cast<double>(from[i]);
}

void roundFrom(int first, const double* from, float* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) to[i] = static_cast<float>(from[i]);
}

void accumulateFrom(int first, const double* from, float* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) {
        to[i] = static_cast<float>(static_cast<double>(to[i]) + from[i]);
    }
}

void accumulateFrom(int first, const double* from, double* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) to[i] = to[i] + from[i];
}

double largestFrom(int first, const double* samples, int frames, double start) noexcept {
    double largest = start;
    for (int i = first; i < frames; ++i) {
        const double magnitude = std::fabs(samples[i]);
        if (magnitude > largest) largest = magnitude;  // a NaN never raises it
    }
    return largest;
}

namespace {

#ifdef TOVERA_X86_KERNELS
// Four frames an iteration, two 128-bit vectors of doubles.
int fourFrames(int frames) noexcept { return frames > 0 ? frames & ~3 : 0; }

void widenSse2(const float* from, double* to, int frames) noexcept {
    const int vectorEnd = fourFrames(frames);
    for (int i = 0; i < vectorEnd; i += 4) {
        const __m128 four = _mm_loadu_ps(from + i);
        _mm_storeu_pd(to + i, _mm_cvtps_pd(four));
        _mm_storeu_pd(to + i + 2, _mm_cvtps_pd(_mm_movehl_ps(four, four)));
    }
    widenFrom(vectorEnd, from, to, frames);
}

void roundSse2(const double* from, float* to, int frames) noexcept {
    const int vectorEnd = fourFrames(frames);
    for (int i = 0; i < vectorEnd; i += 4) {
        const __m128 low = _mm_cvtpd_ps(_mm_loadu_pd(from + i));
        const __m128 high = _mm_cvtpd_ps(_mm_loadu_pd(from + i + 2));
        _mm_storeu_ps(to + i, _mm_movelh_ps(low, high));
    }
    roundFrom(vectorEnd, from, to, frames);
}

void accumulateFloatSse2(const double* from, float* to, int frames) noexcept {
    const int vectorEnd = fourFrames(frames);
    for (int i = 0; i < vectorEnd; i += 4) {
        const __m128 held = _mm_loadu_ps(to + i);
        const __m128d low = _mm_add_pd(_mm_cvtps_pd(held), _mm_loadu_pd(from + i));
        const __m128d high =
            _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(held, held)), _mm_loadu_pd(from + i + 2));
        _mm_storeu_ps(to + i, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
    }
    accumulateFrom(vectorEnd, from, to, frames);
}

void accumulateDoubleSse2(const double* from, double* to, int frames) noexcept {
    const int vectorEnd = fourFrames(frames);
    for (int i = 0; i < vectorEnd; i += 2) {
        _mm_storeu_pd(to + i, _mm_add_pd(_mm_loadu_pd(to + i), _mm_loadu_pd(from + i)));
    }
    accumulateFrom(vectorEnd, from, to, frames);
}

// maxpd(a, b) answers a only when a > b, so a NaN in a never gets in, exactly
// as in the plain loop; four running maxima hide the latency of maxpd.
double largestSse2(const double* samples, int frames, double start) noexcept {
    const int vectorEnd = frames > 0 ? frames & ~7 : 0;
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d maxima[4];
    for (__m128d& m : maxima) m = _mm_set1_pd(start);
    for (int i = 0; i < vectorEnd; i += 8) {
        for (int v = 0; v < 4; ++v) {
            const __m128d magnitude = _mm_andnot_pd(sign, _mm_loadu_pd(samples + i + 2 * v));
            maxima[v] = _mm_max_pd(magnitude, maxima[v]);
        }
    }
    double lanes[8];
    for (int v = 0; v < 4; ++v) _mm_storeu_pd(lanes + 2 * v, maxima[v]);
    return largestFrom(vectorEnd, samples, frames, largestFrom(0, lanes, 8, start));
}

#else
void widenPlain(const float* from, double* to, int frames) noexcept {
    widenFrom(0, from, to, frames);
}
void roundPlain(const double* from, float* to, int frames) noexcept {
    roundFrom(0, from, to, frames);
}
void accumulateFloatPlain(const double* from, float* to, int frames) noexcept {
    accumulateFrom(0, from, to, frames);
}
void accumulateDoublePlain(const double* from, double* to, int frames) noexcept {
    accumulateFrom(0, from, to, frames);
}
double largestPlain(const double* samples, int frames, double start) noexcept {
    return largestFrom(0, samples, frames, start);
}

#endif

}  // namespace

#ifdef TOVERA_X86_KERNELS
const SampleLoopSet kBaselineSampleLoops = {widenSse2, roundSse2, accumulateFloatSse2,
                                            accumulateDoubleSse2, largestSse2};
#else
const SampleLoopSet kBaselineSampleLoops = {widenPlain, roundPlain, accumulateFloatPlain,
                                            accumulateDoublePlain, largestPlain};
#endif

namespace {

const SampleLoopSet& fastestLoops() noexcept {
#ifdef TOVERA_X86_KERNELS
    if (cascadeIsaSupported(CascadeIsa::kAvx2)) return kAvx2SampleLoops;
#endif
    return kBaselineSampleLoops;
}

// Chosen while the library loads, before any audio can run.
const SampleLoopSet& loops = fastestLoops();

}  // namespace

void widenSamples(const float* from, double* to, int frames) noexcept {
    loops.widen(from, to, frames);
}

void copySamples(const double* from, double* to, int frames) noexcept {
    if (frames > 0) std::copy(from, from + frames, to);
}

void roundSamples(const double* from, float* to, int frames) noexcept {
    loops.round(from, to, frames);
}

void accumulateSamples(const double* from, float* to, int frames) noexcept {
    loops.accumulateFloat(from, to, frames);
}

void accumulateSamples(const double* from, double* to, int frames) noexcept {
    loops.accumulateDouble(from, to, frames);
}

double largestMagnitude(const double* samples, int frames, double start) noexcept {
    return loops.largest(samples, frames, start);
}
