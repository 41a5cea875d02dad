// Relaxed atomic counters of the accurate path's runs.
#include "math/PathCounters.h"

#include <atomic>

namespace crmath::detail {
namespace {

// Tallies accurate-path runs in static arrays indexed by the enumerator's value, so a new Function
// enumerator needs a larger kFunctions or its slot falls outside them.
constexpr int kFunctions = 4;
std::atomic<std::uint32_t> accurateRuns[kFunctions];
std::atomic<std::uint32_t> undecidedRuns[kFunctions];

int slot(Function function) noexcept { return static_cast<int>(function); }

}  // namespace

PathCounts pathCounts(Function function) noexcept {
    // Two separate relaxed loads: a run counted in between can make the pair inconsistent.
    return {accurateRuns[slot(function)].load(std::memory_order_relaxed),
            undecidedRuns[slot(function)].load(std::memory_order_relaxed)};
}

void countAccuratePath(Function function, bool decided) noexcept {
    accurateRuns[slot(function)].fetch_add(1, std::memory_order_relaxed);
    if (!decided) {
        undecidedRuns[slot(function)].fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace crmath::detail
