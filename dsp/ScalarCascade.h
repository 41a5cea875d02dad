// The cascade arithmetic on plain arrays: the Direct Form II recurrence and the
// state flush. This scalar kernel is the reference every faster kernel must match bit for bit.
#pragma once

#include "dsp/FilterSection.h"

// Runs frames samples through sections 0 .. count - 1, each sample through every
// section in ascending order. in and out may be the same buffer. With count 0
// the output is a copy of the input.
void runCascade(FilterSection* sections, int count, const double* in, double* out,
                int frames) noexcept;

// A state below this in magnitude is flushed to zero at the end of a call:
// far under anything audible, and it keeps the recurrence out of denormals.
constexpr double kSmallestState = 1e-25;

// 0.0 when |v| < kSmallestState, v otherwise (a NaN passes unchanged).
double flushDenormal(double v) noexcept;

// A state beyond this comes from no audio: even a 20 Hz section at 10 MHz
// carries only about 1e10 times a constant full-scale input, so a non-finite
// or absurd sample got in. Left alone, a huge finite state rings out as
// infinities in 32-bit host buffers for seconds.
constexpr double kLargestState = 1e30;

// End-of-slice care of sections 0 .. count - 1: a cascade holding any state that
// is NaN or beyond kLargestState in magnitude is cleared to zero (one bad
// sample must not silence it for good, nor make it ring out as infinities);
// otherwise tiny states are flushed to zero.
void flushCascade(FilterSection* sections, int count) noexcept;
