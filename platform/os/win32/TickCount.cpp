// The tick counter of Windows: milliseconds since the system started.
#include "platform/os/TickCount.h"

#include <windows.h>

namespace os {

std::uint32_t tickCount() noexcept { return GetTickCount(); }

}  // namespace os
