// The correctly rounded functions with a given build of their fast paths: the public functions
// take the fastest build the processor supports, the tests check every build.
#pragma once

#include "math/FastPath.h"

namespace crmath::detail {

double sinWith(const FastPaths& fast, double x) noexcept;
double cosWith(const FastPaths& fast, double x) noexcept;
void sinCosWith(const FastPaths& fast, double x, double& sine, double& cosine) noexcept;
void sinCosPairWith(const FastPaths& fast, const double x[2], double sine[2],
                    double cosine[2]) noexcept;
double expWith(const FastPaths& fast, double x) noexcept;
double logWith(const FastPaths& fast, double x) noexcept;

// The build the public functions use: chosen at their first call, without lock or allocation.
const FastPaths& chosenFastPaths() noexcept;

}  // namespace crmath::detail
