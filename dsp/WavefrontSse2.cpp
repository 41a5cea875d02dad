// The wavefront cascade kernels on 128-bit vectors (SSE2), two lanes a vector:
// the one vector set every x86 processor of ours has, 32-bit builds included.
#include "dsp/CascadeKernels.h"

#ifdef TOVERA_X86_KERNELS
#include "dsp/WavefrontCascade.h"

namespace {

struct Sse2Ops {
    using Vec = __m128d;
    static constexpr int kWidth = 2;
    static constexpr int kRegisterVectors = 4;
    static constexpr int kRegisters = sizeof(void*) == 8 ? 16 : 8;
    static constexpr int kSkewOneFrom = 5;
    // Float outputs are rounded one step at a time: conversions two lanes
    // wide would cost as much in chunks.
    static constexpr bool kRoundsFloatPairs = false;

    static Vec load(const double* p) noexcept { return _mm_loadu_pd(p); }
    static void store(double* p, Vec v) noexcept { _mm_storeu_pd(p, v); }
    static Vec set1(double v) noexcept { return _mm_set1_pd(v); }
    static Vec setr(double a, double b) noexcept { return _mm_setr_pd(a, b); }
    static Vec add(Vec a, Vec b) noexcept { return _mm_add_pd(a, b); }
    static Vec sub(Vec a, Vec b) noexcept { return _mm_sub_pd(a, b); }
    static Vec mul(Vec a, Vec b) noexcept { return _mm_mul_pd(a, b); }

    // Lanes within their samples (start <= t and start > t - frames), all ones.
    using Mask = __m128d;
    static Mask live(Vec start, Vec t, Vec tMinusFrames) noexcept {
        return _mm_and_pd(atMost(start, t), greater(start, tMinusFrames));
    }
    static constexpr bool kBitMasks = false;  // masks are lanes of all ones
    // a - b in the live lanes, otherwise elsewhere.
    static Vec subWhere(Mask live, Vec a, Vec b, Vec otherwise) noexcept {
        return select(live, sub(a, b), otherwise);
    }
    // Lanes where a <= b.
    static Mask atMost(Vec a, Vec b) noexcept { return _mm_cmple_pd(a, b); }
    // Lanes where a > b.
    static Mask greater(Vec a, Vec b) noexcept { return _mm_cmpgt_pd(a, b); }
    static Vec select(Vec live, Vec ifLive, Vec otherwise) noexcept {
        return _mm_or_pd(_mm_and_pd(live, ifLive), _mm_andnot_pd(live, otherwise));
    }

    // The end-of-call flush: lanes whose magnitude is below kSmallestState become 0.0,
    // and the bits of lanes that are NaN or beyond kLargestState.
    static Vec magnitude(Vec v) noexcept { return _mm_andnot_pd(set1(-0.0), v); }
    static Vec zeroTiny(Vec v) noexcept {
        return _mm_andnot_pd(_mm_cmplt_pd(magnitude(v), set1(kSmallestState)), v);
    }
    static int beyondLimit(Vec v) noexcept {
        return _mm_movemask_pd(_mm_cmpnle_pd(magnitude(v), set1(kLargestState)));
    }

    // The head's channels in the lowest group, previous one group up.
    template <int kChannels>
    static Vec shiftIn(Vec previous, __m128d head) noexcept {
        if constexpr (kChannels == 2) {
            return head;  // one group a vector: nothing moves up
        } else {
            return _mm_unpacklo_pd(head, previous);
        }
    }
};

}  // namespace

const CascadeKernelFamily kSse2CascadeKernels = {
    CascadeIsa::kSse2, WavefrontFamily<Sse2Ops>::monoFor, WavefrontFamily<Sse2Ops>::stereoFor,
    WavefrontFamily<Sse2Ops>::stereoFloatFor};

#endif
