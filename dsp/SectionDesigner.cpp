// Butterworth high-pass design: a low-pass at the mirror frequency
// (rate / 2 - cutoff), turned into the high-pass by z -> -z.
#include "dsp/SectionDesigner.h"

#include <cmath>

#include "math/CorrectlyRounded.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kInitialRate = 44100.0;
}  // namespace

SectionDesigner::SectionDesigner() noexcept
    : samplePeriod(1.0 / kInitialRate),
      radiansPerHz(kPi * (2.0 / kInitialRate)),
      sampleRate(kInitialRate) {}

void SectionDesigner::setSampleRate(float rate) noexcept {
    if (!(rate > 0.0f) || !std::isfinite(rate)) return;
    sampleRate = rate;
    samplePeriod = 1.0 / sampleRate;
    radiansPerHz = (samplePeriod * kPi) * 2.0;
}

int SectionDesigner::design(double cutoff, int order, FilterSection* sections) const noexcept {
    if (order < 1 || order > kMaxOrder) return 0;
    const double omega = (sampleRate * 0.5 - cutoff) * radiansPerHz;
    const int count = designLowPass(omega, order, sections);
    // z -> -z flips the sign of the odd powers.
    for (int k = 0; k < count; ++k) {
        sections[k].b1 = -sections[k].b1;
        sections[k].a1 = -sections[k].a1;
    }
    return count;
}

const double* SectionDesigner::poleCosines(int order) const noexcept {
    if (order != cosinesOrder) {
        const int pairs = order / 2;
        const double q = 1.0 / static_cast<double>(2 * order);
        for (int j = 0; j < pairs; ++j) {
            const int k = order + 1 + 2 * j;
            cosines[j] = crmath::cos((k * kPi) * q);  // negative: k pi / 2N lies in (pi/2, pi)
        }
        cosinesOrder = order;
    }
    return cosines;
}

int SectionDesigner::designLowPass(double omega, int order,
                                   FilterSection* sections) const noexcept {
    const int count = (order + 1) / 2;
    const bool odd = (order % 2) > 0;
    const int pairs = odd ? count - 1 : count;
    double sn = 0.0;
    double cs = 0.0;
    crmath::sincos(omega, sn, cs);
    const double* poleCos = poleCosines(order);

    // Pole pairs from the least damped to the most damped.
    for (int j = 0; j < pairs; ++j) {
        const double m = poleCos[j] * sn;
        const double g = (1.0 - cs) / ((1.0 - m) + (1.0 - m));
        FilterSection& s = sections[j];
        s.b0 = g;
        s.b1 = g + g;
        s.b2 = g;
        s.a1 = (cs + cs) / (m - 1.0);
        s.a2 = (m + 1.0) / (1.0 - m);
    }
    if (odd) {
        const double h = 1.0 / ((sn + cs) + 1.0);
        FilterSection& s = sections[pairs];
        s.b0 = sn * h;
        s.b1 = sn * h;
        s.b2 = 0.0;
        s.a1 = ((sn - 1.0) - cs) * h;
        s.a2 = 0.0;
    }
    return count;
}

void SectionDesigner::clearStates(FilterSection* sections, int count) noexcept {
    for (int k = 0; k < count; ++k) {
        sections[k].s1 = 0.0;
        sections[k].s2 = 0.0;
    }
}
