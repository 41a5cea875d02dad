// WavefrontCascade: the skewed-pipeline cascade kernel, written once over the
// vector operations of an instruction set; each kernel source instantiates it
// with its own operations and compiler flags.
#pragma once

#include <emmintrin.h>

#include "dsp/CascadeKernels.h"
#include "dsp/FilterSection.h"

// The families the vector kernel sources define (only in builds for x86).
extern const CascadeKernelFamily kSse2CascadeKernels;
extern const CascadeKernelFamily kAvx2CascadeKernels;
extern const CascadeKernelFamily kAvx512CascadeKernels;

// The reference, for the counts a vector family does not cover.
void runScalarMono(FilterSection* sections, int count, const double* in, double* out,
                   int frames) noexcept;
void runScalarStereo(FilterSection* left, FilterSection* right, int count,
                     const double* const* in, double* const* out, int frames) noexcept;

// Internal linkage: the same template compiled with other instruction sets in
// other sources must never be merged with this one by the linker.
namespace {

// A lane is one section of one channel. At step t, section k works on sample
// t - kSkew * k, so within a step no lane waits for another: every section of
// every channel advances at once, each lane doing exactly the operations of the
// scalar recurrence in the same order (the output is the same bits), and the
// output of section k - 1 reaches section k kSkew steps after it was made,
// which hides the latency of moving it between lanes.
//
// Lanes are laid out so that moving an output on costs nothing but one shift
// a step: section k sits in vector k % kVectors, group k / kVectors (a group is
// one lane per channel), so its input comes from the same group of the vector
// before, and the first vector takes the last vector's groups one group up,
// with the new input samples in group 0. Lanes behind the last section are
// downstream of everything and their results are thrown away.
//
// A call runs frames + kSkew * (count - 1) steps: in the first and last
// kSkew * (count - 1) some lanes are outside their samples, and those keep their
// state (masked steps). Short blocks, even shorter than the fill, work the
// same way, and the state left behind is the reference's.
template <class Ops, int kChannels, int kVectors, int kSkew>
class Wavefront {
public:
    static void run(FilterSection* const* cascades, int count, const double* const* in,
                    double* const* out, int frames) noexcept {
        if (frames <= 0) return;
        Wavefront pipeline(cascades, count, in, out, frames);
        pipeline.runSteps();
        pipeline.storeState(cascades);
    }

    static constexpr int kGroups = Ops::kWidth / kChannels;
    static constexpr int kCapacity = kGroups * kVectors;  // sections

private:
    using Vec = typename Ops::Vec;
    using Head = __m128d;  // the lanes of one group, one per channel
    static constexpr int kLanes = Ops::kWidth * kVectors;

    static int laneOf(int section, int channel) noexcept {
        return section % kVectors * Ops::kWidth + section / kVectors * kChannels + channel;
    }

    Wavefront(FilterSection* const* cascades, int count, const double* const* input,
              double* const* output, int frameCount) noexcept
        : in(input),
          out(output),
          frames(frameCount),
          lastStart(kSkew * (count - 1)),
          lastVector((count - 1) % kVectors),
          pick(Ops::template pickFor<kChannels>((count - 1) / kVectors * kChannels)) {
        enum { kB0, kB1, kB2, kA1, kA2, kS1, kS2, kStart, kFields };
        double lanes[kFields][kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            for (int field = 0; field < kFields; ++field) lanes[field][lane] = 0.0;
        }
        for (int k = 0; k < kCapacity; ++k) {
            for (int c = 0; c < kChannels; ++c) {
                const int lane = laneOf(k, c);
                lanes[kStart][lane] = static_cast<double>(kSkew * k);
                if (k >= count) continue;
                const FilterSection& s = cascades[c][k];
                lanes[kB0][lane] = s.b0;
                lanes[kB1][lane] = s.b1;
                lanes[kB2][lane] = s.b2;
                lanes[kA1][lane] = s.a1;
                lanes[kA2][lane] = s.a2;
                lanes[kS1][lane] = s.s1;
                lanes[kS2][lane] = s.s2;
            }
        }
#pragma GCC unroll 32
        for (int j = 0; j < kVectors; ++j) {
            const int at = j * Ops::kWidth;
            b0[j] = Ops::load(lanes[kB0] + at);
            b1[j] = Ops::load(lanes[kB1] + at);
            b2[j] = Ops::load(lanes[kB2] + at);
            a1[j] = Ops::load(lanes[kA1] + at);
            a2[j] = Ops::load(lanes[kA2] + at);
            w1[j] = Ops::load(lanes[kS1] + at);
            w2[j] = Ops::load(lanes[kS2] + at);
            start[j] = Ops::load(lanes[kStart] + at);
#pragma GCC unroll 32
            for (int d = 0; d < kSkew; ++d) outputs[d][j] = Ops::set1(0.0);
        }
    }

    void storeState(FilterSection* const* cascades) const noexcept {
        double lanes1[kLanes];
        double lanes2[kLanes];
#pragma GCC unroll 32
        for (int j = 0; j < kVectors; ++j) {
            Ops::store(lanes1 + j * Ops::kWidth, w1[j]);
            Ops::store(lanes2 + j * Ops::kWidth, w2[j]);
        }
        for (int k = 0; k < count(); ++k) {
            for (int c = 0; c < kChannels; ++c) {
                cascades[c][k].s1 = lanes1[laneOf(k, c)];
                cascades[c][k].s2 = lanes2[laneOf(k, c)];
            }
        }
    }

    int count() const noexcept { return lastStart / kSkew + 1; }

    // The four kinds of step: which read an input sample, which write an output
    // sample, and which lanes keep their state because they are outside their
    // samples (before sample 0, after the last sample, or both).
    enum class Phase { kFill, kShortBlock, kSteady, kDrain };

    void runSteps() noexcept {
        const int fillEnd = lastStart < frames ? lastStart : frames;
        steps<Phase::kFill>(0, fillEnd);
        steps<Phase::kShortBlock>(fillEnd, lastStart);  // only a block shorter than the fill
        steps<Phase::kSteady>(lastStart, frames);
        const int drainStart = lastStart > frames ? lastStart : frames;
        steps<Phase::kDrain>(drainStart, frames + lastStart);
    }

    // Steps go in pairs with the roles of the register arrays swapped in the
    // second: a step leaves the new s1 where s2 was, the new s2 (the old s1)
    // where s1 was, and its outputs where the ones it took were, so nothing
    // is ever copied from one register to another.
    template <Phase kPhase>
    void steps(int from, int to) noexcept {
        int t = from;
        for (; t + 1 < to; t += 2) {
            step<kPhase>(t, w1, w2, outputs[0]);
            step<kPhase>(t + 1, w2, w1, outputs[kSkew - 1]);
        }
        if (t < to) {
            step<kPhase>(t, w1, w2, outputs[0]);
#pragma GCC unroll 32
            for (int j = 0; j < kVectors; ++j) {
                const Vec older = w2[j];
                w2[j] = w1[j];
                w1[j] = older;
                if constexpr (kSkew == 2) {
                    const Vec newer = outputs[0][j];
                    outputs[0][j] = outputs[1][j];
                    outputs[1][j] = newer;
                }
            }
        }
    }

    using Vectors = Vec[kVectors];

    // made holds what every section made kSkew steps ago, and then what it makes now.
    template <Phase kPhase>
    void step(int t, Vectors& s1Now, Vectors& s2Now, Vectors& made) noexcept {
        constexpr bool kInput = kPhase == Phase::kFill || kPhase == Phase::kSteady;
        Head head = _mm_setzero_pd();
        if constexpr (kInput) {
            head = _mm_load_sd(in[0] + t);
            if constexpr (kChannels == 2) head = _mm_loadh_pd(head, in[1] + t);
        }
        const Vec now = Ops::set1(static_cast<double>(t));
        const Vec lastSample = Ops::set1(static_cast<double>(t - frames));
        Vec taken = Ops::template shiftIn<kChannels>(made[kVectors - 1], head);
#pragma GCC unroll 32
        for (int j = 0; j < kVectors; ++j) {
            const Vec x = taken;
            if (j + 1 < kVectors) taken = made[j];
            const Vec s1 = s1Now[j];
            const Vec s2 = s2Now[j];
            // w = (x - a1 s1) - a2 s2;  y = (b2 s2 + b1 s1) + b0 w
            const Vec w = Ops::sub(Ops::sub(x, Ops::mul(a1[j], s1)), Ops::mul(a2[j], s2));
            made[j] = Ops::add(Ops::add(Ops::mul(b2[j], s2), Ops::mul(b1[j], s1)),
                               Ops::mul(b0[j], w));
            // The new s1 goes where s2 was, the new s2 where s1 was.
            if constexpr (kPhase == Phase::kSteady) {
                s2Now[j] = w;
            } else {
                typename Ops::Mask live;
                if constexpr (kPhase == Phase::kFill) {
                    live = Ops::started(start[j], now);
                } else if constexpr (kPhase == Phase::kDrain) {
                    live = Ops::unfinished(start[j], lastSample);
                } else {
                    live = Ops::both(Ops::started(start[j], now),
                                     Ops::unfinished(start[j], lastSample));
                }
                s2Now[j] = Ops::select(live, w, s1);
                s1Now[j] = Ops::select(live, s1, s2);
            }
        }
        if constexpr (kPhase == Phase::kSteady || kPhase == Phase::kDrain) {
            // The last section's vector, without indexing the registers at run time.
            Vec last = made[kVectors - 1];
#pragma GCC unroll 32
            for (int j = 0; j + 1 < kVectors; ++j) {
                if (j == lastVector) last = made[j];
            }
            const Head y = Ops::template pickLanes<kChannels>(last, pick);
            const int n = t - lastStart;
            _mm_storel_pd(out[0] + n, y);
            if constexpr (kChannels == 2) _mm_storeh_pd(out[1] + n, y);
        }
    }

    const double* const* in;
    double* const* out;
    const int frames;
    const int lastStart;   // the step at which the last section takes sample 0
    const int lastVector;  // the vector of the last section
    const typename Ops::Pick pick;  // its group within that vector

    Vec b0[kVectors], b1[kVectors], b2[kVectors], a1[kVectors], a2[kVectors];
    Vec w1[kVectors], w2[kVectors];  // the state: w[n-1] and w[n-2] of every lane
    Vec start[kVectors];  // per lane, the step at which its section takes sample 0
    Vec outputs[kSkew][kVectors];  // the outputs of the last kSkew steps, oldest first
    static_assert(kSkew == 1 || kSkew == 2, "the step pairs hand outputs on for a skew of 1 or 2");
};

template <class Ops, int kVectors, int kSkew>
void runMono(FilterSection* sections, int count, const double* in, double* out,
             int frames) noexcept {
    Wavefront<Ops, 1, kVectors, kSkew>::run(&sections, count, &in, &out, frames);
}

template <class Ops, int kVectors, int kSkew>
void runStereo(FilterSection* left, FilterSection* right, int count, const double* const* in,
               double* const* out, int frames) noexcept {
    FilterSection* const cascades[2] = {left, right};
    Wavefront<Ops, 2, kVectors, kSkew>::run(cascades, count, in, out, frames);
}

// The kernels of one instruction set. Vector counts come in steps (1 to 4, then
// 6, 8, 12, 16, 24, 32), each a kernel with its state in registers where they
// suffice; a count between two steps runs with spare lanes. Small vector counts
// are bound by the latency of one section's recurrence and take a skew of two
// steps; from Ops::kSkewOneFrom vectors on the work itself is the bound.
template <class Ops>
class WavefrontFamily {
public:
    static MonoCascadeKernel monoFor(int count) noexcept {
        return kernelFor<1, MonoCascadeKernel>(count, runScalarMono);
    }
    static StereoCascadeKernel stereoFor(int count) noexcept {
        return kernelFor<2, StereoCascadeKernel>(count, runScalarStereo);
    }

private:
    template <int kChannels, int kVectors>
    static auto entry() noexcept {
        constexpr int kSkew = kVectors >= Ops::kSkewOneFrom ? 1 : 2;
        if constexpr (kChannels == 1) {
            return &runMono<Ops, kVectors, kSkew>;
        } else {
            return &runStereo<Ops, kVectors, kSkew>;
        }
    }

    template <int kChannels, typename Kernel>
    static Kernel kernelFor(int count, Kernel reference) noexcept {
        constexpr int kGroups = Ops::kWidth / kChannels;
        constexpr int kMostVectors = (kMaxCascadeSections + kGroups - 1) / kGroups;
        if (count < 1 || count > kMaxCascadeSections) return reference;
        const int needed = (count + kGroups - 1) / kGroups;
        if (needed <= 1) return entry<kChannels, 1>();
        if (needed <= 2) return entry<kChannels, 2>();
        if (needed <= 3) return entry<kChannels, 3>();
        if (needed <= 4) return entry<kChannels, 4>();
        if constexpr (kMostVectors > 4) {
            if (needed <= 6) return entry<kChannels, 6>();
            if (needed <= 8) return entry<kChannels, 8>();
        }
        if constexpr (kMostVectors > 8) {
            if (needed <= 12) return entry<kChannels, 12>();
            if (needed <= 16) return entry<kChannels, 16>();
        }
        if constexpr (kMostVectors > 16) {
            if (needed <= 24) return entry<kChannels, 24>();
            return entry<kChannels, 32>();
        }
        return reference;
    }
};

}  // namespace
