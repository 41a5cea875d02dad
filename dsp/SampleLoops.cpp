// The sample loops: SSE2 (two doubles a vector, two vectors an iteration) on
// x86, the plain loops elsewhere, and the plain loops for the last 0 to 3 frames.
#include "dsp/SampleLoops.h"

#include <algorithm>
#include <cmath>

#include "dsp/CascadeKernels.h"

#ifdef TOVERA_X86_KERNELS
#include <emmintrin.h>
#endif

namespace {

// Frames the vector loops leave to the plain ones.
#ifdef TOVERA_X86_KERNELS
int vectorFrames(int frames) noexcept { return frames > 0 ? frames & ~3 : 0; }
#else
int vectorFrames(int) noexcept { return 0; }
#endif

}  // namespace

void widenSamples(const float* from, double* to, int frames) noexcept {
    int i = 0;
#ifdef TOVERA_X86_KERNELS
    for (; i < vectorFrames(frames); i += 4) {
        const __m128 four = _mm_loadu_ps(from + i);
        _mm_storeu_pd(to + i, _mm_cvtps_pd(four));
        _mm_storeu_pd(to + i + 2, _mm_cvtps_pd(_mm_movehl_ps(four, four)));
    }
#endif
    for (; i < frames; ++i) to[i] = static_cast<double>(from[i]);
}

void copySamples(const double* from, double* to, int frames) noexcept {
    if (frames > 0) std::copy(from, from + frames, to);
}

void roundSamples(const double* from, float* to, int frames) noexcept {
    int i = 0;
#ifdef TOVERA_X86_KERNELS
    for (; i < vectorFrames(frames); i += 4) {
        const __m128 low = _mm_cvtpd_ps(_mm_loadu_pd(from + i));
        const __m128 high = _mm_cvtpd_ps(_mm_loadu_pd(from + i + 2));
        _mm_storeu_ps(to + i, _mm_movelh_ps(low, high));
    }
#endif
    for (; i < frames; ++i) to[i] = static_cast<float>(from[i]);
}

void accumulateSamples(const double* from, float* to, int frames) noexcept {
    int i = 0;
#ifdef TOVERA_X86_KERNELS
    for (; i < vectorFrames(frames); i += 4) {
        const __m128 held = _mm_loadu_ps(to + i);
        const __m128d low = _mm_add_pd(_mm_cvtps_pd(held), _mm_loadu_pd(from + i));
        const __m128d high =
            _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(held, held)), _mm_loadu_pd(from + i + 2));
        _mm_storeu_ps(to + i, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
    }
#endif
    for (; i < frames; ++i) to[i] = static_cast<float>(static_cast<double>(to[i]) + from[i]);
}

void accumulateSamples(const double* from, double* to, int frames) noexcept {
    int i = 0;
#ifdef TOVERA_X86_KERNELS
    for (; i < vectorFrames(frames); i += 4) {
        _mm_storeu_pd(to + i, _mm_add_pd(_mm_loadu_pd(to + i), _mm_loadu_pd(from + i)));
        _mm_storeu_pd(to + i + 2, _mm_add_pd(_mm_loadu_pd(to + i + 2), _mm_loadu_pd(from + i + 2)));
    }
#endif
    for (; i < frames; ++i) to[i] = to[i] + from[i];
}

double largestMagnitude(const double* samples, int frames, double start) noexcept {
    double largest = start;
    int i = 0;
#ifdef TOVERA_X86_KERNELS
    // maxpd(a, b) answers a only when a > b, so a NaN in a never gets in,
    // exactly as the comparison below.
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d low = _mm_set1_pd(start);
    __m128d high = low;
    for (; i < vectorFrames(frames); i += 4) {
        low = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(samples + i)), low);
        high = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(samples + i + 2)), high);
    }
    double lanes[4];
    _mm_storeu_pd(lanes, low);
    _mm_storeu_pd(lanes + 2, high);
    for (double lane : lanes) {
        if (lane > largest) largest = lane;
    }
#endif
    for (; i < frames; ++i) {
        const double magnitude = std::fabs(samples[i]);
        if (magnitude > largest) largest = magnitude;
    }
    return largest;
}
