// The host's floating-point environment: with flush-to-zero, denormals-are-zero
// or another rounding mode switched on by the host, every process entry and
// every operation that computes on a host thread gives the bits it gives
// without, and hands the host its environment back as it was.
#include <gtest/gtest.h>

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86_FP)
#include <xmmintrin.h>

#include <cstring>
#include <vector>

#include "dsp/CutFilterEngine.h"
#include "tests/dsp/TestSignal.h"

namespace {

constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;
constexpr unsigned kRoundUp = 0x4000;
constexpr unsigned kRoundTowardZero = 0x6000;
constexpr unsigned kExceptionFlags = 0x003F;  // sticky status, not settings

// The control part of MXCSR with the host's settings added.
class HostSettings {
public:
    explicit HostSettings(unsigned settings)
        : saved(_mm_getcsr()), host((saved & ~kExceptionFlags & ~0x6000u) | settings) {
        _mm_setcsr(host);
    }
    ~HostSettings() { _mm_setcsr(saved); }
    HostSettings(const HostSettings&) = delete;
    HostSettings& operator=(const HostSettings&) = delete;

    // Whatever our code did, the settings the host chose are in force again.
    bool restored() const { return (_mm_getcsr() & ~kExceptionFlags) == host; }

private:
    unsigned saved;
    unsigned host;
};

struct Setting {
    const char* name;
    unsigned bits;
};
const Setting kSettings[] = {{"flush to zero", kFlushToZero},
                             {"denormals are zero", kDenormalsAreZero},
                             {"both", kFlushToZero | kDenormalsAreZero},
                             {"rounding up", kRoundUp},
                             {"toward zero and flush", kRoundTowardZero | kFlushToZero}};

// Noise so small that the filter works on subnormal numbers (what flush-to-zero
// and denormals-are-zero would change), then ordinary noise (what the rounding
// mode would change).
std::vector<double> hostSignal(int frames, unsigned seed) {
    std::vector<double> samples = noise(frames, seed);
    for (int i = 0; i < frames / 2; ++i) samples[i] *= 1e-310;
    return samples;
}

// The same for 32-bit hosts, with subnormal floats (about 1e-40).
std::vector<float> hostFloats(int frames, unsigned seed) {
    const std::vector<double> samples = noise(frames, seed);
    std::vector<float> floats(frames);
    for (int i = 0; i < frames; ++i) {
        floats[i] = static_cast<float>(i < frames / 2 ? samples[i] * 1e-40 : samples[i]);
    }
    return floats;
}

// What one block through every entry gives: outputs of all four entries and
// the state they leave, the peaks read, and the design the host thread made.
struct Outcome {
    std::vector<double> doubles;
    std::vector<float> floats;
    std::vector<FilterSection> sections;
    float peaks[2] = {0.0f, 0.0f};
};

// Runs everything under settings (none: the default environment) and checks
// after every call that the host's settings are back.
Outcome runEverything(unsigned settings) {
    const int frames = 1500;
    // The host's buffers, made before its settings are in force.
    std::vector<double> d0 = hostSignal(frames, 1), d1 = hostSignal(frames, 2);
    std::vector<double> o0(frames), o1(frames);
    std::vector<float> f0 = hostFloats(frames, 3), f1 = hostFloats(frames, 4);
    std::vector<float> g0 = hostFloats(frames, 5), g1 = hostFloats(frames, 6);
    Outcome outcome;
    HostSettings host(settings);
    CutFilterEngine engine;
    engine.setup(2, 2);
    EXPECT_TRUE(host.restored()) << "setup";
    engine.setParam(CutFilterEngine::kOrder, 6.0);
    engine.setParam(CutFilterEngine::kLeftCutoff, 333.3);
    engine.setSampleRate(48000.0f);
    engine.setParam(CutFilterEngine::kRightCutoff, 7777.7);
    EXPECT_TRUE(host.restored()) << "parameters";

    double* ds[2] = {d0.data(), d1.data()};
    double* os[2] = {o0.data(), o1.data()};
    engine.processReplaceDouble(ds, os, frames);
    EXPECT_TRUE(host.restored()) << "processReplaceDouble";
    engine.processAccumulateDouble(ds, os, frames);
    EXPECT_TRUE(host.restored()) << "processAccumulateDouble";

    float* fs[2] = {f0.data(), f1.data()};
    float* gs[2] = {g0.data(), g1.data()};
    engine.processReplace(fs, fs, frames);
    EXPECT_TRUE(host.restored()) << "processReplace";
    engine.processAccumulate(fs, gs, frames);
    EXPECT_TRUE(host.restored()) << "processAccumulate";
    engine.readPeaks(outcome.peaks, 2);
    EXPECT_TRUE(host.restored()) << "readPeaks";

    for (const std::vector<double>* v : {&o0, &o1}) {
        outcome.doubles.insert(outcome.doubles.end(), v->begin(), v->end());
    }
    for (const std::vector<float>* v : {&f0, &f1, &g0, &g1}) {
        outcome.floats.insert(outcome.floats.end(), v->begin(), v->end());
    }
    for (int c = 0; c < 2; ++c) {
        outcome.sections.insert(outcome.sections.end(), engine.cascade(c),
                                engine.cascade(c) + CutFilterEngine::kMaxSections);
    }
    return outcome;
}

bool sameBytes(const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

}  // namespace

TEST(FloatEnvironment, HostSettingsChangeNoBitAndAreGivenBack) {
    const Outcome expected = runEverything(0);
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.name);
        const Outcome actual = runEverything(setting.bits);
        EXPECT_TRUE(sameBytes(expected.doubles.data(), actual.doubles.data(),
                              expected.doubles.size() * sizeof(double)));
        EXPECT_TRUE(sameBytes(expected.floats.data(), actual.floats.data(),
                              expected.floats.size() * sizeof(float)));
        EXPECT_TRUE(sameBytes(expected.sections.data(), actual.sections.data(),
                              expected.sections.size() * sizeof(FilterSection)));
        EXPECT_TRUE(sameBytes(expected.peaks, actual.peaks, sizeof expected.peaks));
    }
}

// The signal is one the settings would change: the core called directly,
// outside the entries, under each setting gives other bits.
TEST(FloatEnvironment, TheSignalIsOneTheSettingsWouldChange) {
    auto direct = [](unsigned settings) {
        std::vector<double> d0 = hostSignal(1500, 1), d1 = hostSignal(1500, 2);
        HostSettings host(settings);
        CutFilterEngine engine;
        engine.setup(2, 2);
        engine.setParam(CutFilterEngine::kOrder, 6.0);
        double* ds[2] = {d0.data(), d1.data()};
        engine.processStereo(ds, ds, 1500);
        d0.insert(d0.end(), d1.begin(), d1.end());
        return d0;
    };
    const std::vector<double> expected = direct(0);
    for (const Setting& setting : kSettings) {
        const std::vector<double> actual = direct(setting.bits);
        EXPECT_FALSE(sameBytes(expected.data(), actual.data(), expected.size() * sizeof(double)))
            << setting.name;
    }
}

#endif
