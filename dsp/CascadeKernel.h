// The cascade arithmetic on plain arrays: the Direct Form II recurrence and the
// state flush. This scalar kernel is the reference every faster kernel must match bit for bit.
#pragma once

#include "dsp/FilterSection.h"

// Runs frames samples through sections 0 .. count - 1, each sample through every
// section in ascending order. in and out may be the same buffer. With count 0
// the output is a copy of the input.
void runCascade(FilterSection* sections, int count, const double* in, double* out,
                int frames) noexcept;

// 0.0 when |v| < 1e-25, v otherwise (a NaN passes unchanged).
double flushDenormal(double v) noexcept;

// End-of-slice care of sections 0 .. count - 1: a cascade holding any state that
// is not finite is cleared to zero (one bad sample must not silence it for
// good); otherwise tiny states are flushed to zero.
void flushCascade(FilterSection* sections, int count) noexcept;
