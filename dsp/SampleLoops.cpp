// The sample loops: the plain ones, and the choice of the set the processor
// runs best (SampleLoopsSse2.cpp, SampleLoopsAvx2.cpp), made once when the
// library is loaded.
#include "dsp/SampleLoops.h"

#include <algorithm>
#include <cmath>

#include "dsp/CascadeKernels.h"
#include "dsp/SampleLoopSet.h"

// Does the per-channel sample work behind one table of function pointers, bound while the library
// loads. The public functions at the end pass each call to that table, except copySamples, which
// needs no special version. The loops that take a first index process the samples from there on:
// started at 0 they are the whole plain version, started later they finish a block.
void widenFrom(int first, const float* from, double* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) to[i] = static_cast<double>(from[i]);
}

// The cast follows the current rounding mode, so nearest rounding depends on the environment the
// caller has set.
void roundFrom(int first, const double* from, float* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) to[i] = static_cast<float>(from[i]);
}

void accumulateFrom(int first, const double* from, float* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) {
        // Summing in double leaves one rounding to float. With to[i] at 1 and from[i] at 2^-24 +
        // 2^-50 this gives 1 + 2^-23; rounding from[i] first would give 1.
        to[i] = static_cast<float>(static_cast<double>(to[i]) + from[i]);
    }
}

void accumulateFrom(int first, const double* from, double* to, int frames) noexcept {
    for (int i = first; i < frames; ++i) to[i] = to[i] + from[i];
}

namespace {

template <typename Sample>
double largestOf(int first, const Sample* samples, int frames, double start) noexcept {
    double largest = start;
    for (int i = first; i < frames; ++i) {
        // Widening first lets both sample types share the comparison, and loses nothing for
        // floats.
        const double magnitude = std::fabs(static_cast<double>(samples[i]));
        if (magnitude > largest) largest = magnitude;  // a NaN never raises it
    }
    return largest;
}

}  // namespace

double largestFrom(int first, const double* samples, int frames, double start) noexcept {
    return largestOf(first, samples, frames, start);
}

double largestFrom(int first, const float* samples, int frames, double start) noexcept {
    return largestOf(first, samples, frames, start);
}

namespace {

// The table's signatures have no first index, so these wrappers fix it at 0.
void widenPlain(const float* from, double* to, int frames) noexcept {
    widenFrom(0, from, to, frames);
}
void roundPlain(const double* from, float* to, int frames) noexcept {
    roundFrom(0, from, to, frames);
}
void accumulateFloatPlain(const double* from, float* to, int frames) noexcept {
    accumulateFrom(0, from, to, frames);
}
void accumulateDoublePlain(const double* from, double* to, int frames) noexcept {
    accumulateFrom(0, from, to, frames);
}
double largestPlain(const double* samples, int frames, double start) noexcept {
    return largestFrom(0, samples, frames, start);
}
double largestFloatPlain(const float* samples, int frames, double start) noexcept {
    return largestFrom(0, samples, frames, start);
}

}  // namespace

// Filled by position, so the order must match the struct. round and accumulateFloat have the same
// type: swapping them would still compile.
const SampleLoopSet kPlainSampleLoops = {widenPlain,           roundPlain,
                                         accumulateFloatPlain, accumulateDoublePlain,
                                         largestPlain,         largestFloatPlain};

#ifdef TOVERA_X86_KERNELS
const SampleLoopSet& kBaselineSampleLoops = kSse2SampleLoops;
#else
const SampleLoopSet& kBaselineSampleLoops = kPlainSampleLoops;
#endif

namespace {

const SampleLoopSet& fastestLoops() noexcept {
#ifdef TOVERA_X86_KERNELS
    // Tested before the set is handed out, since a processor without AVX2 cannot execute those
    // loops.
    if (cascadeIsaSupported(CascadeIsa::kAvx2)) return kAvx2SampleLoops;
#endif
    return kBaselineSampleLoops;
}

// Chosen while the library loads, before any audio can run.
const SampleLoopSet& loops = fastestLoops();

}  // namespace

void widenSamples(const float* from, double* to, int frames) noexcept {
    // One indirect call per block, not per sample.
    loops.widen(from, to, frames);
}

void copySamples(const double* from, double* to, int frames) noexcept {
    // A negative count would give std::copy a reversed range.
    if (frames > 0) std::copy(from, from + frames, to);
}

void roundSamples(const double* from, float* to, int frames) noexcept {
    loops.round(from, to, frames);
}

void accumulateSamples(const double* from, float* to, int frames) noexcept {
    loops.accumulateFloat(from, to, frames);
}

void accumulateSamples(const double* from, double* to, int frames) noexcept {
    loops.accumulateDouble(from, to, frames);
}

// Passing an earlier result as start carries a maximum across several calls; 0.0 begins afresh.
double largestMagnitude(const double* samples, int frames, double start) noexcept {
    return loops.largest(samples, frames, start);
}
double largestMagnitude(const float* samples, int frames, double start) noexcept {
    return loops.largestFloat(samples, frames, start);
}
