// The tick counter from the monotonic clock, which no change of the wall
// clock moves.
#include "platform/os/TickCount.h"

#include <ctime>

namespace os {

std::uint32_t tickCount() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

}  // namespace os
