// The calling thread's processor time, for benchmarks that time their own
// batches (the fastest of many, or two kinds alternated on the same machine).
#pragma once

#include <time.h>

inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
