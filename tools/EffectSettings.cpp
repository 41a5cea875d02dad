// The checks a host can make before the plug-in sees a value.
#include "tools/EffectSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "params/CutoffLimits.h"
#include "tools/ToolError.h"

namespace {

// Turns bad settings into usage errors before an effect is touched. The rate is tested first
// because the cut-off limit is derived from it. Slopes are matched by exact equality, which works
// because whole numbers this small are exact in a double.
constexpr double kSlopeSteps[] = {6, 12, 18, 24, 36, 48, 72, 96, 144, 192};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// An option that was not given passes. The finite test comes first because NaN would slip through
// both comparisons after it. The upper bound is exclusive: at 44100 Hz, 22050 is refused and 22049
// accepted.
void checkCutoff(const char* option, const std::optional<double>& cutoff, double sampleRate) {
    if (!cutoff) {
        return;
    }
    const double hz = *cutoff;
    if (!std::isfinite(hz)) {
        throw ToolError::usage(std::string(option) + " " + number(hz) + " is not a frequency");
    }
    if (hz < EffectSettings::kLowestCutoff) {
        throw ToolError::usage(std::string(option) + " " + number(hz) + " Hz is below " +
                               number(EffectSettings::kLowestCutoff) + " Hz");
    }
    if (hz >= sampleRate / 2.0) {
        throw ToolError::usage(std::string(option) + " " + number(hz) +
                               " Hz is at or above half the sample rate (" +
                               number(sampleRate / 2.0) + " Hz)");
    }
}

}  // namespace

void EffectSettings::check(double sampleRate) const {
    // The comparison is negated so that a NaN rate, for which every comparison is false, is
    // refused here too.
    if (!(sampleRate >= kMinSampleRate)) {
        throw ToolError::usage("a sample rate of " + number(sampleRate) +
                               " Hz is too low for the plug-in (it needs " +
                               number(kMinSampleRate) + " Hz or more)");
    }
    if (sampleRate > kMaxSampleRate) {
        throw ToolError::usage("a sample rate of " + number(sampleRate) +
                               " Hz is too high for the plug-in (it serves up to " +
                               number(kMaxSampleRate) + " Hz)");
    }
    // An absent slope skips the search; 12 is found, while 13 or 12.5 runs to the end of the table
    // and is refused.
    if (slope && std::find(std::begin(kSlopeSteps), std::end(kSlopeSteps), *slope) ==
                     std::end(kSlopeSteps)) {
        throw ToolError::usage("--slope " + number(*slope) +
                               " is not a step; use 6, 12, 18, 24, 36, 48, 72, 96, 144 or 192");
    }
    checkCutoff("--left", leftCutoff, sampleRate);
    checkCutoff("--right", rightCutoff, sampleRate);
}
