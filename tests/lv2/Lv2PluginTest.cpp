// The LV2 plug-in through its exported entry, as an LV2 host loads it, against
// the VST 2.x module set to the same plain values the way tovera sets them (a
// program chunk): the output bit for bit at several rates, settings and
// block splits, control changes between runs, in-place buffers, the peak
// port, refused rates, and unconnected ports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/core/lv2.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/StateChunk.h"
#include "tests/support/ModuleHost.h"

namespace {

// Two drivers push the same noise through the two modules block by block, and the tests compare
// whole outputs with memcmp. Lv2Instance owns one loaded module and instance, along with the
// control values and peak that its ports point at, so a changed member reaches the plug-in at the
// next run without reconnecting. The order is instantiate, connect, activate, run. Audio ports are
// reconnected per block because their addresses advance with the offset. The port numbers here
// count up from 0 in the order the plug-in's connect_port expects.
enum : std::uint32_t { kInL, kInR, kOutL, kOutR, kLeftPort, kRightPort, kSlopePort, kPeakPort };

// A linear congruential generator whose unsigned product wraps modulo 2^32, so a seed gives the
// same samples on each run and platform.
std::vector<float> noise(std::size_t frames, std::uint32_t seed) {
    std::vector<float> samples(frames);
    for (float& s : samples) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so samples lie in [-0.5, 0.5). Seed 3 first
        // becomes 1018897798, shifted 3980069, which gives about -0.263.
        s = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

struct Stereo {
    std::vector<float> left, right;
    // Comparing bytes rather than floats tells -0 from +0 and lets identical NaNs match. Only the
    // left lengths are checked, so both channels of a Stereo must be equally long.
    bool operator==(const Stereo& other) const {
        return left.size() == other.left.size() &&
               std::memcmp(left.data(), other.left.data(), left.size() * sizeof(float)) == 0 &&
               std::memcmp(right.data(), other.right.data(), right.size() * sizeof(float)) == 0;
    }
};

// Different seeds keep the channels apart, so swapped or shared channels would show in the
// comparison.
Stereo testSignal(std::size_t frames) { return {noise(frames, 3), noise(frames, 11)}; }

// The plain values a run starts with and, at a block boundary, changes to.
struct Values {
    float leftHz, rightHz, slopeDb;
};

// The LV2 module loaded with dlopen, one instance.
class Lv2Instance {
public:
    // Each step that fails leaves the later members null, so callers test instance before using
    // connect or run.
    explicit Lv2Instance(double rate) {
        handle = dlopen(TOVERA_LV2_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(handle, "lv2_descriptor"));
        descriptor = entry != nullptr ? entry(0) : nullptr;
        if (descriptor != nullptr) {
            // LV2 wants a null-terminated feature array even when the host offers none.
            static const LV2_Feature* const kNoFeatures[] = {nullptr};
            instance =
                descriptor->instantiate(descriptor, rate, TOVERA_LV2_BUNDLE_PATH, kNoFeatures);
        }
    }
    ~Lv2Instance() {
        // The cleanup code lives in the module, so it has to run before dlclose unmaps it.
        if (instance != nullptr) descriptor->cleanup(instance);
        if (handle != nullptr) dlclose(handle);
    }
    // A copy would clean up the same instance twice, and the connected ports would still point
    // into the first object.
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    void connect(std::uint32_t port, void* data) { descriptor->connect_port(instance, port, data); }
    void connectControls() {
        connect(kLeftPort, &values.leftHz);
        connect(kRightPort, &values.rightHz);
        connect(kSlopePort, &values.slopeDb);
        connect(kPeakPort, &peak);
    }
    void run(std::uint32_t frames) { descriptor->run(instance, frames); }

    void* handle = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
    Values values{4000.0f, 4000.0f, 24.0f};
    // A peak is a magnitude, so -1 cannot come from a run and shows a port that was not written.
    float peak = -1.0f;
};

// The signal through the LV2 plug-in in blocks of the given sizes (cycled),
// the values changed to `later` before block `changeAt`.
Stereo throughLv2(double rate, const Stereo& input, const std::vector<int>& blocks, Values first,
                  Values later, std::size_t changeAt, bool inPlace = false) {
    Lv2Instance lv2(rate);
    EXPECT_NE(lv2.instance, nullptr);
    if (lv2.instance == nullptr) return {};
    // Starting as a copy gives the output its size and, in place, its input. Samples the plug-in
    // leaves unwritten stay equal to the input, which the callers' inequality checks can notice.
    Stereo output = input;
    Stereo source = input;
    Stereo& in = inPlace ? output : source;
    lv2.values = first;
    lv2.connectControls();
    lv2.descriptor->activate(lv2.instance);
    std::size_t offset = 0;
    for (std::size_t block = 0; offset < input.left.size(); ++block) {
        // With blocks {300, 2000} and changeAt 3, blocks 0 to 2 cover 300 + 2000 + 300 frames, so
        // the new values start at frame 2600.
        if (block == changeAt) lv2.values = later;
        // The last block is cut to what remains: blocks of 512 over 12000 frames end with one of
        // 224.
        const std::size_t n = std::min<std::size_t>(
            static_cast<std::size_t>(blocks[block % blocks.size()]), input.left.size() - offset);
        lv2.connect(kInL, in.left.data() + offset);
        lv2.connect(kInR, in.right.data() + offset);
        lv2.connect(kOutL, output.left.data() + offset);
        lv2.connect(kOutR, output.right.data() + offset);
        lv2.run(static_cast<std::uint32_t>(n));
        offset += n;
    }
    return output;
}

// The VST 2.x module's processReplacing with the values as a program chunk.
Stereo throughVst(float rate, const Stereo& input, const std::vector<int>& blocks, Values first,
                  Values later, std::size_t changeAt) {
    ModuleHost host;
    AEffect* effect = host.open();
    EXPECT_NE(effect, nullptr);
    if (effect == nullptr) return {};
    const auto setValues = [&](const Values& v) {
        unsigned char chunk[state_chunk::kProgramSize];
        state_chunk::writeVersion(chunk);
        state_chunk::writeValue(chunk, state_chunk::valueOffset(0, 0), v.leftHz);
        state_chunk::writeValue(chunk, state_chunk::valueOffset(0, 1), v.rightHz);
        // The chunk holds the slope in units of 6 dB, so 24 becomes 4 and 192 becomes 32. The
        // division is done in double and rounded to float once.
        state_chunk::writeValue(chunk, state_chunk::valueOffset(0, 2),
                                static_cast<float>(static_cast<double>(v.slopeDb) / 6.0));
        // Index 1 marks the chunk as a single program rather than a whole bank; a result of 1
        // means it was taken.
        EXPECT_EQ(host.dispatch(effect, effSetChunk, 1, sizeof chunk, chunk), 1);
    };
    host.dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
    host.resume(effect);
    setValues(first);
    Stereo output = input;
    std::size_t offset = 0;
    for (std::size_t block = 0; offset < input.left.size(); ++block) {
        if (block == changeAt) setValues(later);
        const std::size_t n = std::min<std::size_t>(
            static_cast<std::size_t>(blocks[block % blocks.size()]), input.left.size() - offset);
        // The VST interface takes non-const input pointers, hence the casts.
        float* in[2] = {const_cast<float*>(input.left.data()) + offset,
                        const_cast<float*>(input.right.data()) + offset};
        float* out[2] = {output.left.data() + offset, output.right.data() + offset};
        effect->processReplacing(effect, in, out, static_cast<VstInt32>(n));
        offset += n;
    }
    host.close(effect);
    return output;
}

struct RunCase {
    const char* what;
    double rate;
    std::vector<int> blocks;
    Values first;
    Values later;
    std::size_t changeAt;
};

TEST(Lv2Plugin, OutputIsTheVstModulesBitForBit) {
    // No block index reaches this value, so the empty later values of these cases are not applied.
    const std::size_t never = std::numeric_limits<std::size_t>::max();
    const RunCase cases[] = {
        {"program 0's values", 44100.0, {512}, {4000, 4000, 24}, {}, never},
        {"split cut-offs, odd blocks", 48000.0, {1, 37, 1500, 4096}, {800, 1000, 24}, {}, never},
        {"brickwall at 96 kHz", 96000.0, {333}, {100, 100, 192}, {}, never},
        {"above the rate's top: clamped", 44100.0, {700}, {30000, 22040, 12}, {}, never},
        {"a slope between steps runs the next", 22050.0, {256}, {1234.5f, 20, 30}, {}, never},
        {"left and slope change mid-run",
         44100.0,
         {300, 2000},
         {4000, 4000, 24},
         {150, 4000, 96},
         3},
        {"lowest rate", 1002.0, {64}, {20, 400, 6}, {}, never},
    };
    const Stereo input = testSignal(12000);
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Stereo lv2 = throughLv2(c.rate, input, c.blocks, c.first, c.later, c.changeAt);
        const Stereo vst =
            throughVst(static_cast<float>(c.rate), input, c.blocks, c.first, c.later, c.changeAt);
        // Without this, two modules that both passed the signal through unchanged would count as
        // agreeing.
        EXPECT_FALSE(lv2 == input);
        EXPECT_TRUE(lv2 == vst);
    }
}

TEST(Lv2Plugin, InPlaceBuffersGiveTheSameOutput) {
    const Stereo input = testSignal(5000);
    const Values values{300, 2500, 48};
    // Changing to the same values at block 0 has no effect, so the two runs differ only in whether
    // input and output share memory.
    const Stereo apart = throughLv2(44100.0, input, {777}, values, values, 0);
    const Stereo shared = throughLv2(44100.0, input, {777}, values, values, 0, true);
    EXPECT_FALSE(apart == input);
    EXPECT_TRUE(apart == shared);
}

TEST(Lv2Plugin, PeakPortHoldsTheLargestOutputOfEachRun) {
    Lv2Instance lv2(44100.0);
    ASSERT_NE(lv2.instance, nullptr);
    Stereo signal = testSignal(2048);
    // Noise within ±0.5 becomes ±2, so the output can exceed 1 and show that the peak is not
    // capped there.
    for (float& s : signal.right) s *= 4.0f;  // well above full scale
    Stereo out = signal;
    lv2.connectControls();
    lv2.connect(kInL, signal.left.data());
    lv2.connect(kInR, signal.right.data());
    lv2.connect(kOutL, out.left.data());
    lv2.connect(kOutR, out.right.data());
    lv2.descriptor->activate(lv2.instance);
    lv2.run(2048);
    float largest = 0.0f;
    for (const auto* channel : {&out.left, &out.right}) {
        for (float s : *channel) largest = std::max(largest, std::fabs(s));
    }
    EXPECT_GT(largest, 1.0f);
    // Exact equality holds because the peak must be the magnitude of one of the output samples.
    EXPECT_EQ(lv2.peak, largest);
    std::fill(signal.left.begin(), signal.left.end(), 0.0f);
    std::fill(signal.right.begin(), signal.right.end(), 0.0f);
    // Activating again clears the filter's memory; otherwise the loud signal's tail would ring
    // into the silent run and the peak would not be 0.
    lv2.descriptor->activate(lv2.instance);
    lv2.run(2048);
    EXPECT_EQ(lv2.peak, 0.0f);  // a new run reports only its own output
}

TEST(Lv2Plugin, RatesTheFilterCannotRunAreRefused) {
    const double refused[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -44100.0,
                              0.0,
                              1001.9,
                              10000000.5,
                              1e300};
    for (double rate : refused) {
        Lv2Instance lv2(rate);
        // A present descriptor proves the module loaded, so the null instance below is a refusal
        // and not a failed dlopen.
        EXPECT_NE(lv2.descriptor, nullptr);
        EXPECT_EQ(lv2.instance, nullptr) << rate;
    }
    // Both limits are inclusive; 1001.9 and 10000000.5 above lie just outside them.
    for (double rate : {1002.0, 10000000.0}) {
        Lv2Instance lv2(rate);
        EXPECT_NE(lv2.instance, nullptr) << rate;
    }
}

TEST(Lv2Plugin, UnconnectedPortsAndBadControlValuesAreSurvived) {
    Lv2Instance lv2(48000.0);
    ASSERT_NE(lv2.instance, nullptr);
    lv2.descriptor->activate(lv2.instance);
    lv2.run(256);  // nothing connected at all
    // An index beyond the eight ports must be ignored.
    lv2.connect(99, nullptr);
    // Controls unconnected: program 0's values run, as in the VST 2.x form.
    const Stereo input = testSignal(1024);
    // The filler 9 lies far outside the input's range, so samples left unwritten would break the
    // match.
    Stereo out{std::vector<float>(1024, 9.0f), std::vector<float>(1024, 9.0f)};
    lv2.connect(kInL, const_cast<float*>(input.left.data()));
    lv2.connect(kInR, const_cast<float*>(input.right.data()));
    lv2.connect(kOutL, out.left.data());
    lv2.connect(kOutR, out.right.data());
    lv2.run(1024);
    // No activate separates this run from the portless one, so the match also requires that one to
    // leave the filter at rest. Change index 99 is not reached with a single block.
    EXPECT_TRUE(out == throughVst(48000.0f, input, {1024}, {4000, 4000, 24}, {}, 99));
    // A NaN or infinite control value is ignored: the filter keeps its values.
    lv2.values = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()};
    lv2.connectControls();
    // The reference starts from a fresh effect, so the filter's state must be cleared before
    // comparing again.
    lv2.descriptor->activate(lv2.instance);
    lv2.run(1024);
    EXPECT_TRUE(out == throughVst(48000.0f, input, {1024}, {4000, 4000, 24}, {}, 99));
    EXPECT_EQ(lv2.descriptor->extension_data("urn:nothing"), nullptr);
}

TEST(Lv2Plugin, EntryAnswersOneDescriptor) {
    void* handle = dlopen(TOVERA_LV2_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(handle, "lv2_descriptor"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry(0), nullptr);
    EXPECT_STREQ(entry(0)->URI, "urn:quenz:tovera");
    // Hosts count the index up until they get null, so index 1 must end the list.
    EXPECT_EQ(entry(1), nullptr);
    EXPECT_EQ(entry(0xFFFFFFFFu), nullptr);
    dlclose(handle);
}

}  // namespace
