// How often each function needed its accurate path, and how often even that could not decide
// (never expected): relaxed atomic counters touched only off the fast path, read by the tests.
#pragma once

#include <cstdint>

namespace crmath::detail {

enum class Function { kSin, kCos, kExp, kLog };

struct PathCounts {
    std::uint32_t accurate;   // the fast path's rounding test failed
    std::uint32_t undecided;  // the accurate path's rounding test failed too
};

PathCounts pathCounts(Function function) noexcept;
void countAccuratePath(Function function, bool decided) noexcept;

}  // namespace crmath::detail
