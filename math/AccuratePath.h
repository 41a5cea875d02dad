// The accurate path of the correctly rounded functions: evaluation in 256-bit fixed point,
// for the arguments whose fast approximation lies too close to a rounding boundary.
#pragma once

#include "math/FixedPoint.h"

namespace crmath::detail {

// Each result is within 2^-244 (absolute, before scaling by a power of two for exp) of the
// exact value; decided is false only if a midpoint between doubles lies that close.
// Domains: expAccurate 2^-54 <= |x|, -746 <= x <= 710; logAccurate x positive, finite and not
// 1; sinAccurate and cosAccurate finite x with |x| >= 2^-27.
Rounded expAccurate(double x) noexcept;
Rounded logAccurate(double x) noexcept;
Rounded sinAccurate(double x) noexcept;
Rounded cosAccurate(double x) noexcept;

}  // namespace crmath::detail
