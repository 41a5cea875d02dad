// Round to nearest and no flush-to-zero for a scope: the SSE control register on
// x86, the C rounding mode elsewhere.
#include "dsp/FloatEnvironment.h"

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86_FP)
#include <xmmintrin.h>

namespace {
constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kRoundingBits = 0x6000;  // 00 = to nearest
constexpr unsigned kDenormalsAreZero = 0x0040;
}  // namespace

ScopedFloatEnvironment::ScopedFloatEnvironment() noexcept : saved(_mm_getcsr()), changed(false) {
    const unsigned wanted = saved & ~(kFlushToZero | kRoundingBits | kDenormalsAreZero);
    if (wanted != saved) {
        _mm_setcsr(wanted);
        changed = true;
    }
}

ScopedFloatEnvironment::~ScopedFloatEnvironment() {
    if (changed) _mm_setcsr(saved);
}

#else
#include <cfenv>

ScopedFloatEnvironment::ScopedFloatEnvironment() noexcept
    : saved(static_cast<unsigned>(std::fegetround())), changed(false) {
    if (static_cast<int>(saved) != FE_TONEAREST) {
        std::fesetround(FE_TONEAREST);
        changed = true;
    }
}

ScopedFloatEnvironment::~ScopedFloatEnvironment() {
    if (changed) std::fesetround(static_cast<int>(saved));
}
#endif
