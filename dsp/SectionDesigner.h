// SectionDesigner: the coefficients of a digital Butterworth high-pass of a given
// order and cut-off, as a cascade of second-order sections (plus one first-order
// section for odd orders), by the bilinear transform with prewarping.
#pragma once

#include "dsp/FilterSection.h"

class SectionDesigner {
public:
    static constexpr int kMaxOrder = 64;  // 32 sections, the capacity of a cascade

    SectionDesigner() noexcept;  // 44100 Hz

    // Takes the rate only when it is a finite number above 0; otherwise keeps the previous one.
    void setSampleRate(float sampleRate) noexcept;
    double getSampleRate() const noexcept { return sampleRate; }

    // Writes b0 .. a2 of sections 0 .. count - 1 and nothing else (no state, no
    // section behind them) and returns count = (order + 1) / 2. Needs
    // 0 < cutoff < sampleRate / 2; an order outside 1 .. kMaxOrder writes nothing
    // and returns 0. The pole-angle cosines depend on the order alone: they
    // are computed at the first design of an order and kept until another
    // order comes (the same correctly rounded values, so the same bits).
    // One thread at a time per designer.
    int design(double cutoff, int order, FilterSection* sections) const noexcept;
    // Both channels' designs at once, each exactly as design() makes it, for little
    // more than the time of one.
    int designPair(double leftCutoff, double rightCutoff, int order, FilterSection* leftSections,
                   FilterSection* rightSections) const noexcept;

    // Sets s1 and s2 of sections 0 .. count - 1 to 0.
    static void clearStates(FilterSection* sections, int count) noexcept;

private:
    // The low-pass prototype's angle (radians per sample) for a high-pass cut-off.
    double mirrorAngle(double cutoff) const noexcept;
    // The cosines of the pole pairs' angles for order, computed when the
    // order differs from the one they hold.
    const double* poleCosines(int order) const noexcept;

    double samplePeriod;  // 1 / sampleRate, seconds
    double radiansPerHz;  // 2 pi / sampleRate
    double sampleRate;    // Hz
    mutable double cosines[kMaxOrder / 2] = {};
    mutable int cosinesOrder = 0;  // the order cosines hold; 0 for none
};
