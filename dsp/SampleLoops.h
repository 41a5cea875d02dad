// SampleLoops: the frame's loops over one channel's samples (widening, rounding,
// accumulating, copying, the peak), four frames per iteration, in vectors where
// the processor has them. Each gives the bits of its plain one-sample-at-a-time form.
#pragma once

// to[i] = from[i], widened exactly.
void widenSamples(const float* from, double* to, int frames) noexcept;
void copySamples(const double* from, double* to, int frames) noexcept;
// to[i] = from[i] rounded to the nearest float.
void roundSamples(const double* from, float* to, int frames) noexcept;
// to[i] = to[i] + from[i], the sum formed in double (and then rounded to float).
void accumulateSamples(const double* from, float* to, int frames) noexcept;
void accumulateSamples(const double* from, double* to, int frames) noexcept;
// The largest of start and every |samples[i]|; a NaN never raises it.
double largestMagnitude(const double* samples, int frames, double start) noexcept;
double largestMagnitude(const float* samples, int frames, double start) noexcept;
