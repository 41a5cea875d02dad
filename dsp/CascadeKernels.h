// The family of cascade kernels: the scalar reference and the vector kernels
// for each instruction set, all giving the same bits, and the choice among them
// by what the processor offers.
#pragma once

#include "dsp/CascadeLanes.h"

// The vector kernels are built for x86 processors (32 and 64 bits) only.
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define TOVERA_X86_KERNELS 1
#endif

// The instruction sets a kernel family is built for, slowest first.
enum class CascadeIsa { kScalar, kSse2, kAvx2, kAvx512 };

constexpr int kCascadeIsaCount = 4;
constexpr int kMaxCascadeSections = 32;

// A kernel does the cascade work of one core call: the samples through the
// sections, then the end-of-call flush of their state (flushCascade). It works
// on the cascades of lanes: a vector kernel keeps their state in its lanes
// between calls (lanes.settle() puts it back), the reference on the sections.

// One channel: frames samples of in through sections 0 .. count - 1 of
// lanes.cascades[0] into out.
using MonoCascadeKernel = void (*)(CascadeLanes& lanes, int count, const double* in, double* out,
                                   int frames) noexcept;
// Two channels, each through its own cascade of count sections: in[0] through
// lanes.cascades[0] (left) into out[0], in[1] through lanes.cascades[1] (right)
// into out[1].
using StereoCascadeKernel = void (*)(CascadeLanes& lanes, int count, const double* const* in,
                                     double* const* out, int frames) noexcept;
// The same on 32-bit buffers: each sample widened to double as it is taken,
// each output rounded to the nearest float as it is stored.
using StereoFloatCascadeKernel = void (*)(CascadeLanes& lanes, int count, const float* const* in,
                                          float* const* out, int frames) noexcept;

// Every kernel of a family gives the bits of runCascade and flushCascade (per
// channel) for any input and block length and leaves the same s1 and s2
// behind (once settled), whichever kernels ran on the lanes before; in and
// out may be the same buffer (per channel). A family picks its
// kernel per section count (0 .. kMaxCascadeSections), once per configuration.
struct CascadeKernelFamily {
    CascadeIsa isa;
    MonoCascadeKernel (*monoFor)(int count) noexcept;
    StereoCascadeKernel (*stereoFor)(int count) noexcept;
    StereoFloatCascadeKernel (*stereoFloatFor)(int count) noexcept;
};

// "scalar", "sse2", "avx2", "avx512".
const char* cascadeIsaName(CascadeIsa isa) noexcept;
// Whether this build has the family and this processor can run it.
bool cascadeIsaSupported(CascadeIsa isa) noexcept;
// The fastest family this processor can run.
CascadeIsa fastestCascadeIsa() noexcept;
// The family for isa; the scalar family when isa is not supported.
const CascadeKernelFamily& cascadeKernels(CascadeIsa isa) noexcept;
