// WavefrontCascade: the skewed-pipeline cascade kernel, written once over the
// vector operations of an instruction set; each kernel source instantiates it
// with its own operations and compiler flags.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <type_traits>
#include <utility>

#include "dsp/CascadeKernels.h"
#include "dsp/FilterSection.h"
#include "dsp/ScalarCascade.h"

// The families the vector kernel sources define (only in builds for x86).
extern const CascadeKernelFamily kSse2CascadeKernels;
extern const CascadeKernelFamily kAvx2CascadeKernels;
extern const CascadeKernelFamily kAvx512CascadeKernels;

// The reference, for the counts a vector family does not cover.
void runScalarMono(CascadeLanes& lanes, int count, const double* in, double* out,
                   int frames) noexcept;
void runScalarStereo(CascadeLanes& lanes, int count, const double* const* in, double* const* out,
                     int frames) noexcept;
void runScalarStereoFloat(CascadeLanes& lanes, int count, const float* const* in, float* const* out,
                          int frames) noexcept;

// Everything but run must be inlined into it, so that the pipeline object never
// leaves it and its lane arrays can live in registers; left to itself the
// compiler calls the steps with the arrays in memory.
#if defined(__GNUC__)
#define WAVEFRONT_INLINE inline __attribute__((always_inline))
#else
#define WAVEFRONT_INLINE inline
#endif

// Internal linkage: the same template compiled with other instruction sets in
// other sources must never be merged with this one by the linker.
namespace {

// A lane is one section of one channel. At step t, section k works on sample
// t - start(k), where start grows with k, so within a step no lane waits for
// another: every section of every channel advances at once, each lane doing
// exactly the operations of the scalar recurrence in the same order (the
// output is the same bits), and the output of section k - 1 reaches section k
// some steps after it was made (the skew), which hides the latency of moving
// it between lanes.
//
// Lanes are laid out so that moving an output on costs nothing but one shift
// a step: section k sits in vector k % kVectors, group k / kVectors (a group is
// one lane per channel), so its input comes from the same group of the vector
// before, and the first vector takes the last vector's groups one group up,
// with the new input samples in group 0. Lanes behind the last section are
// downstream of everything and their results are thrown away. An output
// handed to the next vector takes kInnerSkew steps, one handed from the last
// vector to the first (a shift as well) kSkew steps.
//
// A call runs frames + start(count - 1) steps. In the first and the last
// start(count - 1) of them some lanes are outside their samples: they
// compute from values that are thrown away (and feed only lanes outside their
// samples too), and a mask keeps their state. Short blocks, even shorter than
// this fill, work the same way, and the state left behind is the reference's.
//
// The lanes stay in CascadeLanes between calls, in the layout of the kernel
// that ran last; a kernel of another layout or section count first puts the
// state back into the sections and gathers them again.
template <int kWidth, int kChannels, int kVectors>
struct LaneLayout {
    static constexpr int kGroups = kWidth / kChannels;
    static constexpr int kCapacity = kGroups * kVectors;  // sections
    static constexpr int kLanes = kWidth * kVectors;
    static constexpr int kId = kWidth * 10000 + kChannels * 100 + kVectors;
    static_assert(kLanes <= CascadeLanes::kMaxLanes, "every layout fits the lanes kept");

    static constexpr int laneOf(int section, int channel) noexcept {
        return section % kVectors * kWidth + section / kVectors * kChannels + channel;
    }
    static constexpr int sectionAt(int lane) noexcept {
        return lane % kWidth / kChannels * kVectors + lane / kWidth;
    }

    // Makes the lanes hold this layout of count sections; the coefficients
    // are the sections' newest unless newCoefficients is left set.
    static void take(CascadeLanes& lanes, int count) noexcept {
        if (lanes.layout != kId || lanes.count != count) {
            lanes.settle();
            gather(lanes, count);
            lanes.newCoefficients = false;
        }
    }

    static void gatherCoefficients(CascadeLanes& lanes, int count) noexcept {
        for (int k = 0; k < count; ++k) {
            for (int c = 0; c < kChannels; ++c) {
                putCoefficients(lanes, laneOf(k, c), lanes.cascades[c][k]);
            }
        }
    }

private:
    // Lanes behind the last section get a section that passes its input on and
    // makes nothing, with no state.
    static void gather(CascadeLanes& lanes, int count) noexcept {
        static constexpr FilterSection kSpare{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < kCapacity; ++k) {
            for (int c = 0; c < kChannels; ++c) {
                const int lane = laneOf(k, c);
                const FilterSection& s = k < count ? lanes.cascades[c][k] : kSpare;
                putCoefficients(lanes, lane, s);
                lanes.fields[CascadeLanes::kS1][lane] = s.s1;
                lanes.fields[CascadeLanes::kS2][lane] = s.s2;
            }
        }
        lanes.layout = kId;
        lanes.count = count;
        lanes.parkState = park;
    }

    static void putCoefficients(CascadeLanes& lanes, int lane, const FilterSection& s) noexcept {
        lanes.fields[CascadeLanes::kB0][lane] = s.b0;
        lanes.fields[CascadeLanes::kB1][lane] = s.b1;
        lanes.fields[CascadeLanes::kB2][lane] = s.b2;
        lanes.fields[CascadeLanes::kA1][lane] = s.a1;
        lanes.fields[CascadeLanes::kA2][lane] = s.a2;
    }

    static void park(CascadeLanes& lanes) noexcept {
        for (int k = 0; k < lanes.count; ++k) {
            for (int c = 0; c < kChannels; ++c) {
                lanes.cascades[c][k].s1 = lanes.fields[CascadeLanes::kS1][laneOf(k, c)];
                lanes.cascades[c][k].s2 = lanes.fields[CascadeLanes::kS2][laneOf(k, c)];
            }
        }
    }
};

// Sample is the type of the host's buffers: each input sample is widened to
// double as it is taken and each output rounded to float as it is stored.
template <class Ops, int kChannels, int kVectors, int kSkew, class Sample = double,
          int kInnerSkew = kSkew, bool kReusedProducts = false>
class Wavefront {
public:
    static void run(CascadeLanes& lanes, int count, const Sample* const* in, Sample* const* out,
                    int frames) noexcept {
        if (frames <= 0) {
            lanes.settle();
            for (int c = 0; c < kChannels; ++c) flushCascade(lanes.cascades[c], count);
            return;
        }
        Layout::take(lanes, count);
        if (lanes.newCoefficients) {
            takeCoefficients(lanes, count);
            lanes.newCoefficients = false;
        }
        if constexpr (kReusable) {
            if (sameNumeratorEnds(lanes)) {
                Wavefront<Ops, kChannels, kVectors, kSkew, Sample, kInnerSkew, true>::runTaken(
                    lanes, in, out, frames);
                return;
            }
        }
        runTaken(lanes, in, out, frames);
    }

    // The lanes taken and their coefficients in place.
    static void runTaken(CascadeLanes& lanes, const Sample* const* in, Sample* const* out,
                         int frames) noexcept {
        const int count = lanes.count;
        alignas(64) double vectorsOut[kVectors * Ops::kWidth];
        Wavefront pipeline(lanes, count, in, out, frames, vectorsOut);
        pipeline.runSteps();
        pipeline.exchangeHeldStates(pipeline.lastStart % 2 == 0);
        pipeline.storeState(lanes);
    }

    static_assert(kSkew >= 1 && kSkew <= 3, "the step runs hand outputs on for a skew of 1 to 3");
    static_assert(kInnerSkew == kSkew || (kInnerSkew == 1 && kSkew == 2),
                  "an inner skew of its own is one step, within a skew of two");

private:
    using Vec = typename Ops::Vec;
    using Mask = typename Ops::Mask;
    using Head = __m128d;  // the lanes of one group, one per channel
    using Vectors = Vec[kVectors];
    using Layout = LaneLayout<Ops::kWidth, kChannels, kVectors>;
    static constexpr int kGroups = Layout::kGroups;
    // Few enough vectors to keep the state in registers: every loop over the
    // vectors is unrolled. More spill anyway, and plain loops keep the code small.
    static constexpr bool kInRegisters = kVectors <= Ops::kRegisterVectors;
    // In kernels of two vectors whose outputs have a step to spare, the first
    // subtraction of the next step, x - a1 w, is made right after w, from the
    // next step's input: the recurrence's path then comes before the outputs'
    // work of the same step, which a machine that runs the oldest work first
    // would otherwise run first (4 to 7 % faster from 512 frames on, both
    // buffer types). With one vector, or three and more, it was no faster, and
    // short blocks hand on within a step. Where the family has the registers
    // for deferred outputs, those with reused products are faster still (4 %
    // from 512 frames on, both buffer types), and take their place.
    static constexpr bool kEarlyDifferences =
        kVectors == 2 && kInnerSkew >= 2 && Ops::kRegisters < 32;

    // New coefficients from the sections. A kernel of one vector builds each
    // field in a register and stores it whole, so that the pipeline's load
    // takes it from the store queue: a load of lanes just stored one by one
    // waits for the stores to reach the cache. With more vectors, building
    // them costs more than that wait.
    static void takeCoefficients(CascadeLanes& lanes, int count) noexcept {
        if constexpr (kVectors == 1) {
            storeField(lanes, CascadeLanes::kB0, count, &FilterSection::b0);
            storeField(lanes, CascadeLanes::kB1, count, &FilterSection::b1);
            storeField(lanes, CascadeLanes::kB2, count, &FilterSection::b2);
            storeField(lanes, CascadeLanes::kA1, count, &FilterSection::a1);
            storeField(lanes, CascadeLanes::kA2, count, &FilterSection::a2);
        } else {
            Layout::gatherCoefficients(lanes, count);
        }
    }

    static void storeField(CascadeLanes& lanes, int field, int count,
                           double FilterSection::*member) noexcept {
        const auto value = [&](int lane) {
            const int section = Layout::sectionAt(lane);
            return section < count ? lanes.cascades[lane % kChannels][section].*member : 0.0;
        };
        Ops::store(lanes.fields[field],
                   vectorOf(value, std::make_integer_sequence<int, Ops::kWidth>()));
    }

    template <class Value, int... kLane>
    static Vec vectorOf(const Value& value, std::integer_sequence<int, kLane...>) noexcept {
        return Ops::setr(value(kLane)...);
    }

    // The step at which section k takes sample 0: k hand-overs, k / kVectors
    // of them from the last vector to the first.
    static constexpr int startOf(int k) noexcept {
        return kInnerSkew * (k - k / kVectors) + kSkew * (k / kVectors);
    }
    static constexpr bool kOddStarts = kSkew % 2 == 1 || (kInnerSkew % 2 == 1 && kVectors > 1);

    // Per lane, the step at which its section takes sample 0, and whether
    // that step is odd (1.0) or even (0.0).
    struct Starts {
        double lane[Layout::kLanes];
        double odd[Layout::kLanes];
    };
    static constexpr Starts startsOfLanes() noexcept {
        Starts starts{};
        for (int lane = 0; lane < Layout::kLanes; ++lane) {
            const int step = startOf(Layout::sectionAt(lane));
            starts.lane[lane] = static_cast<double>(step);
            starts.odd[lane] = static_cast<double>(step % 2);
        }
        return starts;
    }
    static constexpr Starts kStarts = startsOfLanes();

    WAVEFRONT_INLINE Wavefront(const CascadeLanes& lanes, int sectionCount,
                               const Sample* const* input, Sample* const* output, int frameCount,
                               double* vectorsOut) noexcept
        : in{input[0], input[kChannels - 1]},
          out{output[0], output[kChannels - 1]},
          count(sectionCount),
          frames(frameCount),
          lastStart(startOf(sectionCount - 1)),
          lastVector((sectionCount - 1) % kVectors),
          lastLane((sectionCount - 1) / kVectors * kChannels),
          allOut(vectorsOut),
          lastOut(vectorsOut + lastVector * Ops::kWidth) {
#pragma GCC unroll 32
        for (int j = 0; j < kVectors; ++j) {
            const int at = j * Ops::kWidth;
            b0[j] = Ops::load(lanes.fields[CascadeLanes::kB0] + at);
            b1[j] = Ops::load(lanes.fields[CascadeLanes::kB1] + at);
            b2[j] = Ops::load(lanes.fields[CascadeLanes::kB2] + at);
            a1[j] = Ops::load(lanes.fields[CascadeLanes::kA1] + at);
            a2[j] = Ops::load(lanes.fields[CascadeLanes::kA2] + at);
            w1[j] = Ops::load(lanes.fields[CascadeLanes::kS1] + at);
            w2[j] = Ops::load(lanes.fields[CascadeLanes::kS2] + at);
            start[j] = Ops::load(kStarts.lane + at);
#pragma GCC unroll 32
            for (int d = 0; d < kSkew; ++d) outputs[d][j] = Ops::set1(0.0);
            partial[j] = Ops::set1(0.0);
        }
        exchangeHeldStates(true);
        if constexpr (kReusedProducts) {
#pragma GCC unroll 32
            for (int j = 0; j < kVectors; ++j) olderProducts[j] = Ops::mul(b0[j], w2[j]);
        }
        if constexpr (kEarlyDifferences) {
            const Vec taken =
                Ops::template shiftIn<kChannels>(outputs[0][kVectors - 1], loadHead(0));
#pragma GCC unroll 32
            for (int j = 0; j < kVectors; ++j) {
                differences[j] =
                    Ops::sub(j == 0 ? taken : outputs[0][j - 1], Ops::mul(a1[j], w1[j]));
            }
        }
        if constexpr (kEarlyProducts) {
#pragma GCC unroll 32
            for (int j = 0; j < kVectors; ++j) a1s1[j] = Ops::mul(a1[j], w1[j]);
        }
    }

    // A lane outside its samples is held: a step leaves both its values where
    // they are (recurrence), and so, as the two arrays change roles, they
    // change meaning. A lane is held for its first start steps and, after its last
    // sample, for lastStart - start more. So the lanes whose start is odd
    // exchange them before the first step, and those held an odd number of
    // steps at the end exchange them after the last. (Where every start is
    // even, nothing moves.)
    WAVEFRONT_INLINE void exchangeHeldStates(bool oddStarts) noexcept {
        if constexpr (kOddStarts) {
            const Vec half = Ops::set1(0.5);
#pragma GCC unroll 32
            for (int j = 0; j < kVectors; ++j) {
                const Vec odd = Ops::load(kStarts.odd + j * Ops::kWidth);
                const Mask exchange = oddStarts ? Ops::greater(odd, half) : Ops::greater(half, odd);
                const Vec s1 = w1[j];
                w1[j] = Ops::select(exchange, w2[j], s1);
                w2[j] = Ops::select(exchange, s1, w2[j]);
            }
        }
    }

    // The state back into the lanes, with the end-of-call flush: tiny values
    // to zero, and a channel with any state that is NaN or beyond
    // kLargestState cleared altogether (which no audio does, so that is done
    // lane by lane).
    WAVEFRONT_INLINE void storeState(CascadeLanes& lanes) noexcept {
        bool usable[kChannels];
        for (bool& u : usable) u = true;
#pragma GCC unroll 32
        for (int j = 0; j < kVectors; ++j) {
            int inUse = 0;  // the lanes of sections 0 .. count - 1
            for (int g = 0; g < kGroups && g * kVectors + j < count; ++g) {
                inUse |= ((1 << kChannels) - 1) << (g * kChannels);
            }
            const int bad = (Ops::beyondLimit(w1[j]) | Ops::beyondLimit(w2[j])) & inUse;
            for (int c = 0; c < kChannels; ++c) {
                if ((bad & kChannelLanes[c]) != 0) usable[c] = false;
            }
            Ops::store(lanes.fields[CascadeLanes::kS1] + j * Ops::kWidth, Ops::zeroTiny(w1[j]));
            Ops::store(lanes.fields[CascadeLanes::kS2] + j * Ops::kWidth, Ops::zeroTiny(w2[j]));
        }
        for (int c = 0; c < kChannels; ++c) {
            if (usable[c]) continue;
            for (int k = 0; k < count; ++k) {
                lanes.fields[CascadeLanes::kS1][Layout::laneOf(k, c)] = 0.0;
                lanes.fields[CascadeLanes::kS2][Layout::laneOf(k, c)] = 0.0;
            }
        }
    }

    // Within a vector, the lane bits of each channel.
    static constexpr int kChannelLanes[2] = {kChannels == 1 ? 0xFF : 0x55, 0xAA};

    // Section k takes sample 0 at step start(k) and its last sample at step
    // start(k) + frames - 1; outputs come from step lastStart on. In between,
    // the steady steps read inputs, write outputs and need no masks. Before
    // them, in the fill, only sections yet to start are held, and after them,
    // in the drain, only those past their last sample; a block shorter than
    // the fill has steps with both, and checks at each step what to do.
    //
    // With deferred outputs a step finishes the outputs of the step before, so
    // the first output comes a step after lastStart, and the last after the
    // steps.
    WAVEFRONT_INLINE void runSteps() noexcept {
        const int firstOut = lastStart + kOutputDelay;
        const int steadyEnd = firstOut + (frames - 1 - firstOut) / kUnroll * kUnroll;
        if (steadyEnd > firstOut) {
            steps<kFill>(0, firstOut);
            steps<kSteady>(chunks(firstOut, steadyEnd), steadyEnd);
            steps<kDrain>(steadyEnd, frames + lastStart);
        } else {
            steps<kMasked>(0, frames + lastStart);
        }
        if constexpr (kDeferredOutputs) {
            Vectors last;  // after the steps, w1 holds the last step's w
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) finishPrevious(j, w1, last);
            storeLast(last);
            storeOutput(frames - 1);
        }
    }

    // What a step checks: which lanes are within their samples, whether it
    // has an input and an output (kMasked); only which lanes have started,
    // with an input and no output (kFill); only which have not yet finished,
    // with an output (kDrain). Or nothing, all lanes being live (kSteady),
    // with the outputs into the pairs of a chunk (kChunked).
    enum Mode { kMasked, kFill, kDrain, kSteady, kChunked };

    // What a step's checks need: t and t - frames in every lane, or in the
    // fill and the drain, with bit masks, the lanes started by step t (fill)
    // or t - frames (drain).
    struct Checks {
        Vec now;
        Vec lastSample;
        const unsigned char* started;
    };

    // Float buffers: rounding each output on its own costs a conversion and
    // an extraction, in the pipes the recurrence needs. Where the family can,
    // the steady steps go in chunks of kChunk steps whose outputs are kept as
    // pairs of doubles (one a step, left then right) and rounded all at once,
    // with full-width conversions, while the next chunk runs. An output is
    // never written before the sample at its place is read, so a buffer may
    // still be input and output of either channel. (Widening the samples in
    // chunks as well gained nothing.)
    static constexpr bool kChunks = std::is_same_v<Sample, float> && Ops::kRoundsFloatPairs;

    // Runs the chunks that fit from step t on, and answers the step after them.
    WAVEFRONT_INLINE int chunks(int t, int end) noexcept {
        if constexpr (kChunks) {
            static_assert(kChunk % kUnroll == 0, "a chunk is whole runs of steps");
            // Kept apart from the pipeline, whose arrays must stay in registers;
            // two, so that no load waits for the stores just made to its pairs.
            alignas(64) double ys[2][2 * kChunk];
            int at = 0;
            const int first = t;
            for (; t + kChunk <= end; t += kChunk, at ^= 1) {
                chunkRuns(t, ys[at], std::make_integer_sequence<int, kChunk / kUnroll>());
                if (t > first) round(t - kChunk, ys[at ^ 1]);
            }
            if (t > first) round(t - kChunk, ys[at ^ 1]);
        }
        return t;
    }

    // The outputs of the chunk that began at step t into the host's buffers.
    WAVEFRONT_INLINE void round(int t, const double* ys) const noexcept {
        const int n = t - kOutputDelay - lastStart;
        for (int i = 0; i < kChunk; i += 8) {
            Ops::roundPairs(ys + 2 * i, out[0] + n + i, out[1] + n + i);
        }
    }

    template <int... kRun>
    WAVEFRONT_INLINE void chunkRuns(int t, double* ys,
                                    std::integer_sequence<int, kRun...>) noexcept {
        (stepRun<kChunked>(t + kRun * kUnroll, std::make_integer_sequence<int, kUnroll>(),
                           ys + 2 * kRun * kUnroll),
         ...);
    }

    // A step leaves the new s1 where s2 was, the new s2 (the old s1) where s1
    // was, and its outputs where the ones it took were. Steps go in runs of
    // kUnroll, over which the roles of the register arrays come round again,
    // so nothing is copied from one register to another. (Steady stretches
    // are whole runs; elsewhere a single step is followed by the copies.)
    static constexpr int kUnroll = std::lcm(2, kSkew);
    // Steps in a chunk (float buffers): whole runs, and whole roundings of
    // eight outputs.
    static constexpr int kChunk = std::lcm(kUnroll, 8);

    template <Mode kMode>
    WAVEFRONT_INLINE void steps(int from, int to) noexcept {
        int t = from;
        for (; t + kUnroll - 1 < to; t += kUnroll) {
            stepRun<kMode>(t, std::make_integer_sequence<int, kUnroll>());
        }
        if constexpr (!kAllLive<kMode>) {
            // Fewer than kUnroll steps are left; after a pair, at most one.
            if constexpr (kUnroll == 2) {
                if (t < to) stepAndRotate<kMode>(t);
            } else {
                for (; t < to; ++t) stepAndRotate<kMode>(t);
            }
        }
    }

    template <Mode kMode>
    static constexpr bool kAllLive = kMode == kSteady || kMode == kChunked;

    // A step outside a run, then the copies that give the register arrays
    // their roles back.
    template <Mode kMode>
    WAVEFRONT_INLINE void stepAndRotate(int t) noexcept {
        step<kMode>(t, w1, w2, outputs[0], outputs[1 % kSkew], outputs[kSkew - 1]);
#pragma GCC unroll 32
        for (int j = 0; j < kVectors; ++j) {
            const Vec older = w2[j];
            w2[j] = w1[j];
            w1[j] = older;
            const Vec newest = outputs[0][j];
            for (int d = 0; d + 1 < kSkew; ++d) outputs[d][j] = outputs[d + 1][j];
            outputs[kSkew - 1][j] = newest;
        }
    }

    // A chunked run leaves its outputs in ys, a pair a step.
    template <Mode kMode, int... kStep>
    WAVEFRONT_INLINE void stepRun(int t, std::integer_sequence<int, kStep...>,
                                  double* ys = nullptr) noexcept {
        (step<kMode>(t + kStep, kStep % 2 == 0 ? w1 : w2, kStep % 2 == 0 ? w2 : w1,
                     outputs[kStep % kSkew], outputs[(kStep + 1) % kSkew],
                     outputs[(kStep + kSkew - 1) % kSkew], ys, kStep),
         ...);
    }

    // made holds what every section made kSkew steps ago, and then what it
    // makes now; upcoming what the next step takes, made kSkew - 1 steps ago
    // (with a skew of two, in the step before); previous what the sections
    // made in the step before. Vectors after the first take theirs from made,
    // or with an inner skew of one from upcoming; with early differences, the
    // step takes the next step's inputs, from upcoming. With deferred outputs,
    // the step finishes previous and leaves made as it was.
    template <Mode kMode>
    WAVEFRONT_INLINE void step(int t, Vectors& s1Now, Vectors& s2Now, Vectors& made,
                               const Vectors& upcoming, Vectors& previous, double* ys = nullptr,
                               int slot = 0) noexcept {
        const Vectors& shifted = kEarlyDifferences ? upcoming : made;
        const Vectors& handed = kEarlyDifferences || kInnerSkew != kSkew ? upcoming : made;
        const int sample = kEarlyDifferences ? t + 1 : t;
        const bool hasInput = kMode == kMasked || kMode == kDrain ? sample < frames : true;
        const Head head = hasInput ? loadHead(sample) : _mm_setzero_pd();
        Vec taken = Ops::template shiftIn<kChannels>(shifted[kVectors - 1], head);
        const Checks checks = checksAt<kMode>(t);
        if constexpr (kDeferredOutputs) {
            // The recurrences, then the outputs of the step before (no vector
            // takes them before the next step), then what this step's outputs
            // need of the state it replaces.
            Vec w[kVectors];
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) {
                w[j] = recurrence<kMode>(j, j == 0 ? taken : handed[j - 1], s1Now, s2Now, checks);
            }
            Vec newest[kVectors];
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) newest[j] = finishPrevious(j, s1Now, previous);
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) begin(j, w[j], s1Now, s2Now);
            if constexpr (kReusedProducts) {
#pragma GCC unroll 16
                for (int j = 0; j < kVectors; ++j) olderProducts[j] = newest[j];
            }
        } else if constexpr (kInRegisters && kVectors >= kRecurrencesFirstFrom) {
            Vec w[kVectors];
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) {
                w[j] = recurrence<kMode>(j, j == 0 ? taken : handed[j - 1], s1Now, s2Now, checks);
            }
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) {
                finish(j, w[j], s1Now, s2Now, made);
            }
        } else if constexpr (kInRegisters) {
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) {
                taken = advance<kMode>(j, taken, s1Now, s2Now, made, handed, checks);
            }
        } else {
            for (int j = 0; j < kVectors; ++j) {
                taken = advance<kMode>(j, taken, s1Now, s2Now, made, handed, checks);
            }
        }
        const int done = t - kOutputDelay;  // the step whose outputs are finished
        if (kMode == kMasked ? done >= lastStart : kMode != kFill) {
            storeLast(kDeferredOutputs ? previous : made);
            if constexpr (kMode == kChunked) {
                // As one vector: the rounding loads the pairs as vectors, and
                // a load cannot take its bytes from several smaller stores.
                _mm_store_pd(ys + 2 * slot, _mm_loadu_pd(lastOut + lastLane));
            } else {
                storeOutput(done - lastStart);
            }
        }
    }

    // The last section's vector to lastOut. Arrays kept in registers must not
    // be indexed at run time (they would have to live in memory): there the
    // AVX-512 family stores every vector, which costs less than picking one
    // with a comparison and a branch a vector at every step (0.5 to 2.5 %
    // faster); the others try each index in turn.
    WAVEFRONT_INLINE void storeLast(const Vectors& vectors) const noexcept {
        if constexpr (kInRegisters && Ops::kRegisters >= 32) {
#pragma GCC unroll 16
            for (int j = 0; j < kVectors; ++j) Ops::store(allOut + j * Ops::kWidth, vectors[j]);
        } else if constexpr (kInRegisters) {
            Vec found = vectors[0];
#pragma GCC unroll 16
            for (int j = 1; j < kVectors; ++j) {
                if (j == lastVector) found = vectors[j];
            }
            Ops::store(lastOut, found);
        } else {
            Ops::store(lastOut, vectors[lastVector]);
        }
    }

    // The outputs leave the last vector through memory: a store of the whole
    // vector, and loads of the last section's lanes that take it from the
    // store queue. Picking them out in registers costs shuffles in the pipes
    // the recurrences need; copied as integers, doubles cost those pipes nothing.
    WAVEFRONT_INLINE void copyBits(double* to, int lane) const noexcept {
        std::uint64_t bits;
        std::memcpy(&bits, lastOut + lane, sizeof bits);
        std::memcpy(to, &bits, sizeof bits);
    }

    WAVEFRONT_INLINE Head loadHead(int t) const noexcept {
        if constexpr (std::is_same_v<Sample, float>) {
            __m128 samples = _mm_load_ss(in[0] + t);
            if constexpr (kChannels == 2)
                samples = _mm_unpacklo_ps(samples, _mm_load_ss(in[1] + t));
            return _mm_cvtps_pd(samples);
        } else {
            const Head head = _mm_load_sd(in[0] + t);
            if constexpr (kChannels == 2) return _mm_loadh_pd(head, in[1] + t);
            return head;
        }
    }

    WAVEFRONT_INLINE void storeOutput(int n) const noexcept {
        if constexpr (std::is_same_v<Sample, float>) {
            const Head y =
                kChannels == 2 ? _mm_loadu_pd(lastOut + lastLane) : _mm_load_sd(lastOut + lastLane);
            const __m128 samples = _mm_cvtpd_ps(y);
            _mm_store_ss(out[0] + n, samples);
            if constexpr (kChannels == 2) {
                _mm_store_ss(out[1] + n, _mm_shuffle_ps(samples, samples, _MM_SHUFFLE(1, 1, 1, 1)));
            }
        } else {
            for (int c = 0; c < kChannels; ++c) copyBits(out[c] + n, lastLane + c);
        }
    }

    // Vector j of a step: takes x, its input, and answers vector j + 1's (what
    // vector j made kInnerSkew steps ago, or with early differences what the
    // next step takes), before it makes its own.
    template <Mode kMode>
    WAVEFRONT_INLINE Vec advance(int j, Vec x, Vectors& s1Now, Vectors& s2Now, Vectors& made,
                                 const Vectors& handed, const Checks& checks) noexcept {
        const Vec next = handed[j];
        finish(j, recurrence<kMode>(j, x, s1Now, s2Now, checks), s1Now, s2Now, made);
        return next;
    }

    // With this many vectors a step is bound by the pipes rather than by one
    // recurrence, and the recurrences of all vectors go first: the outputs,
    // which have steps to spare, then wait for the pipes instead of them.
    // (With two vectors that order is slower, unless the differences come
    // early: then floats are 2 % faster.)
    static constexpr int kRecurrencesFirstFrom = kEarlyDifferences ? 2 : 3;

    // w = (x - a1 s1) - a2 s2; with early differences, x - a1 s1 was made in
    // the step before, and x is the next step's input. Outside the steady
    // steps, lanes outside their samples are held and answer their s2 instead,
    // so that their values stay where they are (see exchangeHeldStates): those
    // whose section has not taken sample 0 yet (start > t) and those that took
    // their last (start <= t - frames). Where the family can, that choice is
    // part of the subtraction, which keeps it off the recurrence's path.
    template <Mode kMode>
    WAVEFRONT_INLINE Vec recurrence(int j, Vec x, const Vectors& s1Now, const Vectors& s2Now,
                                    const Checks& checks) noexcept {
        const Vec q = Ops::mul(a2[j], s2Now[j]);
        Vec t;
        if constexpr (kEarlyDifferences) {
            t = differences[j];
        } else {
            t = Ops::sub(x, kEarlyProducts ? a1s1[j] : Ops::mul(a1[j], s1Now[j]));
        }
        Vec w;
        if constexpr (kAllLive<kMode>) {
            w = Ops::sub(t, q);
        } else {
            w = Ops::subWhere(liveLanes<kMode>(j, checks), t, q, s2Now[j]);
        }
        if constexpr (kEarlyProducts) a1s1[j] = Ops::mul(a1[j], w);
        if constexpr (kEarlyDifferences) differences[j] = Ops::sub(x, Ops::mul(a1[j], w));
        return w;
    }

    // Lanes within their samples: start <= t and start > t - frames. In the
    // fill no lane has taken its last sample yet, and in the drain every lane
    // has taken its first, so there one condition does: one comparison, or
    // where the family's masks are bits, the lanes started by a step read from
    // a table (no work in the pipes the recurrence needs).
    template <Mode kMode>
    WAVEFRONT_INLINE Mask liveLanes(int j, const Checks& checks) const noexcept {
        if constexpr (kMode == kFill && Ops::kBitMasks) {
            return Ops::maskOf(checks.started[j]);
        } else if constexpr (kMode == kDrain && Ops::kBitMasks) {
            return Ops::maskOf(~checks.started[j]);
        } else if constexpr (kMode == kFill) {
            return Ops::atMost(start[j], checks.now);
        } else if constexpr (kMode == kDrain) {
            return Ops::greater(start[j], checks.lastSample);
        } else {
            return Ops::live(start[j], checks.now, checks.lastSample);
        }
    }

    template <Mode kMode>
    WAVEFRONT_INLINE Checks checksAt(int t) const noexcept {
        Checks checks{};
        if constexpr (kMode == kFill && Ops::kBitMasks) {
            checks.started = kStarted.bits[t + 1];
        } else if constexpr (kMode == kDrain && Ops::kBitMasks) {
            checks.started = kStarted.bits[t - frames < 0 ? 0 : t - frames + 1];
        } else if constexpr (!kAllLive<kMode>) {
            checks.now = Ops::set1(static_cast<double>(t));
            checks.lastSample = Ops::set1(static_cast<double>(t - frames));
        }
        return checks;
    }

    // Per step u from -1 to the last start of the layout (row u + 1), per
    // vector, the bits of the lanes whose section has taken sample 0 by then.
    static constexpr int kLastLayoutStart = startOf(Layout::kCapacity - 1);
    struct StartedLanes {
        unsigned char bits[kLastLayoutStart + 2][kVectors];
    };
    static constexpr StartedLanes startedLanes() noexcept {
        StartedLanes started{};
        for (int u = -1; u <= kLastLayoutStart; ++u) {
            for (int lane = 0; lane < Layout::kLanes; ++lane) {
                if (startOf(Layout::sectionAt(lane)) <= u) {
                    started.bits[u + 1][lane / Ops::kWidth] |=
                        static_cast<unsigned char>(1 << (lane % Ops::kWidth));
                }
            }
        }
        return started;
    }
    static constexpr StartedLanes kStarted = startedLanes();

    // In kernels of one vector with a skew of two, the recurrence's next
    // product, a1 w, is made right after w, ahead of the work that can wait,
    // so that a machine that runs the oldest work first runs it first (floats
    // 3 to 6 % faster). With more vectors the registers it takes cost more,
    // and with a skew of three it gained nothing. Where the family has the
    // registers for deferred outputs, those with reused products are faster
    // (1 to 2 % at 32 and 64 frames, both buffer types).
    static constexpr bool kEarlyProducts = kVectors == 1 && kSkew != 3 && Ops::kRegisters < 32;

    // Where a step makes w and then b0 w for its output, and the recurrence's
    // next product a1 w only in the next step, the two multiplies become ready
    // together and the older, b0 w, goes first: the recurrence then waits a
    // cycle in about every other step. So kernels that do not make the next
    // product or difference early defer their outputs: a step makes b2 s2 + b1 s1
    // (begin), and the next adds b0 w after its own recurrences (finishPrevious).
    // The operations and their order are the same. This needs the outputs a
    // step after they are made, which a skew of one does not leave, and a
    // register a vector across the step, which only 32 registers have to spare.
    // Where a vector hands on within a step (an inner skew of one), the
    // deferred b0 w is on the way to the next vector, and short blocks were 3
    // to 7 % slower with it.
    static constexpr bool kDeferredOutputs = kSkew >= 2 && kInnerSkew >= 2 && !kEarlyDifferences &&
                                             !kEarlyProducts && Ops::kRegisters >= 32;
    static constexpr int kOutputDelay = kDeferredOutputs ? 1 : 0;

    // A high-pass section's numerator is g (1 - z^-1)^2: b2 has the bits of
    // b0. Then b2 s2 is the very product b0 w that the output of two steps
    // before made, with the same operands, and a step reuses it: a multiply
    // less in every lane, in the pipes that bind the long cascades. Other
    // coefficients (the first-order section of an odd order, a cascade set
    // by hand) take the kernel that multiplies.
    // (Kernels of more than four vectors, beyond the plug-in's slopes, keep
    // their multiplies: each variant is compiled in every build.)
    static constexpr bool kReusable = kDeferredOutputs && !kReusedProducts && kVectors <= 4;

    static bool sameNumeratorEnds(const CascadeLanes& lanes) noexcept {
        bool same = true;
#pragma GCC unroll 16
        for (int j = 0; j < kVectors; ++j) {
            const int at = j * Ops::kWidth;
            same &= Ops::sameBits(Ops::load(lanes.fields[CascadeLanes::kB0] + at),
                                  Ops::load(lanes.fields[CascadeLanes::kB2] + at));
        }
        return same;
    }

    // With reused products, olderProducts holds b0 w of the step before
    // last: b0 s2.
    WAVEFRONT_INLINE void begin(int j, Vec w, const Vectors& s1Now, Vectors& s2Now) noexcept {
        const Vec older = kReusedProducts ? olderProducts[j] : Ops::mul(b2[j], s2Now[j]);
        partial[j] = Ops::add(older, Ops::mul(b1[j], s1Now[j]));
        s2Now[j] = w;
    }

    // s1 is now the w of the step before; answers b0 times it.
    WAVEFRONT_INLINE Vec finishPrevious(int j, const Vectors& s1Now, Vectors& previous) noexcept {
        const Vec product = Ops::mul(b0[j], s1Now[j]);
        previous[j] = Ops::add(partial[j], product);
        return product;
    }

    // y = (b2 s2 + b1 s1) + b0 w into made, and the new state: the new s1 (w)
    // goes where s2 was, the new s2 (the old s1) stays where s1 was.
    WAVEFRONT_INLINE void finish(int j, Vec w, const Vectors& s1Now, Vectors& s2Now,
                                 Vectors& made) noexcept {
        const Vec s1 = s1Now[j];
        const Vec s2 = s2Now[j];
        made[j] = Ops::add(Ops::add(Ops::mul(b2[j], s2), Ops::mul(b1[j], s1)), Ops::mul(b0[j], w));
        s2Now[j] = w;
    }

    // The buffers' addresses are copied: kept behind the host's pointers, they
    // would be loaded again after every store to a buffer, which could change them.
    // (A mono kernel holds its buffer twice.)
    const Sample* const in[2];
    Sample* const out[2];
    const int count;
    const int frames;
    const int lastStart;            // the step at which the last section takes sample 0
    const int lastVector;           // the vector of the last section
    const int lastLane;             // the lane of its first channel within that vector
    double* const allOut;           // where the vectors are stored, kVectors * kWidth doubles
    double* const lastOut;          // where the last section's vector is among them

    Vec b0[kVectors], b1[kVectors], b2[kVectors], a1[kVectors], a2[kVectors];
    Vec w1[kVectors], w2[kVectors];  // the state: w[n-1] and w[n-2] of every lane
    Vec a1s1[kVectors];              // a1 w[n-1] (kEarlyProducts)
    Vec differences[kVectors];       // x - a1 w[n-1] of the next step (kEarlyDifferences)
    Vec partial[kVectors];           // b2 w[n-2] + b1 w[n-1] of the step before (kDeferredOutputs)
    Vec olderProducts[kVectors];     // b0 w[n-2] (kReusedProducts)
    Vec outputs[kSkew][kVectors];    // the outputs of the last kSkew steps, oldest first
    Vec start[kVectors];             // per lane, the step at which its section takes sample 0
};

// A call spends start(count - 1) steps filling and draining the pipeline, and
// outside the steady steps every lane is masked. On blocks shorter than
// kShortEnd, that can cost more than smaller skews lose in each step, so some
// kernels run with kShortSkew and kShortInnerSkew there and with kSkew from
// that length on. (Before outputs were deferred, measured from 96 to 256
// frames: the short skews were 3 to 11 % faster up to 128 frames, up to 5 % at
// 192, and even at 256. See WavefrontFamily::shortEnd for the lengths now.)
constexpr int kShortBlockFrames = 256;

template <class Ops, int kChannels, int kVectors, int kShortSkew, int kShortInnerSkew, int kSkew,
          class Sample, int kShortEnd = kShortBlockFrames>
void runByLength(CascadeLanes& lanes, int count, const Sample* const* in, Sample* const* out,
                 int frames) noexcept {
    if constexpr (kShortSkew != kSkew || kShortInnerSkew != kSkew) {
        if (frames < kShortEnd) {
            Wavefront<Ops, kChannels, kVectors, kShortSkew, Sample, kShortInnerSkew>::run(
                lanes, count, in, out, frames);
            return;
        }
    }
    Wavefront<Ops, kChannels, kVectors, kSkew, Sample>::run(lanes, count, in, out, frames);
}

template <class Ops, int kVectors, int kShortSkew, int kShortInnerSkew, int kSkew>
void runMono(CascadeLanes& lanes, int count, const double* in, double* out, int frames) noexcept {
    runByLength<Ops, 1, kVectors, kShortSkew, kShortInnerSkew, kSkew, double>(lanes, count, &in,
                                                                              &out, frames);
}

// The kernels of one instruction set. Vector counts come in steps (1 to 4, then
// 6, 8, 12 and 16), each a kernel with its state in registers where they
// suffice; a count between two steps runs with spare lanes. Small vector counts
// are bound by the latency of one section's recurrence and take a skew of two
// steps; from Ops::kSkewOneFrom vectors on the work itself is the bound.
//
// In a kernel of one vector every hand-over crosses lanes: the output (a
// multiply and an add after w) and the shift take about as long as two steps
// of the recurrence, so any delay in scheduling them stalls it. On 64-bit
// buffers a skew of three leaves them a step to spare, and with two vectors
// it does the same for the round of hand-overs through both (2 to 4 % faster
// from 512 frames on, unless outputs are deferred); on short blocks, the
// longer fill of more than two sections costs more than that wins. (On float
// buffers a skew of three gains nothing, with the conversions made a step at
// a time or in chunks, except for one vector with deferred outputs: see
// entry.)
//
// With a skew of one everywhere, the outputs going round the vectors (made,
// handed on to the next vector, the shift into the first) take longer than the
// steps that carry them: a multiply and an addition for the output, two
// subtractions for the next w, in every vector, and the shift once. With two
// vectors or more, short blocks hand on within the vectors in one step and
// take two steps only from the last vector to the first: the fill is about
// half as long as with a skew of two, and the round of kVectors + 1 steps
// still covers those latencies (at 32 and 64 frames, 3 to 14 % faster than a
// skew of two, and with four vectors up to 5 % faster than a skew of one; from
// 512 frames on it was no faster, and with three vectors or more slower).
template <class Ops>
class WavefrontFamily {
public:
    static MonoCascadeKernel monoFor(int count) noexcept {
        return kernelFor<1, double, MonoCascadeKernel>(count, runScalarMono);
    }
    static StereoCascadeKernel stereoFor(int count) noexcept {
        return kernelFor<2, double, StereoCascadeKernel>(count, runScalarStereo);
    }
    static StereoFloatCascadeKernel stereoFloatFor(int count) noexcept {
        return kernelFor<2, float, StereoFloatCascadeKernel>(count, runScalarStereoFloat);
    }

private:
    template <int kChannels, int kVectors, class Sample>
    static auto entry() noexcept {
        constexpr int kGroups = Ops::kWidth / kChannels;
        // On float buffers, one vector takes a skew of three only with its outputs
        // deferred (4 to 5 % faster from 512 frames on); with the next product
        // early instead, a skew of two was as fast. Two stereo vectors with
        // deferred outputs and reused products take a skew of two on 64-bit
        // buffers as well: as fast from 512 frames on, and 4 to 6 % faster from
        // 64 to 128 frames, where the long skews now start.
        constexpr bool kDoubles = std::is_same_v<Sample, double>;
        constexpr bool kDeferrable = Ops::kRegisters >= 32;
        constexpr bool kSkewThree =
            kGroups > 1 &&
            (kVectors == 1 ? kDoubles || kDeferrable
                           : kVectors == 2 && kDoubles && !(kDeferrable && kChannels == 2));
        constexpr int kSkew = kVectors >= Ops::kSkewOneFrom ? 1 : kSkewThree ? 3 : 2;
        constexpr bool kLongFill = kSkewThree && kGroups * kVectors > 2;
        constexpr int kShortSkew = kLongFill ? 2 : kSkew;
        constexpr int kShortInnerSkew = kShortSkew == 2 && kVectors > 1 ? 1 : kShortSkew;
        if constexpr (kChannels == 1) {
            return &runMono<Ops, kVectors, kShortSkew, kShortInnerSkew, kSkew>;
        } else {
            return &runByLength<Ops, 2, kVectors, kShortSkew, kShortInnerSkew, kSkew, Sample,
                                shortEnd<kVectors>()>;
        }
    }

    // Where the long skews become faster for stereo kernels of eight lanes a
    // vector (AVX-512), on both buffer types, measured in paired runs from 32
    // to 512 frames since outputs are deferred and products reused, which
    // made the long kernels faster: one vector from 96 frames, two and three
    // from 64 (three 2 to 3 % faster at 64 and 96 frames than from 96 and
    // 128), four from 192 (3 to 5 % faster at 192 frames). The other families
    // from kShortBlockFrames.
    template <int kVectors>
    static constexpr int shortEnd() noexcept {
        if (Ops::kWidth != 8) return kShortBlockFrames;
        switch (kVectors) {
            case 1:
                return 96;
            case 2:
            case 3:
                return 64;
            case 4:
                return 192;
            default:
                return kShortBlockFrames;
        }
    }

    template <int kChannels, class Sample, typename Kernel>
    static Kernel kernelFor(int count, Kernel reference) noexcept {
        constexpr int kGroups = Ops::kWidth / kChannels;
        constexpr int kMostVectors = (kMaxCascadeSections + kGroups - 1) / kGroups < 16
                                         ? (kMaxCascadeSections + kGroups - 1) / kGroups
                                         : 16;
        if (count < 1 || count > kMostVectors * kGroups) return reference;
        const int needed = (count + kGroups - 1) / kGroups;
        if (needed <= 1) return entry<kChannels, 1, Sample>();
        if (needed <= 2) return entry<kChannels, 2, Sample>();
        if (needed <= 3) return entry<kChannels, 3, Sample>();
        if (needed <= 4) return entry<kChannels, 4, Sample>();
        if constexpr (kMostVectors > 4) {
            if (needed <= 6) return entry<kChannels, 6, Sample>();
            if (needed <= 8) return entry<kChannels, 8, Sample>();
        }
        if constexpr (kMostVectors > 8) {
            if (needed <= 12) return entry<kChannels, 12, Sample>();
            if (needed <= 16) return entry<kChannels, 16, Sample>();
        }
        return reference;
    }
};

}  // namespace

#undef WAVEFRONT_INLINE
