// The sample loops on 128-bit vectors (SSE2), four frames an iteration: the
// baseline of every x86 processor the build runs on.
#include "dsp/CascadeKernels.h"

#ifdef TOVERA_X86_KERNELS
#include <emmintrin.h>

#include "dsp/SampleLoopSet.h"

namespace {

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

// Two samples' magnitudes, widened exactly when they are floats.
__m128d twoMagnitudes(const double* samples, __m128d sign) noexcept {
    return _mm_andnot_pd(sign, _mm_loadu_pd(samples));
}
__m128d twoMagnitudes(const float* samples, __m128d sign) noexcept {
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples));
    return _mm_andnot_pd(sign, _mm_cvtps_pd(_mm_castsi128_ps(two)));
}

// maxpd(a, b) answers a only when a > b, so a NaN in a never gets in, exactly
// as in the plain loop; four running maxima hide the latency of maxpd.
template <typename Sample>
double largestOf(const Sample* samples, int frames, double start) noexcept {
    const int vectorEnd = frames > 0 ? frames & ~7 : 0;
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d maxima[4];
    for (__m128d& m : maxima) m = _mm_set1_pd(start);
    for (int i = 0; i < vectorEnd; i += 8) {
        for (int v = 0; v < 4; ++v) {
            maxima[v] = _mm_max_pd(twoMagnitudes(samples + i + 2 * v, sign), maxima[v]);
        }
    }
    double lanes[8];
    for (int v = 0; v < 4; ++v) _mm_storeu_pd(lanes + 2 * v, maxima[v]);
    return largestFrom(vectorEnd, samples, frames, largestFrom(0, lanes, 8, start));
}

double largestSse2(const double* samples, int frames, double start) noexcept {
    return largestOf(samples, frames, start);
}

double largestFloatSse2(const float* samples, int frames, double start) noexcept {
    return largestOf(samples, frames, start);
}

}  // namespace

const SampleLoopSet kSse2SampleLoops = {
    widenSse2, roundSse2, accumulateFloatSse2, accumulateDoubleSse2, largestSse2, largestFloatSse2};

#endif
