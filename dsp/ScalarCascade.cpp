// The scalar Direct Form II kernel and the end-of-slice flush.
#include "dsp/ScalarCascade.h"

#include <cmath>

void runCascade(FilterSection* sections, int count, const double* in, double* out,
                int frames) noexcept {
    for (int n = 0; n < frames; ++n) {
        double x = in[n];
        for (int k = 0; k < count; ++k) {
            FilterSection& s = sections[k];
            // w[n] = x[n] - a1 w[n-1] - a2 w[n-2];  y[n] = b2 w[n-2] + b1 w[n-1] + b0 w[n],
            // in exactly this evaluation order so that every build gives the same bits.
            const double w = (x - s.a1 * s.s1) - s.a2 * s.s2;
            x = (s.b2 * s.s2 + s.b1 * s.s1) + s.b0 * w;
            s.s2 = s.s1;
            s.s1 = w;
        }
        out[n] = x;
    }
}

namespace {

// Here rather than through flushDenormal, which a position-independent build
// would call through the symbol table for every value.
double flushTiny(double v) noexcept { return std::fabs(v) < kSmallestState ? 0.0 : v; }

int withinLimit(double v) noexcept { return static_cast<int>(std::fabs(v) <= kLargestState); }

}  // namespace

double flushDenormal(double v) noexcept { return flushTiny(v); }

// No early exit and no call per value: every core call ends here.
void flushCascade(FilterSection* sections, int count) noexcept {
    int usable = 1;  // NaN fails the comparison too
    for (int k = 0; k < count; ++k) {
        usable &= withinLimit(sections[k].s1) & withinLimit(sections[k].s2);
    }
    for (int k = 0; k < count; ++k) {
        FilterSection& s = sections[k];
        s.s1 = usable ? flushTiny(s.s1) : 0.0;
        s.s2 = usable ? flushTiny(s.s2) : 0.0;
    }
}
