// What the fuzz targets share: the invariant check that ends the run with a
// message libFuzzer keeps, the trace of decoded calls, the samples that break
// filters, and the smallest host callback a plug-in accepts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/vst2/AEffect.h"

inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// TOVERA_FUZZ_TRACE=1 prints the decoded calls of an input.
inline bool tracing() {
    static const bool on = std::getenv("TOVERA_FUZZ_TRACE") != nullptr;
    return on;
}

template <typename... Args>
void trace(const char* format, Args... args) {
    if (tracing()) std::fprintf(stderr, format, args...);
}

inline void trace(const char* text) {
    if (tracing()) std::fputs(text, stderr);
}

// Samples a block may hold besides ordinary levels: zero, subnormals, the
// largest finite ones, infinities and no number.
template <typename Sample>
inline constexpr Sample kSpecialSamples[] = {Sample(0),
                                             Sample(1e-40),
                                             Sample(-1e-310),
                                             Sample(1e30),
                                             std::numeric_limits<Sample>::max(),
                                             std::numeric_limits<Sample>::infinity(),
                                             -std::numeric_limits<Sample>::infinity(),
                                             std::numeric_limits<Sample>::quiet_NaN()};

inline VstIntPtr VST_CALL fuzzHostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*,
                                           float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

inline VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                          void* ptr) {
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
}
