// Butterworth high-pass design: a low-pass at the mirror frequency
// (rate / 2 - cutoff), turned into the high-pass by z -> -z.
#include "dsp/SectionDesigner.h"

#include <cmath>

#include "math/CorrectlyRounded.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kInitialRate = 44100.0;

#if defined(__GNUC__)
#define TOVERA_DESIGN_PAIRS 1
// Two designs side by side, each lane rounded as a double: the same bits as two designs.
using DoublePair = double __attribute__((vector_size(16)));
#endif

template <class T>
struct Coefficients {
    T b0, b1, b2, a1, a2;
};

// The low-pass prototype's sections from the sine and cosine of its angle (radians per
// sample), handed to store(k, coefficients of section k) in order; returns their count.
// T is double, or DoublePair for two designs at once.
template <class T, class Store>
int lowPassSections(T sn, T cs, int order, const double* poleCos, Store store) noexcept {
    const int count = (order + 1) / 2;
    const bool odd = (order % 2) > 0;
    const int pairs = odd ? count - 1 : count;
    // Pole pairs from the least damped to the most damped.
    for (int j = 0; j < pairs; ++j) {
        const T m = poleCos[j] * sn;
        const T g = (1.0 - cs) / ((1.0 - m) + (1.0 - m));
        store(j, Coefficients<T>{g, g + g, g, (cs + cs) / (m - 1.0), (m + 1.0) / (1.0 - m)});
    }
    if (odd) {
        const T h = 1.0 / ((sn + cs) + 1.0);
        store(pairs, Coefficients<T>{sn * h, sn * h, T{}, ((sn - 1.0) - cs) * h, T{}});
    }
    return count;
}

// The high-pass section from the low-pass one: z -> -z flips the sign of the odd powers.
void storeHighPass(FilterSection& s, double b0, double b1, double b2, double a1,
                   double a2) noexcept {
    s.b0 = b0;
    s.b1 = -b1;
    s.b2 = b2;
    s.a1 = -a1;
    s.a2 = a2;
}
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

double SectionDesigner::mirrorAngle(double cutoff) const noexcept {
    return (sampleRate * 0.5 - cutoff) * radiansPerHz;
}

int SectionDesigner::design(double cutoff, int order, FilterSection* sections) const noexcept {
    if (order < 1 || order > kMaxOrder) return 0;
    double sn = 0.0;
    double cs = 0.0;
    crmath::sincos(mirrorAngle(cutoff), sn, cs);
    return lowPassSections(sn, cs, order, poleCosines(order),
                           [sections](int k, const Coefficients<double>& c) {
                               storeHighPass(sections[k], c.b0, c.b1, c.b2, c.a1, c.a2);
                           });
}

int SectionDesigner::designPair(double leftCutoff, double rightCutoff, int order,
                                FilterSection* leftSections,
                                FilterSection* rightSections) const noexcept {
#ifdef TOVERA_DESIGN_PAIRS
    if (order < 1 || order > kMaxOrder) return 0;
    const double omega[2] = {mirrorAngle(leftCutoff), mirrorAngle(rightCutoff)};
    double sn[2] = {0.0, 0.0};
    double cs[2] = {0.0, 0.0};
    crmath::sincosPair(omega, sn, cs);
    return lowPassSections(
        DoublePair{sn[0], sn[1]}, DoublePair{cs[0], cs[1]}, order, poleCosines(order),
        [=](int k, const Coefficients<DoublePair>& c) {
            storeHighPass(leftSections[k], c.b0[0], c.b1[0], c.b2[0], c.a1[0], c.a2[0]);
            storeHighPass(rightSections[k], c.b0[1], c.b1[1], c.b2[1], c.a1[1], c.a2[1]);
        });
#else
    design(leftCutoff, order, leftSections);
    return design(rightCutoff, order, rightSections);
#endif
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

void SectionDesigner::clearStates(FilterSection* sections, int count) noexcept {
    for (int k = 0; k < count; ++k) {
        sections[k].s1 = 0.0;
        sections[k].s2 = 0.0;
    }
}
