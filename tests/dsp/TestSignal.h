// Test helper: reproducible white noise in -1..1 from a small linear congruential generator.
#pragma once

#include <vector>

inline std::vector<double> noise(int frames, unsigned seed) {
    std::vector<double> samples(frames);
    for (double& x : samples) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
    return samples;
}
