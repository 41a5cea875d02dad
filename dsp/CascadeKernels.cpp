// The scalar family and the choice of a family by the processor's features.
#include "dsp/CascadeKernels.h"

#include <algorithm>

#include "dsp/ScalarCascade.h"

#ifdef TOVERA_X86_KERNELS
#include "dsp/WavefrontCascade.h"
#endif

void runScalarMono(CascadeLanes& lanes, int count, const double* in, double* out,
                   int frames) noexcept {
    lanes.settle();
    FilterSection* sections = lanes.cascades[0];
    runCascade(sections, count, in, out, frames);
    flushCascade(sections, count);
}

// The literal loop: all of the left channel, then all of the right.
void runScalarStereo(CascadeLanes& lanes, int count, const double* const* in, double* const* out,
                     int frames) noexcept {
    lanes.settle();
    FilterSection* left = lanes.cascades[0];
    FilterSection* right = lanes.cascades[1];
    runCascade(left, count, in[0], out[0], frames);
    runCascade(right, count, in[1], out[1], frames);
    flushCascade(left, count);
    flushCascade(right, count);
}

// The reference on 32-bit buffers: both channels widened, through their
// cascades and rounded, in pieces of a small buffer (the cascade runs sample
// by sample, so the pieces give the same bits as one run). Each piece is read
// whole before it is written, as the vector kernels do, so an output buffer
// may be either input.
void runScalarStereoFloat(CascadeLanes& lanes, int count, const float* const* in, float* const* out,
                          int frames) noexcept {
    lanes.settle();
    constexpr int kPiece = 64;
    double samples[2][kPiece];
    for (int offset = 0; offset < frames; offset += kPiece) {
        const int n = std::min(kPiece, frames - offset);
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < n; ++i) samples[c][i] = static_cast<double>(in[c][offset + i]);
        }
        for (int c = 0; c < 2; ++c) {
            runCascade(lanes.cascades[c], count, samples[c], samples[c], n);
            for (int i = 0; i < n; ++i) out[c][offset + i] = static_cast<float>(samples[c][i]);
        }
    }
    flushCascade(lanes.cascades[0], count);
    flushCascade(lanes.cascades[1], count);
}

namespace {

MonoCascadeKernel scalarMonoFor(int) noexcept { return runScalarMono; }
StereoCascadeKernel scalarStereoFor(int) noexcept { return runScalarStereo; }
StereoFloatCascadeKernel scalarStereoFloatFor(int) noexcept { return runScalarStereoFloat; }

const CascadeKernelFamily kScalarCascadeKernels = {CascadeIsa::kScalar, scalarMonoFor,
                                                   scalarStereoFor, scalarStereoFloatFor};

}  // namespace

const char* cascadeIsaName(CascadeIsa isa) noexcept {
    switch (isa) {
        case CascadeIsa::kScalar:
            return "scalar";
        case CascadeIsa::kSse2:
            return "sse2";
        case CascadeIsa::kAvx2:
            return "avx2";
        case CascadeIsa::kAvx512:
            return "avx512";
    }
    return "unknown";
}

bool cascadeIsaSupported(CascadeIsa isa) noexcept {
#ifdef TOVERA_X86_KERNELS
    // The sample loops ask while the library's static objects are made, maybe
    // before the compiler's own processor detection has run.
    __builtin_cpu_init();
#endif
    switch (isa) {
        case CascadeIsa::kScalar:
            return true;
#ifdef TOVERA_X86_KERNELS
        case CascadeIsa::kSse2:
            return __builtin_cpu_supports("sse2");
        case CascadeIsa::kAvx2:
            return __builtin_cpu_supports("avx2");
        case CascadeIsa::kAvx512:
            return __builtin_cpu_supports("avx512f");
#endif
        default:
            return false;
    }
}

CascadeIsa fastestCascadeIsa() noexcept {
    const CascadeIsa fastestFirst[] = {CascadeIsa::kAvx512, CascadeIsa::kAvx2, CascadeIsa::kSse2};
    for (CascadeIsa isa : fastestFirst) {
        if (cascadeIsaSupported(isa)) return isa;
    }
    return CascadeIsa::kScalar;
}

const CascadeKernelFamily& cascadeKernels(CascadeIsa isa) noexcept {
    if (!cascadeIsaSupported(isa)) return kScalarCascadeKernels;
    switch (isa) {
#ifdef TOVERA_X86_KERNELS
        case CascadeIsa::kSse2:
            return kSse2CascadeKernels;
        case CascadeIsa::kAvx2:
            return kAvx2CascadeKernels;
        case CascadeIsa::kAvx512:
            return kAvx512CascadeKernels;
#endif
        default:
            return kScalarCascadeKernels;
    }
}
