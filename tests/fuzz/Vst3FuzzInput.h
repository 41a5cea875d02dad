// How fuzz_vst3_host_sequence reads its input: values a host plausibly sends
// from tables (a clear first byte), any value otherwise; the checks of the
// fields the plug-in fills; and the trace of the decoded calls.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/vst3/Vst3Controller.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GuardedBuffer.h"

namespace fuzz_vst3 {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr vst3::int32 kMinInt = std::numeric_limits<vst3::int32>::min();
constexpr vst3::int32 kMaxInt = std::numeric_limits<vst3::int32>::max();

const vst3::int32 kIndices[] = {0, 1, 2, 3, 4, -1, 1000, kMinInt, kMaxInt};
const vst3::ParamID kParamIds[] = {0, 1, 2, 100, 3, 99, 101, 0x80000000u, 0xFFFFFFFFu};
const double kValues[] = {0.0,    0.5,   1.0,    0.25, -0.0,  -1.0, 2.0,
                          1e-310, 1e300, -1e300, kInf, -kInf, kNaN};
const double kRates[] = {44100.0, 48000.0,   96000.0, 192000.0, 8000.0, 1001.9, 1002.0,
                         1e7,     1.00001e7, 0.0,     -44100.0, 1e300,  kInf,   kNaN};
const vst3::int32 kBlockSizes[] = {512, 64, 1, 8192, 0, -1, 4096, kMaxInt, kMinInt};
const vst3::int32 kSampleSizes[] = {vst3::kSample32, vst3::kSample64, 2, -1};
const vst3::int32 kModes[] = {0, 1, 2, -1};  // realtime, prefetch, offline; io modes alike
const vst3::int32 kBusTypes[] = {vst3::kAudio, vst3::kEvent, 2, -1};
const vst3::int32 kDirections[] = {vst3::kInput, vst3::kOutput, 2, -1};
const vst3::int32 kCounts[] = {1, 0, 2, 3, 8, -1, kMinInt};
// Stereo, mono (the centre speaker), none, left alone, 5.1, every speaker.
const vst3::SpeakerArrangement kArrangements[] = {
    vst3::kSpeakerStereo, 1ull << 19, 0, 1, 0x3F, ~0ull};

// A value of the table (first byte even), or any value of the type.
template <typename T, std::size_t N>
T pick(FuzzedDataProvider& in, const T (&table)[N]) {
    if (in.ConsumeBool()) return in.ConsumeIntegral<T>();
    return in.PickValueInArray(table);
}

// A double of the table, or any bit pattern: NaNs with payloads, denormals.
template <std::size_t N>
double pickDouble(FuzzedDataProvider& in, const double (&table)[N]) {
    if (!in.ConsumeBool()) return in.PickValueInArray(table);
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The buffer's bytes from the input (the rest keeps its contents).
inline void fillFrom(FuzzedDataProvider& in, GuardedBuffer& buffer) {
    const auto bytes = in.ConsumeBytes<unsigned char>(buffer.size());
    if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
}

// A record the plug-in fills, in a guarded buffer of its size whose bytes
// are first all nonzero, so a text field left unterminated is seen.
template <typename Record>
Record* blankRecord(GuardedBuffer& buffer) {
    std::memset(buffer.data(), 0x7A, buffer.size());
    return reinterpret_cast<Record*>(buffer.data());
}

inline bool terminated16(const vst3::char16* text, std::size_t units) {
    for (std::size_t i = 0; i < units; ++i) {
        if (text[i] == 0) return true;
    }
    return false;
}

inline bool terminated8(const char* text, std::size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

inline bool isNormalized(double value) { return value >= 0.0 && value <= 1.0; }

}  // namespace fuzz_vst3
