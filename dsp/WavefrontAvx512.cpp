// The wavefront cascade kernels on 512-bit vectors: the family and its mono
// kernels. The stereo kernels come from sources of their own, one a buffer type.
#include "dsp/CascadeKernels.h"

#ifdef TOVERA_X86_KERNELS
#include "dsp/WavefrontAvx512.h"

namespace {

// A cascade of at most four lanes finishes sooner on the narrower vectors (the
// shifts between lanes are shorter), where the AVX2 family takes it.
bool fitsFourLanes(int lanes) noexcept {
    return lanes <= 4 && cascadeIsaSupported(CascadeIsa::kAvx2);
}

MonoCascadeKernel monoFor(int count) noexcept {
    if (fitsFourLanes(count)) return kAvx2CascadeKernels.monoFor(count);
    return WavefrontFamily<Avx512Ops>::monoFor(count);
}

StereoCascadeKernel stereoFor(int count) noexcept {
    if (fitsFourLanes(2 * count)) return kAvx2CascadeKernels.stereoFor(count);
    return avx512StereoFor(count);
}

StereoFloatCascadeKernel stereoFloatFor(int count) noexcept {
    if (fitsFourLanes(2 * count)) return kAvx2CascadeKernels.stereoFloatFor(count);
    return avx512StereoFloatFor(count);
}

}  // namespace

const CascadeKernelFamily kAvx512CascadeKernels = {CascadeIsa::kAvx512, monoFor, stereoFor,
                                                   stereoFloatFor};

#endif
