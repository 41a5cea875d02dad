// The wavefront cascade kernels on 256-bit vectors (AVX2), four lanes a vector.
// Built with AVX2 code generation; run only where the processor has it.
#include "dsp/CascadeKernels.h"

#ifdef TOVERA_X86_KERNELS
#include <immintrin.h>

#include "dsp/WavefrontCascade.h"

namespace {

struct Avx2Ops {
    using Vec = __m256d;
    static constexpr int kWidth = 4;
    static constexpr int kRegisterVectors = 8;
    static constexpr int kRegisters = sizeof(void*) == 8 ? 16 : 8;
    static constexpr int kSkewOneFrom = 4;

    static Vec load(const double* p) noexcept { return _mm256_loadu_pd(p); }
    static void store(double* p, Vec v) noexcept { _mm256_storeu_pd(p, v); }
    static Vec set1(double v) noexcept { return _mm256_set1_pd(v); }
    static Vec setr(double a, double b, double c, double d) noexcept {
        return _mm256_setr_pd(a, b, c, d);
    }
    static Vec add(Vec a, Vec b) noexcept { return _mm256_add_pd(a, b); }
    static Vec sub(Vec a, Vec b) noexcept { return _mm256_sub_pd(a, b); }
    static Vec mul(Vec a, Vec b) noexcept { return _mm256_mul_pd(a, b); }

    // Lanes within their samples (start <= t and start > t - frames), all ones.
    using Mask = __m256d;
    static Mask live(Vec start, Vec t, Vec tMinusFrames) noexcept {
        return _mm256_and_pd(atMost(start, t), greater(start, tMinusFrames));
    }
    static constexpr bool kBitMasks = false;  // masks are lanes of all ones
    // a - b in the live lanes, otherwise elsewhere.
    static Vec subWhere(Mask live, Vec a, Vec b, Vec otherwise) noexcept {
        return select(live, sub(a, b), otherwise);
    }
    // Lanes where a <= b.
    static Mask atMost(Vec a, Vec b) noexcept { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    // Lanes where a > b.
    static Mask greater(Vec a, Vec b) noexcept { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static Vec select(Vec live, Vec ifLive, Vec otherwise) noexcept {
        return _mm256_blendv_pd(otherwise, ifLive, live);
    }

    // The end-of-call flush: lanes whose magnitude is below kSmallestState become 0.0,
    // and the bits of lanes that are NaN or beyond kLargestState.
    static Vec magnitude(Vec v) noexcept { return _mm256_andnot_pd(set1(-0.0), v); }
    static Vec zeroTiny(Vec v) noexcept {
        return _mm256_andnot_pd(_mm256_cmp_pd(magnitude(v), set1(kSmallestState), _CMP_LT_OQ), v);
    }
    static int beyondLimit(Vec v) noexcept {
        return _mm256_movemask_pd(
            _mm256_cmp_pd(magnitude(v), set1(kLargestState), _CMP_NLE_UQ));
    }

    // The head's channels in the lowest group, previous one group up.
    template <int kChannels>
    static Vec shiftIn(Vec previous, __m128d head) noexcept {
        if constexpr (kChannels == 2) {
            return _mm256_permute2f128_pd(previous, _mm256_castpd128_pd256(head), 0x02);
        } else {
            const Vec rotated = _mm256_permute4x64_pd(previous, _MM_SHUFFLE(2, 1, 0, 3));
            return _mm256_blend_pd(rotated, _mm256_castpd128_pd256(head), 1);
        }
    }

    // Eight pairs of doubles (left, right) rounded to eight floats of each
    // channel, four at a time.
    static constexpr bool kRoundsFloatPairs = true;
    static void roundPairs(const double* pairs, float* left, float* right) noexcept {
        for (int i = 0; i < 8; i += 4) {
            const __m128 low = _mm256_cvtpd_ps(_mm256_load_pd(pairs + 2 * i));
            const __m128 high = _mm256_cvtpd_ps(_mm256_load_pd(pairs + 2 * i + 4));
            _mm_storeu_ps(left + i, _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(right + i, _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
        }
    }
};

// A cascade of at most two lanes finishes sooner in one 128-bit vector.
constexpr int kSse2Lanes = 2;

MonoCascadeKernel monoFor(int count) noexcept {
    if (count <= kSse2Lanes) return kSse2CascadeKernels.monoFor(count);
    return WavefrontFamily<Avx2Ops>::monoFor(count);
}

StereoCascadeKernel stereoFor(int count) noexcept {
    if (2 * count <= kSse2Lanes) return kSse2CascadeKernels.stereoFor(count);
    return WavefrontFamily<Avx2Ops>::stereoFor(count);
}

StereoFloatCascadeKernel stereoFloatFor(int count) noexcept {
    if (2 * count <= kSse2Lanes) return kSse2CascadeKernels.stereoFloatFor(count);
    return WavefrontFamily<Avx2Ops>::stereoFloatFor(count);
}

}  // namespace

const CascadeKernelFamily kAvx2CascadeKernels = {CascadeIsa::kAvx2, monoFor, stereoFor,
                                                 stereoFloatFor};

#endif
