// What fuzz_clap_host_sequence takes from its input: the tables of ordinary
// and odd values a host may pass, the pickers over them, a block's samples,
// and the audio ports of a process call; and the trace of the decoded calls.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/clap/ClapExtensions.h"
#include "platform/clap/ClapPresetDiscovery.h"
#include "tests/fuzz/ClapFuzzHost.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GuardedBuffer.h"

namespace clap_fuzz {

// Input up to this size leaves the filter headroom before overflow.
constexpr double kSaneLevel = 1e30;
constexpr const char* kPluginId = "invalid.quenz.tovera";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr auto kHeaderSize = static_cast<std::uint32_t>(sizeof(clap_event_header_t));
constexpr auto kValueSize = static_cast<std::uint32_t>(sizeof(clap_event_param_value_t));
constexpr auto kGestureSize = static_cast<std::uint32_t>(sizeof(clap_event_param_gesture_t));

const double kRates[] = {44100.0, 48000.0, 96000.0, 192000.0, 8000.0, 1002.0, 1001.0, 0.0, -44100.0,
                         1e7,     1e7 + 1, 1e-300,  1e300,    3.5e38, kInf,   -kInf,  kNaN};
// Rates every host uses: activation must take them.
const double kCommonRates[] = {44100.0, 48000.0, 96000.0};
const std::uint32_t kFrameBounds[] = {0, 1, 64, 512, 4096, 8192, 0x80000000u, UINT32_MAX};
const clap_id kIds[] = {0, 1, 2, 3, 4, 100, 0x80000000u, kClapInvalidId};
const double kValues[] = {100.0,  800.0,  1000.0,  8000.0,  3.0,  5.0,   0.0,  -0.0,      20.0,
                          19.999, 4000.0, 96000.0, 96001.0, 1e9,  -1.0,  0.5,  8.99,      9.0,
                          10.0,   1e-310, 1e300,   -1e300,  kInf, -kInf, kNaN, kMaxDouble};
const char* const kTexts[] = {"4000.000 Hz", "4000",      "20 Hz", "96000",    "96000.01", "19.99",
                              "24 dB/Oct",   "192",       "6",     "7 dB/Oct", "0",        "",
                              "   ",         "nan",       "inf",   "1e400",    "-5",       "Huge!",
                              "NaN",         "4000 Hz x", "0x10",  "4,000",    nullptr};
const char* const kExtensionIds[] = {kClapExtAudioPorts,
                                     kClapExtParams,
                                     kClapExtState,
                                     kClapExtGui,
                                     kClapExtTimerSupport,
                                     kClapExtPosixFdSupport,
                                     kClapExtPresetLoad,
                                     kClapExtPresetLoadCompat,
                                     "clap.note-ports",
                                     "clap.params.draft",
                                     "clap.preset-load/1",
                                     "clap.gui ",
                                     "",
                                     nullptr};
constexpr std::size_t kKnownExtensions = 8;  // the first ones of kExtensionIds
const char* const kApis[] = {
    kClapWindowApiX11, kClapWindowApiWin32, "cocoa", "wayland", "", nullptr};
const char* const kLocations[] = {nullptr, "", "/nowhere/tovera.preset", "toVera factory programs"};
const char* const kKeys[] = {"0", "1", "2", "3", "4", "9", "00", "-1", "", "0 ", "a", nullptr};
const std::uint32_t kLocationKinds[] = {kClapPresetLocationPlugin, kClapPresetLocationFile, 2,
                                        UINT32_MAX};
const char* const kFactoryIds[] = {kClapPluginFactoryId,
                                   kClapPresetDiscoveryFactoryId,
                                   kClapPresetDiscoveryFactoryIdCompat,
                                   "clap.plugin-factory/2",
                                   "clap.preset-discovery-factory/1",
                                   "",
                                   nullptr};
constexpr std::size_t kKnownFactories = 3;
const char* const kPluginIds[] = {
    kPluginId, "invalid.quenz.tovera.", "INVALID.QUENZ.TOVERA", "invalid.quenz.tover", "", nullptr};

// A value of the table, or one other() takes from the input.
template <typename T, std::size_t N, typename Other>
T pickFrom(FuzzedDataProvider& in, const T (&table)[N], Other other) {
    return in.ConsumeBool() ? in.PickValueInArray(table) : other();
}

inline double pickValue(FuzzedDataProvider& in) {
    return pickFrom(in, kValues, [&] { return in.ConsumeFloatingPoint<double>(); });
}

inline clap_id pickId(FuzzedDataProvider& in) {
    return pickFrom(in, kIds, [&] { return in.ConsumeIntegral<clap_id>(); });
}

// A text of the table (maybe null) or of the input, kept in storage.
template <std::size_t N>
const char* pickText(FuzzedDataProvider& in, const char* const (&table)[N], std::string& storage) {
    if (in.ConsumeBool()) return in.PickValueInArray(table);
    storage = in.ConsumeRandomLengthString(64);
    return storage.c_str();
}

inline bool same(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

inline bool isOneOf(const char* text, const char* const* table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (same(text, table[i])) return true;
    }
    return false;
}

inline StreamBehaviour pickBehaviour(FuzzedDataProvider& in) {
    StreamBehaviour how;
    if (in.ConsumeIntegralInRange<int>(0, 3) != 0) return how;  // a well-behaved stream
    how.piece = in.ConsumeIntegralInRange<std::size_t>(1, 64);
    how.failAt = in.ConsumeBool() ? in.ConsumeIntegralInRange<long>(0, 8) : -1;
    how.overclaims = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    how.stalls = in.ConsumeIntegralInRange<int>(0, 7) == 0;
    return how;
}

// One block's samples of one channel: a level, alternating, one special value
// among them, or all special; true when all stay within kSaneLevel.
template <typename Sample>
bool fill(FuzzedDataProvider& in, Sample* samples, std::uint32_t frames) {
    const int mode = in.ConsumeIntegralInRange<int>(0, 3);
    const Sample level = Sample(in.ConsumeFloatingPointInRange<float>(-1.0f, 1.0f));
    const Sample special = in.PickValueInArray(kSpecialSamples<Sample>);
    const std::uint32_t where = frames > 0 ? in.ConsumeIntegral<std::uint32_t>() % frames : 0;
    bool sane = true;
    for (std::uint32_t i = 0; i < frames; ++i) {
        Sample s = level;
        if (mode == 1 && (i & 1) != 0) s = -level;
        if ((mode == 2 && i == where) || mode == 3) s = special;
        samples[i] = s;
        sane = sane && std::fabs(static_cast<double>(s)) <= kSaneLevel;
    }
    return sane;
}

// One audio port of a process call: guarded channel buffers of either size
// or both, some pointers maybe null; a copy of the inputs' bytes.
struct Port {
    std::vector<std::unique_ptr<GuardedBuffer>> buffers;
    std::vector<float*> data32;
    std::vector<double*> data64;
    std::vector<std::vector<unsigned char>> before;  // the bytes handed in
    clap_audio_buffer_t record{};

    bool guardsIntact() const {
        for (const auto& buffer : buffers) {
            if (!buffer->guardsIntact()) return false;
        }
        return true;
    }
    bool unchanged() const {
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (!before[i].empty() &&
                std::memcmp(buffers[i]->data(), before[i].data(), before[i].size()) != 0) {
                return false;
            }
        }
        return true;
    }
    // Whether the plug-in can read channels 0 and 1 of this size.
    template <typename Sample>
    bool usable(Sample* const* data) const {
        return record.channel_count >= 2 && data != nullptr && data[0] != nullptr &&
               data[1] != nullptr;
    }
};

}  // namespace clap_fuzz
