// The vector operations of the AVX-512 wavefront kernels (AVX-512F), eight
// lanes a vector, for the sources that instantiate them: each is built with
// AVX-512 code generation and runs only where the processor has it. The kernels
// are split over several sources, which the build compiles in parallel.
#pragma once

#include "dsp/CascadeKernels.h"

// Only sources built with AVX-512 code generation see the operations.
#if defined(TOVERA_X86_KERNELS) && defined(__AVX512F__)
#include <immintrin.h>

#include "dsp/WavefrontCascade.h"

// The stereo kernels, each buffer type from its own source.
StereoCascadeKernel avx512StereoFor(int count) noexcept;
StereoFloatCascadeKernel avx512StereoFloatFor(int count) noexcept;

namespace {

struct Avx512Ops {
    using Vec = __m512d;
    static constexpr int kWidth = 8;
    static constexpr int kRegisterVectors = 8;
    static constexpr int kRegisters = sizeof(void*) == 8 ? 32 : 8;  // 64-bit x86 has 32
    static constexpr int kSkewOneFrom = 99;

    static Vec load(const double* p) noexcept { return _mm512_loadu_pd(p); }
    static void store(double* p, Vec v) noexcept { _mm512_storeu_pd(p, v); }
    static Vec set1(double v) noexcept { return _mm512_set1_pd(v); }
    static Vec setr(double a, double b, double c, double d, double e, double f, double g,
                    double h) noexcept {
        return _mm512_setr_pd(a, b, c, d, e, f, g, h);
    }
    static Vec add(Vec a, Vec b) noexcept { return _mm512_add_pd(a, b); }
    static Vec sub(Vec a, Vec b) noexcept { return _mm512_sub_pd(a, b); }
    static Vec mul(Vec a, Vec b) noexcept { return _mm512_mul_pd(a, b); }
    static bool sameBits(Vec a, Vec b) noexcept {
        return _mm512_cmpneq_epi64_mask(_mm512_castpd_si512(a), _mm512_castpd_si512(b)) == 0;
    }

    // Lanes within their samples: start <= t and start > t - frames.
    using Mask = __mmask8;
    static Mask live(Vec start, Vec t, Vec tMinusFrames) noexcept {
        return _mm512_mask_cmp_pd_mask(_mm512_cmp_pd_mask(start, t, _CMP_LE_OQ), start,
                                       tMinusFrames, _CMP_GT_OQ);
    }
    // Masks are bits, one a lane.
    static constexpr bool kBitMasks = true;
    static Mask maskOf(unsigned bits) noexcept { return static_cast<Mask>(bits); }
    // a - b in the live lanes, otherwise elsewhere.
    static Vec subWhere(Mask live, Vec a, Vec b, Vec otherwise) noexcept {
        return _mm512_mask_sub_pd(otherwise, live, a, b);
    }
    // Lanes where a <= b.
    static Mask atMost(Vec a, Vec b) noexcept { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    // Lanes where a > b.
    static Mask greater(Vec a, Vec b) noexcept { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static Vec select(Mask live, Vec ifLive, Vec otherwise) noexcept {
        return _mm512_mask_blend_pd(live, otherwise, ifLive);
    }

    // The end-of-call flush: lanes whose magnitude is below kSmallestState become 0.0,
    // and the bits of lanes that are NaN or beyond kLargestState.
    static Vec zeroTiny(Vec v) noexcept {
        const __mmask8 tiny =
            _mm512_cmp_pd_mask(_mm512_abs_pd(v), set1(kSmallestState), _CMP_LT_OQ);
        return _mm512_mask_blend_pd(tiny, v, _mm512_setzero_pd());
    }
    static int beyondLimit(Vec v) noexcept {
        return _mm512_cmp_pd_mask(_mm512_abs_pd(v), set1(kLargestState), _CMP_NLE_UQ);
    }

    // The head's channels in the lowest group, previous one group up.
    template <int kChannels>
    static Vec shiftIn(Vec previous, __m128d head) noexcept {
        const __m512i order = kChannels == 2 ? _mm512_setr_epi64(0, 1, 8, 9, 10, 11, 12, 13)
                                             : _mm512_setr_epi64(0, 8, 9, 10, 11, 12, 13, 14);
        return _mm512_permutex2var_pd(_mm512_castpd128_pd512(head), order, previous);
    }

    // Eight pairs of doubles (left, right) rounded to eight floats of each
    // channel. (The conversion in its zero-masking form: GCC 12 warns about the
    // undefined lanes of the plain one.)
    static constexpr bool kRoundsFloatPairs = true;
    static void roundPairs(const double* pairs, float* left, float* right) noexcept {
        const Vec low = _mm512_load_pd(pairs);
        const Vec high = _mm512_load_pd(pairs + 8);
        const __m512i lefts = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
        const __m512i rights = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
        _mm256_storeu_ps(left,
                         _mm512_maskz_cvtpd_ps(0xFF, _mm512_permutex2var_pd(low, lefts, high)));
        _mm256_storeu_ps(right,
                         _mm512_maskz_cvtpd_ps(0xFF, _mm512_permutex2var_pd(low, rights, high)));
    }
};

}  // namespace

#endif
