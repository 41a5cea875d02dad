// The system's millisecond tick counter: 32 bits, wrapping around after about
// 49.7 days, so that times are compared by their difference.
#pragma once

#include <cstdint>

namespace os {

// Any thread: milliseconds of a monotonic clock, modulo 2^32.
std::uint32_t tickCount() noexcept;

}  // namespace os
