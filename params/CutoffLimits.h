// The limits a sample rate puts on a cut-off: the highest cut-off allowed at a
// rate, the clamp applied when a program is pushed, and the usable rates.
#pragma once

// Rates the cut-off range can follow. Below 1002 Hz the highest cut-off would
// be 0 Hz or less, under the 20 Hz minimum, which the logarithmic mapping
// cannot represent; above 10 MHz nothing is meaningful any more.
constexpr float kMinSampleRate = 1002.0f;
constexpr float kMaxSampleRate = 10000000.0f;

// True for a finite rate within kMinSampleRate..kMaxSampleRate.
bool isSupportedSampleRate(float rate) noexcept;

// The highest cut-off at a sample rate: half the rate rounded to a multiple of
// 500 Hz by its whole thousands and the rest (44100 -> 22000, 48000 -> 23500).
// Defined for every float: a NaN rate gives NaN, +infinity gives +infinity,
// -infinity gives -infinity, any finite rate (however large, or negative)
// gives the same rounding applied to half of it.
double maxCutoffForRate(float rate) noexcept;

// A cut-off at or above half the rate becomes maxCutoffForRate(rate), one
// below 20 Hz becomes 20, any other comes back as it is. The test is against
// half the rate, not the maximum: at 44100 Hz 22040 passes, 22050 gives 22000.
// A NaN cut-off fails both tests and comes back as NaN; with a NaN rate only
// the 20 Hz floor applies.
double clampCutoff(float cutoff, float rate) noexcept;
