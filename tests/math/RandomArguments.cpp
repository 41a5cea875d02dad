// Random arguments and path domains for the tests of the correctly rounded functions.
#include "tests/math/RandomArguments.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Draws test arguments from several ranges per function and decides which of them a path accepts.
// argumentsInDomain drives the rest: it draws from randomArgument with one seeded generator, keeps
// what the given domain test accepts, then appends the matching hard arguments. Each draw advances
// the generator, so adding or reordering draws changes the arguments that follow for the same
// seed.
constexpr double kTwoPi = 6.283185307179586;

// The top 53 bits convert to double without rounding, so the result is a multiple of 2^-53 in [0,
// 1).
double unit(std::mt19937_64& g) { return static_cast<double>(g() >> 11) * 0x1p-53; }

double uniform(std::mt19937_64& g, double low, double high) { return low + (high - low) * unit(g); }

// Magnitude spread evenly over the binary exponents of [2^low, 2^high], random sign.
double logUniform(std::mt19937_64& g, double lowExponent, double highExponent) {
    const double magnitude = std::exp2(uniform(g, lowExponent, highExponent));
    return (g() & 1) != 0 ? magnitude : -magnitude;
}

double randomPositiveDouble(std::mt19937_64& g) {  // every finite positive bit pattern alike
    for (;;) {
        const std::uint64_t bits = g() & 0x7fffffffffffffffu;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (x > 0.0 && std::isfinite(x)) {
            return x;
        }
    }
}

}  // namespace

double randomArgument(MathFunction function, std::mt19937_64& g) {
    // Weights in twentieths: for sin and cos, slots 0 to 15 (80 %) give the uniform range, 16 to
    // 18 moderate magnitudes and 19 the huge ones.
    const int slot = static_cast<int>(g() % 20);
    switch (function) {
        case MathFunction::kSin:
        case MathFunction::kCos:
            if (slot < 16) {
                return uniform(g, -kTwoPi, kTwoPi);
            }
            return slot < 19 ? logUniform(g, -30, 19) : logUniform(g, 19, 1023.9);
        case MathFunction::kExp:
            if (slot < 18) {
                return uniform(g, -708.39, 709.78);
            }
            return slot < 19 ? logUniform(g, -60, 0) : uniform(g, -745.2, -708.39);
        case MathFunction::kLog:
            if (slot < 10) {
                return randomPositiveDouble(g);
            }
            if (slot < 16) {
                return uniform(g, 0.5, 2.0);
            }
            // The sign puts arguments on both sides of 1. An offset of +2^-53 is a tie that rounds
            // to exactly 1.0, which both domain tests reject.
            return 1.0 + logUniform(g, -53, -5);
    }
    return 0.0;
}

bool inFastDomain(MathFunction function, double x) {
    const double ax = std::fabs(x);
    switch (function) {
        case MathFunction::kSin:
            return ax >= 0x1p-26 && ax <= 0x1p19;
        case MathFunction::kCos:
            return ax >= 0x1p-27 && ax <= 0x1p19;
        case MathFunction::kExp:
            // The lower bound on ax rejects zeros and NaN, as comparisons with NaN are false.
            return ax >= 0x1p-54 && x >= -707.0 && x <= 709.79;
        case MathFunction::kLog:
            return x > 0.0 && x != 1.0 && std::isfinite(x);
    }
    return false;
}

bool inAccurateDomain(MathFunction function, double x) {
    const double ax = std::fabs(x);
    switch (function) {
        case MathFunction::kSin:
        case MathFunction::kCos:
            return ax >= 0x1p-27 && std::isfinite(x);
        case MathFunction::kExp:
            return ax >= 0x1p-54 && x >= -746.0 && x <= 709.79;
        case MathFunction::kLog:
            return x > 0.0 && x != 1.0 && std::isfinite(x);
    }
    return false;
}

std::vector<double> argumentsInDomain(MathFunction function, DomainTest inDomain, std::size_t count,
                                      std::uint64_t seed) {
    std::vector<double> arguments;
    std::mt19937_64 generator(seed);
    // Ends only if inDomain accepts some of what randomArgument draws for this function.
    while (arguments.size() < count) {
        const double x = randomArgument(function, generator);
        if (inDomain(function, x)) {
            arguments.push_back(x);
        }
    }
    for (const MathCase& c : hardArguments()) {
        if (c.function == function && inDomain(function, c.x)) {
            arguments.push_back(c.x);
        }
    }
    return arguments;
}
