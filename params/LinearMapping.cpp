// LinearMapping: the straight-line conversion.
#include "params/LinearMapping.h"

// Maps by scale and offset and back: at scale 2 and offset 1, 0.5 becomes 2 and returns as 0.5.
LinearMapping::LinearMapping(double scaleFactor, double offsetValue) noexcept
    : scale(scaleFactor), offset(offsetValue) {}

LinearMapping::~LinearMapping() = default;

double LinearMapping::toPlain(double normalized) const noexcept {
    return normalized * scale + offset;
}

double LinearMapping::toNormalized(double plain) const noexcept {
    // A zero scale has no inverse.
    if (scale == 0.0) {
        return 0.0;
    }
    return (plain - offset) / scale;
}
