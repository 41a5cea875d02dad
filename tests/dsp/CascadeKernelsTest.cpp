// Every kernel family this processor runs against the scalar reference (the
// cascade, then the end-of-call flush), bit for bit: outputs, the state left
// behind, short blocks (shorter than the pipeline's fill), uneven splits of one
// signal, lanes kept across changes between calls, in-place use, values that
// are not ordinary numbers, and nothing written outside the block; then
// through the engine, against the literal loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dsp/ScalarCascade.h"
#include "dsp/CascadeKernels.h"
#include "dsp/CutFilterEngine.h"
#include "dsp/SectionDesigner.h"
#include "tests/dsp/TestSignal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

constexpr int kSlopeOrders[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
constexpr int kLengths[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,   9,    10,   11,
                            12, 13, 14, 15, 16, 17, 31, 64, 511, 1024, 1025, 4096};
constexpr CascadeIsa kVectorIsas[] = {CascadeIsa::kSse2, CascadeIsa::kAvx2, CascadeIsa::kAvx512};
constexpr int kGuard = 8;
constexpr double kSentinel = -12345.0;

std::uint64_t bitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The same bits, except that any NaN matches any NaN: which payload wins when
// two NaNs meet in an addition is up to the compiler's operand order.
bool sameSample(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : bitsOf(a) == bitsOf(b);
}

::testing::AssertionResult sameSamples(const double* expected, const double* actual, int n) {
    for (int i = 0; i < n; ++i) {
        if (!sameSample(expected[i], actual[i])) {
            return ::testing::AssertionFailure()
                   << "sample " << i << ": expected " << expected[i] << ", got " << actual[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// All kMaxCascadeSections sections, the ones behind the count included (a
// kernel must not touch them).
::testing::AssertionResult sameCascade(const FilterSection* expected, const FilterSection* actual) {
    for (int k = 0; k < kMaxCascadeSections; ++k) {
        const double e[] = {expected[k].b0, expected[k].b1, expected[k].b2, expected[k].a1,
                            expected[k].a2, expected[k].s1, expected[k].s2};
        const double a[] = {actual[k].b0, actual[k].b1, actual[k].b2, actual[k].a1,
                            actual[k].a2, actual[k].s1, actual[k].s2};
        for (int field = 0; field < 7; ++field) {
            if (!sameSample(e[field], a[field])) {
                return ::testing::AssertionFailure()
                       << "section " << k << " field " << field << ": expected " << e[field]
                       << ", got " << a[field];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::string isaName(CascadeIsa isa) { return cascadeIsaName(isa); }

// One core call's cascade work on one channel, as the reference does it.
void runReference(FilterSection* sections, int count, const double* in, double* out, int frames) {
    runCascade(sections, count, in, out, frames);
    flushCascade(sections, count);
}

// A channel buffer with guard zones on both sides that no kernel may write.
class GuardedChannel {
public:
    explicit GuardedChannel(int frames) : storage(frames + 2 * kGuard, kSentinel) {}
    double* data() { return storage.data() + kGuard; }
    bool guardsIntact() const {
        for (int i = 0; i < kGuard; ++i) {
            if (bitsOf(storage[i]) != bitsOf(kSentinel)) return false;
            if (bitsOf(storage[storage.size() - 1 - i]) != bitsOf(kSentinel)) return false;
        }
        return true;
    }

private:
    std::vector<double> storage;
};

// Two cascades of one order with different designs and a running state, in
// the reference's copy and the candidate's. Odd orders end in a first-order
// section, with zero b2 and a2.
struct CascadePair {
    explicit CascadePair(int order) {
        SectionDesigner designer;
        const int count = (order + 1) / 2;
        designer.design(1000.0, order, reference[0]);
        designer.design(3100.0, order, reference[1]);
        // Sections behind the count keep a recognisable state.
        for (int c = 0; c < 2; ++c) {
            for (int k = count; k < kMaxCascadeSections; ++k) reference[c][k].s1 = 7.0;
        }
        // A state that is not zero: a little signal already went through.
        const std::vector<double> warm = noise(37, 99);
        std::vector<double> out(warm.size());
        for (int c = 0; c < 2; ++c) {
            runCascade(reference[c], count, warm.data(), out.data(), static_cast<int>(warm.size()));
        }
        std::memcpy(candidate, reference, sizeof reference);
    }
    FilterSection reference[2][kMaxCascadeSections];
    FilterSection candidate[2][kMaxCascadeSections];
    CascadeLanes lanes{candidate[0], candidate[1]};
};

class CascadeKernels : public ::testing::TestWithParam<CascadeIsa> {
protected:
    void SetUp() override {
        if (!cascadeIsaSupported(GetParam())) {
            GTEST_SKIP() << isaName(GetParam()) << " kernels: not supported by this processor";
        }
        kernels = &cascadeKernels(GetParam());
    }

    // Runs one block of two channels through reference and candidate, into
    // separate guarded outputs, and compares outputs, states and guards.
    // The state is compared once the lanes are settled; without settle, the
    // lanes stay as the kernel left them for the next block.
    ::testing::AssertionResult stereoBlockMatches(CascadePair& cascades, int count,
                                                  const double* in0, const double* in1, int frames,
                                                  bool settle = true) {
        GuardedChannel expected0(frames), expected1(frames), actual0(frames), actual1(frames);
        runReference(cascades.reference[0], count, in0, expected0.data(), frames);
        runReference(cascades.reference[1], count, in1, expected1.data(), frames);
        const double* ins[2] = {in0, in1};
        double* outs[2] = {actual0.data(), actual1.data()};
        kernels->stereoFor(count)(cascades.lanes, count, ins, outs, frames);
        if (!actual0.guardsIntact() || !actual1.guardsIntact()) {
            return ::testing::AssertionFailure() << "wrote outside the block";
        }
        if (settle) cascades.lanes.settle();
        for (int c = 0; c < 2; ++c) {
            ::testing::AssertionResult same =
                sameSamples(c == 0 ? expected0.data() : expected1.data(), outs[c], frames);
            if (!same) return same << " (channel " << c << ")";
            if (!settle) continue;
            same = sameCascade(cascades.reference[c], cascades.candidate[c]);
            if (!same) return same << " (channel " << c << ")";
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult monoBlockMatches(CascadePair& cascades, int count, const double* in,
                                                int frames, bool settle = true) {
        GuardedChannel expected(frames), actual(frames);
        runReference(cascades.reference[0], count, in, expected.data(), frames);
        kernels->monoFor(count)(cascades.lanes, count, in, actual.data(), frames);
        if (!actual.guardsIntact()) return ::testing::AssertionFailure() << "wrote outside";
        const ::testing::AssertionResult same = sameSamples(expected.data(), actual.data(), frames);
        if (!same || !settle) return same;
        cascades.lanes.settle();
        return sameCascade(cascades.reference[0], cascades.candidate[0]);
    }

    // One block of an order from a running state, stereo and mono.
    void expectFreshBlocksMatch(int order, int frames) {
        const int count = (order + 1) / 2;
        const std::vector<double> in0 = noise(frames, 3), in1 = noise(frames, 4);
        CascadePair stereo(order);
        EXPECT_TRUE(stereoBlockMatches(stereo, count, in0.data(), in1.data(), frames))
            << "stereo, order " << order << ", " << frames << " frames";
        CascadePair mono(order);
        EXPECT_TRUE(monoBlockMatches(mono, count, in0.data(), frames))
            << "mono, order " << order << ", " << frames << " frames";
    }

    const CascadeKernelFamily* kernels = nullptr;
};

}  // namespace

// Every slope order and every length from empty to several pipeline fills,
// from a running state; the state after the call is the reference's.
TEST_P(CascadeKernels, EveryOrderAndLengthGivesTheReferenceBits) {
    for (int order : kSlopeOrders) {
        for (int frames : kLengths) expectFreshBlocksMatch(order, frames);
    }
}

// Section counts off the slope table reach every vector count of a family,
// with lanes to spare behind the last section, up to the full capacity. Odd
// counts are odd orders, so the first-order section comes in every vector.
TEST_P(CascadeKernels, EverySectionCountGivesTheReferenceBits) {
    for (int count = 1; count <= kMaxCascadeSections; ++count) {
        const int order = 2 * count - count % 2;
        for (int frames : {1, 5, 40, 300}) expectFreshBlocksMatch(order, frames);
    }
}

// One signal cut into uneven blocks, some shorter than the fill, some empty:
// every call continues from the state the previous one left in the lanes, and
// once settled, the sections hold the reference's state.
TEST_P(CascadeKernels, UnevenSplitsContinueFromTheLeftState) {
    const int blocks[] = {1, 2, 3, 17, 0, 64, 5, 31, 511, 7, 1025, 4, 16, 333};
    int total = 0;
    for (int length : blocks) total += length;
    const std::vector<double> in0 = noise(total, 11), in1 = noise(total, 12);
    for (int order : kSlopeOrders) {
        const int count = (order + 1) / 2;
        CascadePair stereo(order), mono(order);
        int offset = 0;
        for (int length : blocks) {
            ASSERT_TRUE(stereoBlockMatches(stereo, count, in0.data() + offset, in1.data() + offset,
                                           length, false))
                << "order " << order << ", block at " << offset << " of " << length;
            ASSERT_TRUE(monoBlockMatches(mono, count, in0.data() + offset, length, false))
                << "order " << order << ", block at " << offset << " of " << length;
            offset += length;
        }
        stereo.lanes.settle();
        mono.lanes.settle();
        for (int c = 0; c < 2; ++c) {
            EXPECT_TRUE(sameCascade(stereo.reference[c], stereo.candidate[c])) << order;
        }
        EXPECT_TRUE(sameCascade(mono.reference[0], mono.candidate[0])) << order;
    }
}

// The lanes kept between calls follow whatever changes between them: new
// coefficients, another section count (the sections that come into use
// resume from their own state), the mono kernel on stereo lanes, kernels of
// other families, and a settle in between.
TEST_P(CascadeKernels, KeptLanesFollowEveryChangeBetweenCalls) {
    struct Step {
        int order;
        double leftCutoff;
        bool mono;
        CascadeIsa isa;
        bool settle;
        int frames;
    };
    const CascadeIsa own = GetParam();
    const Step steps[] = {
        {6, 1000.0, false, own, false, 64},
        {8, 1000.0, false, own, false, 17},  // one section more, mostly in the same lanes
        {8, 2500.0, false, own, false, 64},  // new coefficients, the same count
        {6, 2500.0, false, own, false, 40},
        {32, 2500.0, false, own, false, 100},
        {3, 300.0, false, own, false, 64},
        {3, 300.0, true, own, false, 33},
        {3, 300.0, false, own, true, 64},
        {3, 300.0, false, CascadeIsa::kScalar, false, 20},
        {24, 300.0, false, CascadeIsa::kSse2, false, 50},
        {24, 400.0, false, own, false, 0},
        {24, 400.0, false, own, false, 64},
        {24, 400.0, true, CascadeIsa::kAvx2, false, 64},
        {24, 400.0, false, own, false, 64},
    };
    int order = 8;
    CascadePair cascades(order);
    SectionDesigner designer;
    double leftCutoff = 1000.0;
    int at = 0;
    for (const Step& step : steps) {
        if (step.order != order || step.leftCutoff != leftCutoff) {
            order = step.order;
            leftCutoff = step.leftCutoff;
            for (FilterSection* sections : {cascades.reference[0], cascades.candidate[0]}) {
                designer.design(leftCutoff, order, sections);
            }
            for (FilterSection* sections : {cascades.reference[1], cascades.candidate[1]}) {
                designer.design(3100.0, order, sections);
            }
            cascades.lanes.coefficientsChanged();
        }
        const int count = (order + 1) / 2;
        const std::vector<double> in0 = noise(step.frames, 40 + at),
                                  in1 = noise(step.frames, 80 + at);
        std::vector<double> expected0(step.frames), expected1(step.frames);
        std::vector<double> actual0(step.frames), actual1(step.frames);
        const double* ins[2] = {in0.data(), in1.data()};
        double* outs[2] = {actual0.data(), actual1.data()};
        const CascadeKernelFamily& family = cascadeKernels(step.isa);
        runReference(cascades.reference[0], count, in0.data(), expected0.data(), step.frames);
        if (step.mono) {
            family.monoFor(count)(cascades.lanes, count, in0.data(), actual0.data(), step.frames);
        } else {
            runReference(cascades.reference[1], count, in1.data(), expected1.data(), step.frames);
            family.stereoFor(count)(cascades.lanes, count, ins, outs, step.frames);
        }
        if (step.settle) cascades.lanes.settle();
        EXPECT_TRUE(sameSamples(expected0.data(), actual0.data(), step.frames)) << "step " << at;
        EXPECT_TRUE(sameSamples(expected1.data(), actual1.data(), step.frames)) << "step " << at;
        ++at;
    }
    cascades.lanes.settle();
    for (int c = 0; c < 2; ++c)
        EXPECT_TRUE(sameCascade(cascades.reference[c], cascades.candidate[c]));
}

// On 32-bit buffers, in place: the reference's bits on the widened samples,
// rounded, for every order, in blocks on both sides of the short-block
// length that continue from the kept lanes, with values that are not
// ordinary numbers among the samples.
TEST_P(CascadeKernels, FloatBuffersGiveTheRoundedReferenceBits) {
    const int blocks[] = {1, 5, 17, 64, 255, 256, 200, 1024, 3};
    int total = 0;
    for (int length : blocks) total += length;
    const float specials[] = {1e-45f, -3e38f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (int order : kSlopeOrders) {
        const int count = (order + 1) / 2;
        CascadePair cascades(order);
        std::vector<float> actual[2];
        std::vector<double> expected[2];
        for (int c = 0; c < 2; ++c) {
            const std::vector<double> samples = noise(total, 31 + c);
            actual[c].assign(samples.begin(), samples.end());
            for (int i = 0; i < 4; ++i) actual[c][300 * (i + 1) + 7 * c] = specials[i];
            expected[c].assign(actual[c].begin(), actual[c].end());
        }
        int offset = 0;
        for (int length : blocks) {
            float* channels[2] = {actual[0].data() + offset, actual[1].data() + offset};
            kernels->stereoFloatFor(count)(cascades.lanes, count, channels, channels, length);
            for (int c = 0; c < 2; ++c) {
                double* samples = expected[c].data() + offset;
                runReference(cascades.reference[c], count, samples, samples, length);
            }
            offset += length;
        }
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < total; ++i) {
                const float rounded = static_cast<float>(expected[c][i]);
                ASSERT_TRUE(std::isnan(rounded) ? std::isnan(actual[c][i])
                                                : std::memcmp(&rounded, &actual[c][i], 4) == 0)
                    << "order " << order << ", channel " << c << ", sample " << i << ": expected "
                    << rounded << ", got " << actual[c][i];
            }
        }
        cascades.lanes.settle();
        for (int c = 0; c < 2; ++c) {
            EXPECT_TRUE(sameCascade(cascades.reference[c], cascades.candidate[c])) << order;
        }
    }
}

// The frame hands the cores its scratch buffers as input and output.
TEST_P(CascadeKernels, InPlaceGivesTheReferenceBits) {
    for (int order : {1, 8, 32}) {
        const int count = (order + 1) / 2;
        for (int frames : {3, 100, 1024}) {
            CascadePair cascades(order);
            std::vector<double> expected0 = noise(frames, 21), expected1 = noise(frames, 22);
            std::vector<double> actual0 = expected0, actual1 = expected1;
            runReference(cascades.reference[0], count, expected0.data(), expected0.data(), frames);
            runReference(cascades.reference[1], count, expected1.data(), expected1.data(), frames);
            double* channels[2] = {actual0.data(), actual1.data()};
            kernels->stereoFor(count)(cascades.lanes, count, channels, channels, frames);
            EXPECT_TRUE(sameSamples(expected0.data(), actual0.data(), frames)) << order;
            EXPECT_TRUE(sameSamples(expected1.data(), actual1.data(), frames)) << order;

            std::vector<double> monoChannel = noise(frames, 21);
            CascadePair single(order);
            kernels->monoFor(count)(single.lanes, count, monoChannel.data(), monoChannel.data(),
                                    frames);
            EXPECT_TRUE(sameSamples(expected0.data(), monoChannel.data(), frames)) << order;
        }
    }
}

// Values that are not ordinary numbers: subnormals, huge values that overflow
// into infinities, infinities and NaNs, each lane doing the reference's operations.
TEST_P(CascadeKernels, ExtremeValuesGiveTheReferenceBits) {
    const double kInf = std::numeric_limits<double>::infinity();
    const double specials[] = {
        4.9e-324, -2.2e-308, 1e-310, 1e300,
        -1e308,   kInf,      -kInf,  std::numeric_limits<double>::quiet_NaN(),
        -0.0,     0.0};
    for (int order : {2, 8, 32}) {
        const int count = (order + 1) / 2;
        for (double special : specials) {
            std::vector<double> in0(200), in1(200);
            for (int i = 0; i < 200; ++i) {
                in0[i] = i % 50 == 10 ? special : special * 1e-3 * (i % 3);
                in1[i] = i % 70 == 3 ? special : -0.0;
            }
            CascadePair stereo(order);
            EXPECT_TRUE(stereoBlockMatches(stereo, count, in0.data(), in1.data(), 200))
                << "order " << order << ", " << special;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Isa, CascadeKernels, ::testing::ValuesIn(kVectorIsas),
                         [](const ::testing::TestParamInfo<CascadeIsa>& param) {
                             return isaName(param.param);
                         });

TEST(CascadeKernelChoice, UnsupportedFamiliesFallBackToTheReference) {
    EXPECT_TRUE(cascadeIsaSupported(CascadeIsa::kScalar));
    EXPECT_TRUE(cascadeIsaSupported(fastestCascadeIsa()));
    for (CascadeIsa isa : kVectorIsas) {
        const CascadeKernelFamily& family = cascadeKernels(isa);
        EXPECT_EQ(family.isa, cascadeIsaSupported(isa) ? isa : CascadeIsa::kScalar);
        // Counts the vector kernels do not cover run the reference.
        EXPECT_NE(family.stereoFor(0), nullptr);
        EXPECT_NE(family.stereoFloatFor(kMaxCascadeSections + 1), nullptr);
        EXPECT_NE(family.monoFor(kMaxCascadeSections + 1), nullptr);
    }
    // The fastest supported is what a new engine runs.
    CutFilterEngine engine;
    EXPECT_EQ(engine.getKernels(), fastestCascadeIsa());
    EXPECT_FALSE(engine.useKernels(static_cast<CascadeIsa>(kCascadeIsaCount)));
    EXPECT_EQ(engine.getKernels(), fastestCascadeIsa());
}

#ifdef TOVERA_X86_KERNELS
namespace {

unsigned long long enabledRegisterStates() {
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<unsigned long long>(high) << 32) | low;
}

// The widest family this processor and its system offer, read from the
// processor itself: the feature bits, and the register states the system saves.
CascadeIsa widestOffered() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return CascadeIsa::kScalar;
    const bool sse2 = (d & (1u << 26)) != 0;
    const bool osSaves = (c & (1u << 27)) != 0;
    const unsigned long long states = osSaves ? enabledRegisterStates() : 0;
    unsigned extended = 0;
    if (__get_cpuid_count(7, 0, &a, &extended, &c, &d) == 0) extended = 0;
    const bool avxStates = (states & 0x6) == 0x6;
    const bool avx512States = (states & 0xE6) == 0xE6;
    if ((extended & (1u << 16)) != 0 && avx512States) return CascadeIsa::kAvx512;
    if ((extended & (1u << 5)) != 0 && avxStates) return CascadeIsa::kAvx2;
    return sse2 ? CascadeIsa::kSse2 : CascadeIsa::kScalar;
}

}  // namespace

// The Windows modules run this too (under Wine): they must choose the same
// kernels as the Linux module on the same processor.
TEST(CascadeKernelChoice, TheWidestFamilyTheProcessorOffersRuns) {
    EXPECT_EQ(isaName(fastestCascadeIsa()), isaName(widestOffered()));
}
#endif

namespace {

// Two engines, one on the reference and one on the family under test, driven alike.
class EnginePair : public ::testing::TestWithParam<CascadeIsa> {
protected:
    void SetUp() override {
        if (!cascadeIsaSupported(GetParam())) {
            GTEST_SKIP() << isaName(GetParam()) << " kernels: not supported by this processor";
        }
        ASSERT_TRUE(reference.useKernels(CascadeIsa::kScalar));
        ASSERT_TRUE(candidate.useKernels(GetParam()));
        for (CutFilterEngine* engine : {&reference, &candidate}) {
            engine->setup(2, 2);
            engine->setParam(CutFilterEngine::kRightCutoff, 4000.0);
        }
    }

    void setParam(int index, double value) {
        reference.setParam(index, value);
        candidate.setParam(index, value);
    }

    // processReplace on 32-bit buffers, or processReplaceDouble, on both engines.
    void expectSameBlock(std::vector<double> in0, std::vector<double> in1, bool hostDouble) {
        const int frames = static_cast<int>(in0.size());
        std::vector<double> outputs[2][2];
        CutFilterEngine* engines[2] = {&reference, &candidate};
        for (int e = 0; e < 2; ++e) {
            if (hostDouble) {
                std::vector<double> out0(frames), out1(frames);
                std::vector<double> i0 = in0, i1 = in1;
                double* ins[2] = {i0.data(), i1.data()};
                double* outs[2] = {out0.data(), out1.data()};
                engines[e]->processReplaceDouble(ins, outs, frames);
                outputs[e][0] = out0;
                outputs[e][1] = out1;
            } else {
                std::vector<float> f0(in0.begin(), in0.end()), f1(in1.begin(), in1.end());
                float* channels[2] = {f0.data(), f1.data()};
                engines[e]->processReplace(channels, channels, frames);
                outputs[e][0].assign(f0.begin(), f0.end());
                outputs[e][1].assign(f1.begin(), f1.end());
            }
        }
        for (int c = 0; c < 2; ++c) {
            EXPECT_TRUE(sameSamples(outputs[0][c].data(), outputs[1][c].data(), frames))
                << "channel " << c;
            EXPECT_TRUE(sameCascade(reference.cascade(c), candidate.cascade(c))) << "channel " << c;
        }
    }

    CutFilterEngine reference;
    CutFilterEngine candidate;
};

}  // namespace

// Signals that die away below the flush threshold within a block: the flush at
// the end of every core call acts on the same states in both.
TEST_P(EnginePair, TinySignalsAreFlushedAlike) {
    for (int order : {1, 4, 8, 32}) {
        setParam(CutFilterEngine::kOrder, order);
        for (double scale : {1e-24, 1e-26, 1e-300}) {
            std::vector<double> in0 = noise(700, 31), in1 = noise(700, 32);
            for (int i = 0; i < 700; ++i) {
                in0[i] = i < 40 ? in0[i] * scale : 0.0;
                in1[i] = i < 3 ? in1[i] * scale : 0.0;
            }
            expectSameBlock(in0, in1, true);
            expectSameBlock(std::vector<double>(50, 0.0), std::vector<double>(50, 0.0), true);
        }
    }
}

// A NaN, an infinity or the largest double from the host: the output is
// poisoned in both alike, the flush clears both cascades, and the next blocks
// agree again.
TEST_P(EnginePair, NonFiniteOrHugeInputIsRepairedAlike) {
    setParam(CutFilterEngine::kOrder, 16.0);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max()}) {
        std::vector<double> in0 = noise(2000, 41), in1 = noise(2000, 42);
        in0[1500] = bad;
        expectSameBlock(in0, in1, false);
        expectSameBlock(noise(300, 43), noise(300, 44), false);
    }
}

// Order changes and redesigns between blocks continue from the state the
// kernels left, on both host paths, and a reset clears it alike.
TEST_P(EnginePair, OrderChangesAndRedesignsContinueAlike) {
    const double orders[] = {32, 4, 32, 1, 24, 3, 12};
    unsigned seed = 50;
    for (double order : orders) {
        setParam(CutFilterEngine::kOrder, order);
        setParam(CutFilterEngine::kLeftCutoff, 40.0 * order);
        for (int frames : {5, 700, 2100}) {
            expectSameBlock(noise(frames, seed), noise(frames, seed + 1), frames % 2 == 0);
            seed += 2;
        }
    }
    reference.resetState();
    candidate.resetState();
    expectSameBlock(noise(64, 60), noise(64, 61), true);
}

// One input: the mono core, alone and copied to two outputs.
TEST_P(EnginePair, MonoCoreGivesTheReferenceBits) {
    setParam(CutFilterEngine::kOrder, 12.0);
    for (int outputs : {1, 2}) {
        reference.reconfigure(1, outputs);
        candidate.reconfigure(1, outputs);
        const std::vector<double> signal = noise(1500, 70);
        std::vector<float> expected(signal.begin(), signal.end());
        std::vector<float> actual = expected, unused0(1500), unused1(1500);
        float* referenceChannels[2] = {expected.data(), unused0.data()};
        float* candidateChannels[2] = {actual.data(), unused1.data()};
        reference.processReplace(referenceChannels, referenceChannels, 1500);
        candidate.processReplace(candidateChannels, candidateChannels, 1500);
        EXPECT_EQ(std::memcmp(expected.data(), actual.data(), 1500 * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(unused0.data(), unused1.data(), 1500 * sizeof(float)), 0);
        EXPECT_TRUE(sameCascade(reference.cascade(0), candidate.cascade(0)));
    }
}

INSTANTIATE_TEST_SUITE_P(Isa, EnginePair, ::testing::ValuesIn(kVectorIsas),
                         [](const ::testing::TestParamInfo<CascadeIsa>& param) {
                             return isaName(param.param);
                         });
