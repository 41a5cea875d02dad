// The AVX-512 stereo cascade kernels on 64-bit host buffers.
#include "dsp/WavefrontAvx512.h"

#ifdef TOVERA_X86_KERNELS
StereoCascadeKernel avx512StereoFor(int count) noexcept {
    return WavefrontFamily<Avx512Ops>::stereoFor(count);
}
#endif
