// Reference values from GNU MPFR: the correctly rounded double of each function, and the
// exact value to compare approximations with.
#pragma once

#include "tests/math/HardArguments.h"

// f(x) rounded to nearest double, with IEEE double's subnormals, overflow and special values.
double mpfrRounded(MathFunction function, double x);

// |f(x) × 2^-exponent − (hi + lo)|, computed with 400 bits and rounded up to a double; and
// |f(x)| × 2^-exponent.
struct MpfrDistance {
    double distance;
    double magnitude;
};
MpfrDistance mpfrDistance(MathFunction function, double x, double hi, double lo, int exponent);
