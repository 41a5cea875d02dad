// The calling thread's processor time, for benchmarks that time their own
// batches (the fastest of many, or two kinds alternated on the same machine),
// and the median of their figures.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
