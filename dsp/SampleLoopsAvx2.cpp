// The sample loops on 256-bit vectors (AVX2), eight frames an iteration. Built
// with AVX2 code generation; chosen only where the processor has it.
#include "dsp/CascadeKernels.h"

#ifdef TOVERA_X86_KERNELS
#include <immintrin.h>

#include "dsp/SampleLoopSet.h"

namespace {

int eightFrames(int frames) noexcept { return frames > 0 ? frames & ~7 : 0; }

void widen(const float* from, double* to, int frames) noexcept {
    const int vectorEnd = eightFrames(frames);
    for (int i = 0; i < vectorEnd; i += 8) {
        _mm256_storeu_pd(to + i, _mm256_cvtps_pd(_mm_loadu_ps(from + i)));
        _mm256_storeu_pd(to + i + 4, _mm256_cvtps_pd(_mm_loadu_ps(from + i + 4)));
    }
    widenFrom(vectorEnd, from, to, frames);
}

void round(const double* from, float* to, int frames) noexcept {
    const int vectorEnd = eightFrames(frames);
    for (int i = 0; i < vectorEnd; i += 8) {
        _mm_storeu_ps(to + i, _mm256_cvtpd_ps(_mm256_loadu_pd(from + i)));
        _mm_storeu_ps(to + i + 4, _mm256_cvtpd_ps(_mm256_loadu_pd(from + i + 4)));
    }
    roundFrom(vectorEnd, from, to, frames);
}

void accumulateFloat(const double* from, float* to, int frames) noexcept {
    const int vectorEnd = eightFrames(frames);
    for (int i = 0; i < vectorEnd; i += 4) {
        const __m256d sum =
            _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(to + i)), _mm256_loadu_pd(from + i));
        _mm_storeu_ps(to + i, _mm256_cvtpd_ps(sum));
    }
    accumulateFrom(vectorEnd, from, to, frames);
}

void accumulateDouble(const double* from, double* to, int frames) noexcept {
    const int vectorEnd = eightFrames(frames);
    for (int i = 0; i < vectorEnd; i += 4) {
        _mm256_storeu_pd(to + i, _mm256_add_pd(_mm256_loadu_pd(to + i), _mm256_loadu_pd(from + i)));
    }
    accumulateFrom(vectorEnd, from, to, frames);
}

// Four samples' magnitudes, widened exactly when they are floats.
__m256d fourMagnitudes(const double* samples, __m256d sign) noexcept {
    return _mm256_andnot_pd(sign, _mm256_loadu_pd(samples));
}
__m256d fourMagnitudes(const float* samples, __m256d sign) noexcept {
    return _mm256_andnot_pd(sign, _mm256_cvtps_pd(_mm_loadu_ps(samples)));
}

// maxpd(a, b) answers a only when a > b, so a NaN in a never gets in, exactly
// as in the plain loop; two running maxima hide the latency of maxpd.
template <typename Sample>
double largestOf(const Sample* samples, int frames, double start) noexcept {
    const int vectorEnd = eightFrames(frames);
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d low = _mm256_set1_pd(start);
    __m256d high = low;
    for (int i = 0; i < vectorEnd; i += 8) {
        low = _mm256_max_pd(fourMagnitudes(samples + i, sign), low);
        high = _mm256_max_pd(fourMagnitudes(samples + i + 4, sign), high);
    }
    // The lanes hold start or magnitudes larger than it, never a NaN unless
    // start is one (and then every lane is), so the order they are taken in
    // does not matter; in registers, without a branch per lane.
    const __m256d both = _mm256_max_pd(high, low);
    const __m128d half = _mm_max_pd(_mm256_extractf128_pd(both, 1), _mm256_castpd256_pd128(both));
    const __m128d one = _mm_max_sd(_mm_unpackhi_pd(half, half), half);
    return largestFrom(vectorEnd, samples, frames, _mm_cvtsd_f64(one));
}

double largest(const double* samples, int frames, double start) noexcept {
    return largestOf(samples, frames, start);
}

double largestFloat(const float* samples, int frames, double start) noexcept {
    return largestOf(samples, frames, start);
}

}  // namespace

const SampleLoopSet kAvx2SampleLoops = {widen,   round,       accumulateFloat, accumulateDouble,
                                        largest, largestFloat};

#endif
