// The AVX-512 stereo cascade kernels on 32-bit host buffers.
#include "dsp/WavefrontAvx512.h"

#ifdef TOVERA_X86_KERNELS
StereoFloatCascadeKernel avx512StereoFloatFor(int count) noexcept {
    return WavefrontFamily<Avx512Ops>::stereoFloatFor(count);
}
#endif
