// Placeholder until the correctly rounded implementation lands: forwards to
// the C library so that the rest of the build links.
#include "math/CorrectlyRounded.h"

#include <cmath>

namespace crmath {

double sin(double x) noexcept { return std::sin(x); }
double cos(double x) noexcept { return std::cos(x); }
double exp(double x) noexcept { return std::exp(x); }
double log(double x) noexcept { return std::log(x); }

}  // namespace crmath
