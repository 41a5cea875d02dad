// LogFrequencyMapping: exponential conversions through the precomputed range.
#include "params/LogFrequencyMapping.h"

#include "math/CorrectlyRounded.h"
#include "params/CutoffLimits.h"

// Turns a normalized position into a frequency and back, so that equal steps of the position
// multiply the frequency by equal factors. Both directions read the one FrequencyRange, so a
// maximum moved by setSampleRate shows in the next conversion.
LogFrequencyMapping::LogFrequencyMapping() noexcept : range(kMinHz, kInitialMaxHz) {}

LogFrequencyMapping::~LogFrequencyMapping() = default;

double LogFrequencyMapping::toPlain(double normalized) const noexcept {
    // From 20 to 22000 Hz, 0.5 gives 20 * sqrt(1100), about 663 Hz.
    const double f = range.getMin() * crmath::exp(normalized * range.getLogRatio());
    if (f < range.getMin()) {
        return range.getMin();
    }
    if (f > range.getMax()) {
        return range.getMax();
    }
    return f;
}

double LogFrequencyMapping::toNormalized(double plain) const noexcept {
    if (plain < 0.0) {
        return 0.0;  // the logarithm of a negative frequency would be NaN
    }
    const double n = crmath::log(plain * range.getInvMin()) * range.getInvLogRatio();
    // A NaN fails both comparisons and is returned.
    if (n < 0.0) {
        return 0.0;
    }
    if (n > 1.0) {
        return 1.0;
    }
    return n;
}

void LogFrequencyMapping::setSampleRate(float rate) noexcept {
    if (isSupportedSampleRate(rate)) {
        range.setMax(maxCutoffForRate(rate));
    }
}
