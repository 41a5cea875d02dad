// SampleLoopSet: one instruction set's versions of the sample loops, and the
// plain one-sample-at-a-time loops every version finishes its blocks with.
#pragma once

struct SampleLoopSet {
    void (*widen)(const float* from, double* to, int frames) noexcept;
    void (*round)(const double* from, float* to, int frames) noexcept;
    void (*accumulateFloat)(const double* from, float* to, int frames) noexcept;
    void (*accumulateDouble)(const double* from, double* to, int frames) noexcept;
    double (*largest)(const double* samples, int frames, double start) noexcept;
    double (*largestFloat)(const float* samples, int frames, double start) noexcept;
};

// The plain versions, the SSE2 and AVX2 ones (x86 builds only; AVX2 used where
// the processor has it), and those every processor of the build runs (SSE2 on
// x86, plain elsewhere).
extern const SampleLoopSet kPlainSampleLoops;
extern const SampleLoopSet kSse2SampleLoops;
extern const SampleLoopSet kAvx2SampleLoops;
extern const SampleLoopSet& kBaselineSampleLoops;

// Samples first .. frames - 1, one at a time: the reference of each loop.
void widenFrom(int first, const float* from, double* to, int frames) noexcept;
void roundFrom(int first, const double* from, float* to, int frames) noexcept;
void accumulateFrom(int first, const double* from, float* to, int frames) noexcept;
void accumulateFrom(int first, const double* from, double* to, int frames) noexcept;
double largestFrom(int first, const double* samples, int frames, double start) noexcept;
double largestFrom(int first, const float* samples, int frames, double start) noexcept;
