// FrequencyRange: keeps the mapping constants in step with the maximum.
#include "params/FrequencyRange.h"

#include "math/CorrectlyRounded.h"

FrequencyRange::FrequencyRange(double minHz, double maxHz) noexcept
    : logRatio(crmath::log(maxHz / minHz)),
      invLogRatio(1.0 / logRatio),
      invMin(1.0 / minHz),
      min(minHz),
      max(maxHz) {}

void FrequencyRange::setMax(double maxHz) noexcept {
    max = maxHz;
    invMin = 1.0 / min;
    logRatio = crmath::log(invMin * maxHz);
    invLogRatio = 1.0 / logRatio;
}
