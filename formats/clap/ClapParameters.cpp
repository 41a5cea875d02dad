// The CLAP parameters: records, values and texts over the core's parameters.
#include "formats/clap/ClapParameters.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/FilterCore.h"
#include "params/ParamIndex.h"
#include "params/Parameter.h"
#include "params/StepMapping.h"

namespace clap_parameters {

namespace {

// The step of an order: the first table order at or above it.
int stepOfOrder(double order) noexcept {
    for (int step = 0; step < StepMapping::kNumSteps; ++step) {
        if (order <= StepMapping::kOrders[step]) return step;
    }
    // An order above the whole table gets the last step, and so does NaN, for which each
    // comparison above is false; the result is thus a valid table index.
    return StepMapping::kNumSteps - 1;
}

// A stepped CLAP value cut to its step, within the table.
int stepOfValue(double value) noexcept {
    // Written as a negation so that NaN lands on step 0 along with zero and negative values.
    if (!(value > 0.0)) return 0;
    // Checked before the cast, so a huge or infinite value never reaches the conversion to int.
    // Below it the cast drops the fraction: 3.7 gives step 3.
    if (value >= kLastSlopeStep) return StepMapping::kNumSteps - 1;
    return static_cast<int>(value);
}

void copyText(char* destination, const char* source, std::size_t capacity) noexcept {
    std::snprintf(destination, capacity, "%s", source);
}

}  // namespace

bool describe(clap_id id, double defaultValue, clap_param_info_t& info) noexcept {
    if (!isParameter(id)) return false;
    // Indexed by id, so the order must follow the parameter ids.
    static constexpr const char* kNames[kCount] = {"Left Cut Frequency", "Right Cut Frequency",
                                                   "Slope"};
    std::memset(&info, 0, sizeof info);
    info.id = id;
    info.flags = kClapParamIsAutomatable;
    copyText(info.name, kNames[id], sizeof info.name);
    if (id == kSlope) {
        info.flags |= kClapParamIsStepped | kClapParamIsEnum;
        info.min_value = 0.0;
        info.max_value = kLastSlopeStep;
    } else {
        info.min_value = kMinCutoff;
        info.max_value = kMaxCutoff;
    }
    info.default_value = defaultValue;
    return true;
}

void apply(FilterCore& core, clap_id id, double value) noexcept {
    if (!isParameter(id) || !std::isfinite(value)) return;
    const int index = static_cast<int>(id);
    if (index == kSlope) {
        // The core keeps the slope as an order, not as a step index, so the index is looked up
        // first: 3.7 becomes step 3 and the core gets kOrders[3].
        core.setParameterPlain(kSlope, StepMapping::kOrders[stepOfValue(value)]);
    } else {
        core.setParameterPlain(index, value);
    }
}

double valueOf(const FilterCore& core, clap_id id) noexcept {
    const Parameter* parameter = isParameter(id) ? core.parameter(static_cast<int>(id)) : nullptr;
    if (parameter == nullptr) return 0.0;
    const double plain = parameter->getPlain();
    return id == kSlope ? static_cast<double>(stepOfOrder(plain)) : plain;
}

bool toText(const FilterCore& core, clap_id id, double value, char* text,
            std::uint32_t capacity) noexcept {
    const Parameter* parameter = isParameter(id) ? core.parameter(static_cast<int>(id)) : nullptr;
    if (parameter == nullptr || text == nullptr || capacity == 0 || !std::isfinite(value)) {
        return false;
    }
    // The text is made from the value passed in, not from the core's current one; the core only
    // lends the parameter's formatter and label.
    const double plain = id == kSlope ? StepMapping::kOrders[stepOfValue(value)] : value;
    const ValueText number = parameter->getFormatter()->format(static_cast<float>(plain));
    const int length =
        std::snprintf(text, capacity, "%s %s", number.c_str(), parameter->getLabel().c_str());
    // snprintf returns the full length without the terminator, even when it cut the text.
    // "4000.000 Hz" has 11 characters, so a capacity of 12 succeeds and 11 fails.
    return length >= 0 && static_cast<std::uint32_t>(length) < capacity;
}

bool fromText(const FilterCore& core, clap_id id, const char* text, double& value) noexcept {
    const Parameter* parameter = isParameter(id) ? core.parameter(static_cast<int>(id)) : nullptr;
    double plain = 0.0;
    if (parameter == nullptr || text == nullptr || !parameter->getFormatter()->parse(text, plain)) {
        return false;
    }
    if (id == kSlope) {
        const double lowest = StepMapping::kOrders[0];
        const double highest = StepMapping::kOrders[StepMapping::kNumSteps - 1];
        // The negated form also refuses NaN. Text outside the table is refused, not clamped,
        // unlike in apply.
        if (!(plain >= lowest && plain <= highest)) return false;
        // An order between two table entries goes to the higher one's step.
        value = stepOfOrder(plain);
        return true;
    }
    if (!(plain >= kMinCutoff && plain <= kMaxCutoff)) return false;
    value = plain;
    return true;
}

}  // namespace clap_parameters
