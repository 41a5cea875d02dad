// Searches random arguments for those whose fast approximation cannot be rounded safely, and
// prints them with their distance from a rounding midpoint measured with GNU MPFR; the
// hardest went into HardArguments.cpp. Usage: math_find_hard_arguments [count per range]
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "math/FastPath.h"

namespace {

using crmath::detail::Approximation;
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Range {
    const char* name;
    Approximation (*fast)(double) noexcept;
    MpfrFunction exact;
    double low;
    double high;
};

// How many bits past the 53rd the exact result agrees with a midpoint between two doubles.
double midpointCloseness(MpfrFunction f, double x) {
    mpfr_t in, out, rounded, distance;
    mpfr_inits2(300, out, rounded, distance, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(in, 53);
    mpfr_set_d(in, x, MPFR_RNDN);
    f(out, in, MPFR_RNDN);
    mpfr_set_prec(rounded, 54);  // the nearest number on the grid of doubles and midpoints
    mpfr_set(rounded, out, MPFR_RNDN);
    mpfr_sub(distance, out, rounded, MPFR_RNDN);
    const double bits = mpfr_zero_p(distance)
                            ? 300.0
                            : static_cast<double>(mpfr_get_exp(out) - mpfr_get_exp(distance)) - 54;
    mpfr_clears(in, out, rounded, distance, static_cast<mpfr_ptr>(nullptr));
    return bits;
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 10000000;
    using crmath::detail::ExactProducts;
    // Every build gives the same approximations; the fused one is the faster.
    const crmath::detail::FastPaths& paths = crmath::detail::fastPaths(
        crmath::detail::exactProductsSupported(ExactProducts::kFused) ? ExactProducts::kFused
                                                                      : ExactProducts::kDekker);
    const Range ranges[] = {
        {"sin", paths.sin, mpfr_sin, 0x1p-26, 6.2831853071795862},
        {"cos", paths.cos, mpfr_cos, 0x1p-27, 6.2831853071795862},
        {"exp", paths.exp, mpfr_exp, -707.0, 709.78},
        {"log", paths.log, mpfr_log, 0x1p-20, 0x1p20},
    };
    std::mt19937_64 generator(20240611);
    for (const Range& range : ranges) {
        std::vector<std::pair<double, double>> found;  // closeness, argument
        for (long i = 0; i < count; ++i) {
            const double unit = static_cast<double>(generator() >> 11) * 0x1p-53;
            double x = range.low + (range.high - range.low) * unit;
            if (range.exact == mpfr_log) {
                x = std::exp2(std::log2(range.low) +
                              (std::log2(range.high) - std::log2(range.low)) * unit);
            }
            if (x == 1.0 || crmath::detail::roundsSafely(range.fast(x))) {
                continue;
            }
            found.emplace_back(midpointCloseness(range.exact, x), x);
        }
        std::sort(found.rbegin(), found.rend());
        std::printf("%s: %zu of %ld not safely rounded\n", range.name, found.size(), count);
        for (const auto& [closeness, x] : found) {
            std::printf("  %a  (%.1f bits past the midpoint)\n", x, closeness);
        }
    }
    return 0;
}
