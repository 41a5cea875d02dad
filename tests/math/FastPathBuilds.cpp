// The supported fast-path builds, and the functions evaluated with one of them.
#include "tests/math/FastPathBuilds.h"

#include "math/CorrectlyRoundedWith.h"

using crmath::detail::ExactProducts;

const std::vector<FastPathBuild>& supportedFastPathBuilds() {
    // The list is built once, when control first gets here, and then lives to the program's end,
    // so the returned reference stays valid and the processor is asked only once.
    static const std::vector<FastPathBuild> builds = [] {
        // Dekker's build goes in without a support check, so the list is never empty and callers
        // may take builds[0] as the one to compare the others with.
        std::vector<FastPathBuild> list = {
            {"Dekker", &crmath::detail::fastPaths(ExactProducts::kDekker)}};
        if (crmath::detail::exactProductsSupported(ExactProducts::kFused)) {
            list.push_back({"fused", &crmath::detail::fastPaths(ExactProducts::kFused)});
        }
        return list;
    }();
    return builds;
}

double evaluateWith(const FastPathBuild& build, MathFunction function, double x) {
    switch (function) {
        case MathFunction::kSin:
            return crmath::detail::sinWith(*build.paths, x);
        case MathFunction::kCos:
            return crmath::detail::cosWith(*build.paths, x);
        case MathFunction::kExp:
            return crmath::detail::expWith(*build.paths, x);
        case MathFunction::kLog:
            return crmath::detail::logWith(*build.paths, x);
    }
    return 0.0;
}
