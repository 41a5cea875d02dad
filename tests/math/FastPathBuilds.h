// The builds of crmath's fast paths that this processor runs (Dekker's exact products always,
// fused multiply-adds where it has FMA), so that every test checks each of them.
#pragma once

#include <vector>

#include "math/FastPath.h"
#include "tests/math/HardArguments.h"

struct FastPathBuild {
    const char* name;
    const crmath::detail::FastPaths* paths;
};

// Dekker's first; made at the first call.
const std::vector<FastPathBuild>& supportedFastPathBuilds();

// crmath's function with that build of its fast path.
double evaluateWith(const FastPathBuild& build, MathFunction function, double x);
