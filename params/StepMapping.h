// StepMapping: the slope mapping between normalized values and the ten filter
// orders of the step table (6 dB/Oct each).
#pragma once

#include <cstdint>

#include "params/ParamMapping.h"

class StepMapping : public ParamMapping {
public:
    static constexpr int kNumSteps = 10;
    static constexpr std::int32_t kOrders[kNumSteps] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    // 1/9 held in single precision, slightly above 1/9.
    static constexpr float kStep = 1.0f / 9.0f;

    StepMapping() noexcept = default;

    // The nearest step: boundaries at odd multiples of 1/18; at or below 0
    // order 1, at or above 1 order 32. A NaN gives order 1.
    double toPlain(double normalized) const noexcept override;
    // The first order at or above the value, as step number x kStep formed
    // in double precision (order 4 -> 0.33333334); at or below 1 gives 0,
    // at or above 32 exactly 1. A NaN gives 0.
    double toNormalized(double plain) const noexcept override;

protected:
    ~StepMapping() override;
};
