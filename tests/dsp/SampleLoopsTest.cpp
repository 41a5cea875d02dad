// The frame's sample loops in every version this processor runs against their
// one-sample-at-a-time reference, bit for bit, on awkward lengths and values:
// conversions that round, subnormals, infinities, NaNs in the peak.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dsp/CascadeKernels.h"
#include "dsp/SampleLoopSet.h"
#include "tests/dsp/TestSignal.h"

namespace {

constexpr int kLengths[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,   10,
                            11, 12, 13, 14, 15, 16, 17, 31, 64, 1025};

// Noise with values that round in both directions, and some that are not
// ordinary numbers, the largest of them at position at.
std::vector<double> awkwardSamples(int frames, unsigned seed) {
    const double specials[] = {1e-40,
                               -1e-45,
                               1e-310,
                               -0.0,
                               3.4028235677973366e38,
                               -1e300,
                               1.0 + 1e-9,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    std::vector<double> samples = noise(frames, seed);
    for (int i = 0; i < frames; ++i) {
        if (i % 7 == 3) samples[i] = specials[(i / 7) % 9];
    }
    return samples;
}

std::vector<float> awkwardFloats(int frames, unsigned seed) {
    const std::vector<double> samples = awkwardSamples(frames, seed);
    std::vector<float> floats(frames);
    for (int i = 0; i < frames; ++i) floats[i] = static_cast<float>(samples[i]);
    return floats;
}

template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // memcmp must not see the null data pointer of an empty vector
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The same bits, but where two NaNs meet in a sum the payload is the
// compiler's choice: any NaN matches any NaN.
template <typename T>
bool sameSums(std::vector<T> a, std::vector<T> b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) a[i] = b[i] = 0;
    }
    return sameBits(a, b);
}

class SampleLoops : public ::testing::TestWithParam<CascadeIsa> {
protected:
    void SetUp() override {
        if (GetParam() == CascadeIsa::kAvx2) {
            if (!cascadeIsaSupported(CascadeIsa::kAvx2)) GTEST_SKIP() << "no AVX2 here";
#ifdef TOVERA_X86_KERNELS
            loops = &kAvx2SampleLoops;
#endif
        }
    }
    const SampleLoopSet* loops = &kBaselineSampleLoops;
};

}  // namespace

TEST_P(SampleLoops, ConversionsAndSumsGiveTheReferenceBits) {
    for (int frames : kLengths) {
        SCOPED_TRACE(frames);
        const std::vector<float> floats = awkwardFloats(frames, 1);
        const std::vector<double> doubles = awkwardSamples(frames, 2);

        std::vector<double> widened(frames), widenedReference(frames);
        loops->widen(floats.data(), widened.data(), frames);
        widenFrom(0, floats.data(), widenedReference.data(), frames);
        EXPECT_TRUE(sameBits(widened, widenedReference));

        std::vector<float> rounded(frames), roundedReference(frames);
        loops->round(doubles.data(), rounded.data(), frames);
        roundFrom(0, doubles.data(), roundedReference.data(), frames);
        EXPECT_TRUE(sameBits(rounded, roundedReference));

        std::vector<float> floatSum = awkwardFloats(frames, 3), floatSumReference = floatSum;
        loops->accumulateFloat(doubles.data(), floatSum.data(), frames);
        accumulateFrom(0, doubles.data(), floatSumReference.data(), frames);
        EXPECT_TRUE(sameSums(floatSum, floatSumReference));

        std::vector<double> doubleSum = awkwardSamples(frames, 4), doubleSumReference = doubleSum;
        loops->accumulateDouble(doubles.data(), doubleSum.data(), frames);
        accumulateFrom(0, doubles.data(), doubleSumReference.data(), frames);
        EXPECT_TRUE(sameSums(doubleSum, doubleSumReference));
    }
}

namespace {

// Every position of the largest value, NaNs around it, and the running
// maximum handed in, on samples of either type.
template <typename Sample>
void expectLargestIsTheReferences(double (*largest)(const Sample*, int, double), unsigned seed) {
    for (int frames : kLengths) {
        const std::vector<double> noiseSamples = noise(frames, seed);
        std::vector<Sample> samples(noiseSamples.begin(), noiseSamples.end());
        for (int i = 0; i < frames; i += 5) samples[i] = std::numeric_limits<Sample>::quiet_NaN();
        for (double start : {0.0, 0.5, 2.0}) {
            EXPECT_EQ(largest(samples.data(), frames, start),
                      largestFrom(0, samples.data(), frames, start))
                << frames << " frames from " << start;
        }
        for (int at = 0; at < frames && at < 40; ++at) {
            std::vector<Sample> peaked = samples;
            peaked[at] = Sample(-1.75);
            EXPECT_EQ(largest(peaked.data(), frames, 0.0), 1.75) << frames << " at " << at;
        }
    }
}

}  // namespace

TEST_P(SampleLoops, LargestMagnitudeIsTheReferences) {
    expectLargestIsTheReferences(loops->largest, 5);
}

// The same on 32-bit samples: the peak of their exact widening.
TEST_P(SampleLoops, LargestFloatMagnitudeIsTheReferences) {
    expectLargestIsTheReferences(loops->largestFloat, 6);
}

INSTANTIATE_TEST_SUITE_P(Isa, SampleLoops, ::testing::Values(CascadeIsa::kSse2, CascadeIsa::kAvx2),
                         [](const ::testing::TestParamInfo<CascadeIsa>& param) {
                             return std::string(cascadeIsaName(param.param));
                         });
