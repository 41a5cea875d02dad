// Round to nearest and no flush-to-zero for a scope: the SSE control register on
// x86 (and on 32-bit x86 the x87 rounding too), the C rounding mode elsewhere.
#include "dsp/FloatEnvironment.h"

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86_FP)
#include <xmmintrin.h>

namespace {

constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kRoundingBits = 0x6000;  // 00 = to nearest
constexpr unsigned kDenormalsAreZero = 0x0040;

// On 32-bit x86 the C library still computes on the x87 unit (and returns
// doubles through it), whose rounding control is apart from the SSE one.
#if defined(__i386__) && defined(__GNUC__)
constexpr unsigned kX87RoundingBits = 0x0C00;  // 00 = to nearest

unsigned x87ControlWord() noexcept {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(unsigned word) noexcept {
    const unsigned short value = static_cast<unsigned short>(word);
    __asm__ volatile("fldcw %0" : : "m"(value));
}
#else
constexpr unsigned kX87RoundingBits = 0;
unsigned x87ControlWord() noexcept { return 0; }
void setX87ControlWord(unsigned) noexcept {}
#endif

}  // namespace

ScopedFloatEnvironment::ScopedFloatEnvironment() noexcept
    : saved(_mm_getcsr()), savedX87(x87ControlWord()), changed(false), changedX87(false) {
    const unsigned wanted = saved & ~(kFlushToZero | kRoundingBits | kDenormalsAreZero);
    if (wanted != saved) {
        _mm_setcsr(wanted);
        changed = true;
    }
    const unsigned wantedX87 = savedX87 & ~kX87RoundingBits;
    if (wantedX87 != savedX87) {
        setX87ControlWord(wantedX87);
        changedX87 = true;
    }
}

ScopedFloatEnvironment::~ScopedFloatEnvironment() {
    if (changed) _mm_setcsr(saved);
    if (changedX87) setX87ControlWord(savedX87);
}

#else
#include <cfenv>

ScopedFloatEnvironment::ScopedFloatEnvironment() noexcept
    : saved(static_cast<unsigned>(std::fegetround())),
      savedX87(0),
      changed(false),
      changedX87(false) {
    if (static_cast<int>(saved) != FE_TONEAREST) {
        std::fesetround(FE_TONEAREST);
        changed = true;
    }
}

ScopedFloatEnvironment::~ScopedFloatEnvironment() {
    if (changed) std::fesetround(static_cast<int>(saved));
}
#endif
