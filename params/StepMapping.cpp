// StepMapping: lookups in the step table that never leave its bounds.
#include "params/StepMapping.h"

#include <cmath>

StepMapping::~StepMapping() = default;

double StepMapping::toPlain(double normalized) const noexcept {
    // Written so that a NaN takes the first branch: it would otherwise reach
    // the conversion to an index.
    if (!(normalized > 0.0)) {
        return kOrders[0];
    }
    if (normalized >= 1.0) {
        return kOrders[kNumSteps - 1];
    }
    // normalized lies in (0, 1) here, so the index lies in 0..kNumSteps - 1.
    const int k = static_cast<int>(std::floor(normalized * (kNumSteps - 1) + 0.5));
    return kOrders[k];
}

double StepMapping::toNormalized(double plain) const noexcept {
    if (!(plain > kOrders[0])) {  // NaN included
        return 0.0;
    }
    if (plain >= kOrders[kNumSteps - 1]) {
        return 1.0;
    }
    int k = 1;
    while (kOrders[k] < plain) {  // stops at the last entry at the latest
        ++k;
    }
    return k * static_cast<double>(kStep);
}
