// Parameter: master and derived values, and the factory that replaces defaults.
#include "params/Parameter.h"

#include <limits>

#include "base/Allocate.h"
#include "params/LinearMapping.h"
#include "params/NumberFormatter.h"

namespace {

// Double to single precision without leaving the float range: beyond it the
// value becomes an infinity of its sign (and shows as "Huge!").
float toSingle(double value) noexcept {
    constexpr double kMax = std::numeric_limits<float>::max();
    // A NaN fails both comparisons and reaches the cast, which keeps it a NaN. Casting a finite
    // double beyond the float range would be undefined behaviour, hence the tests first.
    if (value > kMax) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -kMax) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace

Parameter::Parameter()
    : info(allocate<ParamInfo>()),
      formatter(allocate<NumberFormatter>()),
      mapping(allocate<LinearMapping>()) {}

// The resets fix the order as info, formatter, mapping; left to themselves, the members would be
// destroyed in the reverse of their declaration order.
Parameter::~Parameter() {
    info.reset();
    formatter.reset();
    mapping.reset();
}

double Parameter::masterFrom(double value, bool valueIsNormalized) const noexcept {
    // A value already in the master's form skips the mapping, so it is neither rounded nor
    // clamped.
    if (valueIsNormalized == normalizedIsMaster) return value;
    return valueIsNormalized ? mapping->toPlain(value) : mapping->toNormalized(value);
}

double Parameter::getNormalized() const noexcept {
    const double value = master.load(std::memory_order_acquire);
    // With a plain master the answer can differ from what setNormalized was given. On a
    // StepMapping, 0.5 is stored as order 8, step 5, and reads back as about 0.5556.
    return normalizedIsMaster ? value : mapping->toNormalized(value);
}

void Parameter::setNormalized(double value) noexcept {
    master.store(masterFrom(value, true), std::memory_order_release);
}

double Parameter::getPlain() const noexcept {
    const double value = master.load(std::memory_order_acquire);
    return normalizedIsMaster ? mapping->toPlain(value) : value;
}

void Parameter::setPlain(double value) noexcept {
    master.store(masterFrom(value, false), std::memory_order_release);
}

ValueText Parameter::getDisplay() const noexcept { return formatter->format(toSingle(getPlain())); }

std::unique_ptr<Parameter> makeParameter(ParamMapping* mapping, ParamInfo* info,
                                         ValueFormatter* formatter, double value,
                                         bool valueIsNormalized) {
    std::unique_ptr<Parameter> parameter(allocate<Parameter>());
    if (mapping != nullptr) {
        // The parameter takes a reference of its own, so the caller's reference stays the caller's
        // to release.
        parameter->mapping = CountedRef<ParamMapping>::retained(mapping);
    }
    if (info != nullptr) {
        parameter->info.reset();
        parameter->info = CountedRef<ParamInfo>::retained(info);
    }
    if (formatter != nullptr) {
        parameter->formatter.reset();
        parameter->formatter = CountedRef<ValueFormatter>::retained(formatter);
    }
    parameter->normalizedIsMaster = valueIsNormalized;
    // The value goes in without passing through the mapping, because the flag set above declares
    // it to be in the master's form already. A value outside the mapping's range is therefore
    // stored as given.
    parameter->master.store(value);
    return parameter;
}
