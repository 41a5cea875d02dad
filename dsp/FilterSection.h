// FilterSection: one section of a high-pass cascade, its five coefficients and
// its Direct Form II state, as seven doubles in a fixed order.
#pragma once

// A new section is the identity: b0 = 1, everything else 0.
struct FilterSection {
    double b0 = 1.0;  // applied to w[n]
    double b1 = 0.0;  // applied to w[n-1]
    double b2 = 0.0;  // applied to w[n-2]
    double a1 = 0.0;  // denominator 1 + a1 z^-1 + a2 z^-2
    double a2 = 0.0;
    double s1 = 0.0;  // state w[n-1]
    double s2 = 0.0;  // state w[n-2]
};
