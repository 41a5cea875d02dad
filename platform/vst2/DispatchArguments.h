// Checked conversions of the dispatcher's integer and float arguments: a host
// may send any value, and a narrowing that does not fit must not be guessed.
#pragma once

#include <cmath>
#include <limits>

#include "platform/vst2/AEffect.h"

namespace vst2 {

// True and the value when it fits a 32-bit integer.
inline bool fitsInt32(VstIntPtr value, VstInt32& out) noexcept {
    if (value < std::numeric_limits<VstInt32>::min() ||
        value > std::numeric_limits<VstInt32>::max()) {
        return false;
    }
    out = static_cast<VstInt32>(value);
    return true;
}

// The byte a float argument carries (key modifiers), 0 for anything else.
inline unsigned char floatToByte(float value) noexcept {
    if (!(value >= 0.0f && value <= 255.0f)) {
        return 0;
    }
    return static_cast<unsigned char>(value);
}

}  // namespace vst2
