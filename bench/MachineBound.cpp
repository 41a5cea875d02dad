// The machine's bound, timed on loops written in assembly, so that the
// instructions measured are exactly the ones named: the compiler can neither
// add register copies to the chain nor drop or fuse an operation.
#include "bench/MachineBound.h"

#include <algorithm>
#include <limits>

#include "bench/CpuTime.h"

namespace {

#if defined(__x86_64__) && defined(__GNUC__)

// How long and how often each loop is timed.
struct Timing {
    long loops;
    int repeats;
};
constexpr Timing kOnce = {100000, 40};
constexpr Timing kNow = {20000, 3};  // about half a millisecond in all

// The fastest of the repeated runs of loop, in ns per unit of work.
template <typename Loop>
double fastestNs(Loop loop, double unitsPerLoop, Timing timing) {
    double fastest = std::numeric_limits<double>::infinity();
    for (int r = 0; r < timing.repeats; ++r) {
        const double start = threadCpuSeconds();
        loop(timing.loops);
        fastest = std::min(fastest, threadCpuSeconds() - start);
    }
    return fastest * 1e9 / (static_cast<double>(timing.loops) * unitsPerLoop);
}

// The assembly keeps one instruction a line.
// clang-format off

// One sample of the recurrence with s1 in S1 and s2 in S2, w written to W:
// t = x - a1 s1, then w = t - a2 s2, in the three-operand forms, so the chain
// from s1 to w is one multiply and two subtractions and nothing else.
#define TOVERA_RECURRENCE(S1, S2, W)             \
    "vmulsd %%xmm1, %%xmm" S1 ", %%xmm6\n\t"     \
    "vsubsd %%xmm6, %%xmm0, %%xmm6\n\t"          \
    "vmulsd %%xmm2, %%xmm" S2 ", %%xmm7\n\t"     \
    "vsubsd %%xmm7, %%xmm6, %%xmm" W "\n\t"

// x = 1, a1 = -1.6, a2 = 0.7: a stable section whose state settles at 10, far
// from subnormal numbers. Three samples a loop, with the state's registers
// rotating, so that no copy is needed.
__attribute__((target("avx"))) void recurrenceLoop(long loops) {
    static const double kValues[3] = {1.0, -1.6, 0.7};
    __asm__ volatile(
        "vmovsd (%1), %%xmm0\n\t"
        "vmovsd 8(%1), %%xmm1\n\t"
        "vmovsd 16(%1), %%xmm2\n\t"
        "vxorpd %%xmm3, %%xmm3, %%xmm3\n\t"
        "vxorpd %%xmm4, %%xmm4, %%xmm4\n\t"
        "1:\n\t" TOVERA_RECURRENCE("3", "4", "5") TOVERA_RECURRENCE("5", "3", "4")
            TOVERA_RECURRENCE("4", "5", "3") "dec %0\n\t"
        "jnz 1b\n\t"
        : "+r"(loops)
        : "r"(kValues)
        : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "cc");
}

// One section step on vectors of register kind R ("ymm" or "zmm"): five
// multiplies, two subtractions and two additions, as the cascade does them,
// each from the coefficients (0..4) and inputs (5..8) into a register that
// nothing reads, so they are independent of each other and of the next step.
#define TOVERA_SECTION_STEP(R)                  \
    "vmulpd %%" R "0, %%" R "5, %%" R "9\n\t"  \
    "vsubpd %%" R "9, %%" R "6, %%" R "10\n\t" \
    "vmulpd %%" R "1, %%" R "7, %%" R "11\n\t" \
    "vsubpd %%" R "11, %%" R "8, %%" R "12\n\t" \
    "vmulpd %%" R "2, %%" R "5, %%" R "13\n\t" \
    "vmulpd %%" R "3, %%" R "6, %%" R "14\n\t" \
    "vaddpd %%" R "13, %%" R "7, %%" R "15\n\t" \
    "vmulpd %%" R "4, %%" R "8, %%" R "9\n\t"  \
    "vaddpd %%" R "14, %%" R "5, %%" R "10\n\t"

// The subtractions and additions read products of the same step; that is a
// dependency of one operation, hidden by the other steps in flight (four a loop).
#define TOVERA_SECTION_LOOP(R)                                                        \
    __asm__ volatile("vbroadcastsd (%1), %%" R "0\n\t"                                \
                     "vbroadcastsd 8(%1), %%" R "1\n\t"                               \
                     "vbroadcastsd 16(%1), %%" R "2\n\t"                              \
                     "vbroadcastsd 24(%1), %%" R "3\n\t"                              \
                     "vbroadcastsd 32(%1), %%" R "4\n\t"                              \
                     "vbroadcastsd 40(%1), %%" R "5\n\t"                              \
                     "vbroadcastsd 48(%1), %%" R "6\n\t"                              \
                     "vbroadcastsd 56(%1), %%" R "7\n\t"                              \
                     "vbroadcastsd 64(%1), %%" R "8\n\t"                              \
                     "1:\n\t" TOVERA_SECTION_STEP(R) TOVERA_SECTION_STEP(R)           \
                         TOVERA_SECTION_STEP(R) TOVERA_SECTION_STEP(R) "dec %0\n\t"   \
                     "jnz 1b\n\t"                                                     \
                     "vzeroupper\n\t"                                                 \
                     : "+r"(loops)                                                    \
                     : "r"(kSectionValues)                                            \
                     : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", \
                       "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14",   \
                       "xmm15", "cc", "memory")

// clang-format on

constexpr double kSectionValues[9] = {0.25, -0.5, 0.25, 1.5, -0.75, 0.5, 0.3, 0.2, 0.1};
constexpr int kStepsPerLoop = 4;

__attribute__((target("avx"))) void sectionLoopAvx(long loops) { TOVERA_SECTION_LOOP("ymm"); }

__attribute__((target("avx512f"))) void sectionLoopAvx512(long loops) {
    TOVERA_SECTION_LOOP("zmm");
}

MachineBound measure(Timing timing) {
    MachineBound bound;
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx")) return bound;  // isa stays "none"
    bound.recurrenceNs = fastestNs(recurrenceLoop, 3.0, timing);
    if (__builtin_cpu_supports("avx512f")) {
        bound.isa = "avx512";
        bound.lanes = 8;
        bound.sectionStepNs = fastestNs(sectionLoopAvx512, kStepsPerLoop, timing);
    } else {
        bound.isa = "avx";
        bound.lanes = 4;
        bound.sectionStepNs = fastestNs(sectionLoopAvx, kStepsPerLoop, timing);
    }
    return bound;
}

#else

struct Timing {};
constexpr Timing kOnce = {};
constexpr Timing kNow = {};
MachineBound measure(Timing) { return {}; }

#endif

}  // namespace

double MachineBound::stereoFrameNs(int order) const noexcept {
    if (lanes == 0) return 0.0;
    const int sections = (order + 1) / 2;
    const double vectorSteps = 2.0 * sections / lanes;
    return std::max(recurrenceNs, vectorSteps * sectionStepNs);
}

const MachineBound& machineBound() {
    static const MachineBound bound = measure(kOnce);
    return bound;
}

MachineBound machineBoundNow() { return measure(kNow); }
