// NumberFormatter: a value as eight characters of fixed-width decimal text
// (4000 -> "4000.000", -1.5 -> "-1.50000"), the default value text.
#pragma once

#include "params/ValueFormatter.h"

class NumberFormatter : public ValueFormatter {
public:
    NumberFormatter() noexcept = default;

    // The digits are cut, not rounded, after the value is raised by one part
    // in ten million. Beyond eight characters the text is "Huge!", for a NaN
    // it is "NaN". Digits come from floor, fmod and products in double
    // precision only, never from the C runtime's printf, so every platform
    // writes the same text.
    ValueText format(float value) const noexcept override;
    // A decimal number, as readDecimalText reads it.
    bool parse(const char* text, double& value) const noexcept override;

protected:
    ~NumberFormatter() override;
};
