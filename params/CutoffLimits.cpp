// The highest cut-off for a sample rate and the clamp of a pushed cut-off.
#include "params/CutoffLimits.h"

#include <cmath>

namespace {
constexpr double kMinCutoff = 20.0;
}

bool isSupportedSampleRate(float rate) noexcept {
    return rate >= kMinSampleRate && rate <= kMaxSampleRate;  // false for NaN
}

double maxCutoffForRate(float rate) noexcept {
    const float half = rate * 0.5f;
    // Truncation through std::trunc rather than a conversion to int: the same
    // whole numbers wherever an int would hold them, and no undefined
    // behaviour for a NaN, an infinite or a huge rate.
    const double thousands = std::trunc(half * 0.001f);
    const double base = thousands * 1000.0;
    const double rest = std::trunc(half - base);
    if (rest < 50.0) {
        return base - 500.0;
    }
    if (rest <= 500.0) {
        return base;
    }
    return base + 500.0;
}

double clampCutoff(float cutoff, float rate) noexcept {
    if (cutoff * 2.0f >= rate) {
        return maxCutoffForRate(rate);
    }
    if (cutoff < kMinCutoff) {
        return kMinCutoff;
    }
    return cutoff;
}
