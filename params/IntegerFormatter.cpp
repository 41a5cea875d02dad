// IntegerFormatter: rounding with a guarded conversion, digits by to_chars.
#include "params/IntegerFormatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "params/DecimalText.h"

// Converts between a plain value and its scaled whole-number text; parsing divides by the scale
// that formatting multiplies by.
IntegerFormatter::~IntegerFormatter() = default;

bool IntegerFormatter::parse(const char* text, double& value) const noexcept {
    double number = 0.0;
    if (scale == 0.0 || !readDecimalText(text, number)) return false;
    value = number / scale;
    return true;
}

ValueText IntegerFormatter::format(float value) const noexcept {
    // Ties round upwards: 2.5 gives 3, -2.5 gives -2.
    const double rounded = std::floor(value * scale + 0.5);
    // Tested first, since a NaN would fail the range check below and read "Huge!".
    if (std::isnan(rounded)) {
        return ValueText("NaN");
    }
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
        return ValueText("Huge!");
    }
    // Zero-filled with the last byte held back, because to_chars writes no terminator.
    char text[ValueText::kCapacity] = {};
    // Fits: at most 11 characters for a 32-bit integer.
    std::to_chars(text, text + sizeof(text) - 1, static_cast<std::int32_t>(rounded));
    return ValueText(text);
}
