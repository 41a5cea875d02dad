// Test helpers: the frequency response of a designed cascade, evaluated
// directly from its coefficients, and a tolerance for nine-decimal figures.
#pragma once

#include <cmath>
#include <complex>

#include "dsp/FilterSection.h"

// |H(e^{i theta})| of sections 0 .. count - 1, theta in radians per sample.
inline double cascadeMagnitude(const FilterSection* sections, int count, double theta) {
    const std::complex<double> zInv = std::polar(1.0, -theta);
    std::complex<double> response = 1.0;
    for (int k = 0; k < count; ++k) {
        const FilterSection& s = sections[k];
        response *= (s.b0 + zInv * (s.b1 + zInv * s.b2)) / (1.0 + zInv * (s.a1 + zInv * s.a2));
    }
    return std::abs(response);
}

inline double toDecibels(double magnitude) { return 20.0 * std::log10(magnitude); }

// Figures quoted to nine decimals: a little over half a unit of the last one.
constexpr double kNineDecimals = 6e-10;
