// Sine, cosine, exponential and logarithm of our own, correctly rounded to
// nearest, so that every platform computes the same coefficients.
#pragma once

namespace crmath {

double sin(double x) noexcept;
double cos(double x) noexcept;
double exp(double x) noexcept;
double log(double x) noexcept;

}  // namespace crmath
