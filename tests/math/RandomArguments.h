// Random arguments spread over each function's range, and the domains of the two paths.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tests/math/HardArguments.h"

// sin, cos: mostly [−2π, 2π], some magnitudes up to 2^1023; exp: mostly the range of normal
// results, some tiny arguments and subnormal results; log: any positive double, many near 1.
double randomArgument(MathFunction function, std::mt19937_64& generator);

// Whether crmath's fast path, or its accurate path, accepts x.
bool inFastDomain(MathFunction function, double x);
bool inAccurateDomain(MathFunction function, double x);

// `count` random arguments that lie in a path's domain, then the hard arguments that do.
using DomainTest = bool (*)(MathFunction, double);
std::vector<double> argumentsInDomain(MathFunction function, DomainTest inDomain, std::size_t count,
                                      std::uint64_t seed);
