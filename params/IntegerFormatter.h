// IntegerFormatter: a value times a scale, rounded to a whole number
// (the slope: order 4 at scale 6 -> "24").
#pragma once

#include "params/ValueFormatter.h"

class IntegerFormatter : public ValueFormatter {
public:
    IntegerFormatter() noexcept = default;

    void setScale(double factor) noexcept { scale = factor; }
    double getScale() const noexcept { return scale; }

    // floor(value x scale + 0.5) in decimal, as "%d" writes it. A NaN gives
    // "NaN" and a result beyond the 32-bit range "Huge!", so no value reaches
    // an integer conversion it does not fit.
    ValueText format(float value) const noexcept override;
    // A decimal number divided by the scale ("24" at scale 6 -> 4).
    bool parse(const char* text, double& value) const noexcept override;

protected:
    ~IntegerFormatter() override;

private:
    double scale = 1.0;
};
