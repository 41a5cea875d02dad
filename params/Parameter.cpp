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

Parameter::~Parameter() {
    info.reset();
    formatter.reset();
    mapping.reset();
}

double Parameter::getNormalized() const noexcept {
    return normalizedIsMaster ? normalized : mapping->toNormalized(plain);
}

void Parameter::setNormalized(double value) noexcept {
    normalized = value;
    plain = mapping->toPlain(value);
}

double Parameter::getPlain() const noexcept {
    return normalizedIsMaster ? mapping->toPlain(normalized) : plain;
}

void Parameter::setPlain(double value) noexcept {
    plain = value;
    normalized = mapping->toNormalized(value);
}

ValueText Parameter::getDisplay() const noexcept { return formatter->format(toSingle(plain)); }

std::unique_ptr<Parameter> makeParameter(ParamMapping* mapping, ParamInfo* info,
                                         ValueFormatter* formatter, double value,
                                         bool valueIsNormalized) {
    std::unique_ptr<Parameter> parameter(allocate<Parameter>());
    if (mapping != nullptr) {
        parameter->mapping = CountedRef<ParamMapping>::retained(mapping);
        parameter->plain = mapping->toPlain(parameter->normalized);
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
    if (valueIsNormalized) {
        parameter->normalized = value;
        parameter->plain = parameter->mapping->toPlain(value);
    } else {
        parameter->plain = value;
        parameter->normalized = parameter->mapping->toNormalized(value);
    }
    return parameter;
}
