// The special and hard arguments, computed the way the plug-in computes them.
#include "tests/math/HardArguments.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "math/CorrectlyRounded.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();

struct RateLimit {
    float rate;
    double maxCutoff;  // the cut-off range's upper end at that rate
};
constexpr RateLimit kRates[] = {{22050.0f, 10500.0}, {44100.0f, 22000.0}, {48000.0f, 23500.0},
                                {88200.0f, 44000.0}, {96000.0f, 47500.0}, {192000.0f, 95500.0}};
constexpr int kOrders[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};

class Collector {
public:
    Collector(std::vector<MathCase>& all, std::vector<MathCase>& reference)
        : all_(all), reference_(reference) {}

    void add(MathFunction f, double x, bool inReference = true) {
        all_.push_back({f, x});
        if (inReference) {
            reference_.push_back({f, x});
        }
    }
    void addBoth(MathFunction f, double x, bool inReference = true) {
        add(f, x, inReference);
        add(f, -x, inReference);
    }
    // x and `count` doubles on either side; the reference table takes the nearest two only.
    void addNeighbours(MathFunction f, double x, int count, bool inReference = true) {
        double below = x;
        double above = x;
        add(f, x, inReference);
        for (int i = 0; i < count; ++i) {
            below = std::nextafter(below, -kMax);
            above = std::nextafter(above, kMax);
            add(f, below, inReference && i == 0);
            add(f, above, inReference && i == 0);
        }
    }

private:
    std::vector<MathCase>& all_;
    std::vector<MathCase>& reference_;
};

void addSpecial(Collector& c) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const MathFunction f : kMathFunctions) {
        for (const double x :
             {0.0, kMinSubnormal, kMinNormal, 0x1p-60, 0.5, 1.0, 2.0, 10.0, kMax, inf}) {
            c.addBoth(f, x);
        }
        c.add(f, nan);
    }
}

void addTrigonometric(Collector& c) {
    for (const MathFunction f : {MathFunction::kSin, MathFunction::kCos}) {
        // The tiny-argument shortcuts and the switch from the fast to the accurate path.
        for (const double x : {0x1p-27, 0x1p-26, 0x1p19, 0x1p20}) {
            c.addNeighbours(f, x, 2);
            c.addNeighbours(f, -x, 2);
        }
        // Next to multiples of π/2 within ±2π (the results nearest zero or one), and farther.
        for (int k = 1; k <= 4 * 4; ++k) {
            c.addNeighbours(f, (k * kPi) * 0.25, k % 2 == 0 ? 4 : 1);
            c.addNeighbours(f, -(k * kPi) * 0.25, k % 2 == 0 ? 4 : 1);
        }
        for (const double x : {1e3 * kPi, 1e6 * kPi, 0x1p18 * kPi, 1e22, 0x1.fffffffffffffp1023,
                               6381956970095103.0 * 0x1p797}) {
            c.addBoth(f, x);
        }
        // Arguments whose fast approximation could not be rounded safely, found by
        // tests/math/FindHardArguments.cpp among 3·10^7 random ones.
        for (const double x : {0x1.23a7c34531607p+2, 0x1.39537cbf1f379p+2, 0x1.16d2b9f0b654ap+1,
                               0x1.4fa25098c0ac9p+2, 0x1.834ab5423beecp+2, 0x1.64ddd30cd2068p+2,
                               0x1.0588894efb5c5p+1}) {
            c.addBoth(f, x);
        }
    }
    // The designer's angles: ω = (rate/2 − cut-off) × radiansPerHz for sine and cosine, and
    // (k π) q, q = 1/(2N), k = N + 1 + 2j for the pole pairs' cosines.
    for (const RateLimit& limit : kRates) {
        const double sampleRate = limit.rate;
        const double radiansPerHz = ((1.0 / sampleRate) * kPi) * 2;
        for (const double cutoff : {20.0, 1000.0, 4000.0, limit.maxCutoff}) {
            const double omega = (sampleRate * 0.5 - cutoff) * radiansPerHz;
            c.add(MathFunction::kSin, omega);
            c.add(MathFunction::kCos, omega);
        }
    }
    for (const int order : kOrders) {
        const double q = 1.0 / (2 * order);
        for (int j = 0; j < order / 2; ++j) {
            c.add(MathFunction::kCos, ((order + 1 + 2 * j) * kPi) * q);
        }
    }
}

void addExponential(Collector& c) {
    const MathFunction f = MathFunction::kExp;
    // Shortcut thresholds, the fast path's lower end, the normal and subnormal boundaries
    // (ln 2^-1022, ln 2^-1074, ln 2^-1075) and the overflow threshold ln(2^1024 − 2^970).
    for (const double x :
         {0x1p-54, -0x1p-54, 0x1p-53, -0x1p-53, -707.0, -708.39641853226408, -744.44007192138122,
          -745.13321910194111, -746.0, 709.78271289338397, 709.79}) {
        c.addNeighbours(f, x, 3);
    }
    for (const double x : {-710.0, -720.0, -730.0, -740.0, -745.0, 700.0, 709.0, 709.78}) {
        c.add(f, x);
    }
    // The ends of the fast path's reduction x = k ln2/128 + r over the range of k: r near 0,
    // where the subtraction that gives it cancels, and |r| largest, where k changes.
    constexpr double kStep = 0x1.62e42fefa39efp-8;  // ln 2/128, rounded
    for (const double k :
         {0.0, 1.0, -1.0, 127.0, -128.0, 1000.0, -1001.0, 65536.0, -90000.0, 130999.0, -130500.0}) {
        for (const double x : {k * kStep, (k + 0.5) * kStep, (k - 0.5) * kStep}) {
            if (x != 0.0) {
                c.addNeighbours(f, x, 4, false);
            }
        }
    }
    // e^x next to a midpoint by x²/2 only: 1 + x with x = (2n + 1) 2^-53 is the midpoint
    // above 1, and 1 − x with x = (2n + 1) 2^-54 the midpoint below.
    for (int n = 0; n < 12; ++n) {
        c.add(f, (2 * n + 1) * 0x1p-53);
        c.add(f, -(2 * n + 1) * 0x1p-54);
    }
    for (const double x : {0x1.3e349b494988ap+9, 0x1.38d126e57bp+6}) {  // as for sine above
        c.addBoth(f, x);
    }
    // The cut-off mapping: f = 20 e^(x ln(max/20)) for normalised values x as sent by a host.
    for (const RateLimit& limit : kRates) {
        const double logRatio = crmath::log((1.0 / 20.0) * limit.maxCutoff);
        for (int step = 0; step <= 1000; ++step) {
            const double normalized = static_cast<float>(step) / 1000.0f;
            c.add(f, normalized * logRatio, step % 50 == 0);
        }
    }
}

void addLogarithm(Collector& c) {
    const MathFunction f = MathFunction::kLog;
    for (const double x : {1.0, 2.0, 0.5, kMinNormal, kMax}) {
        c.addNeighbours(f, x, 3);
    }
    for (const double x : {3 * kMinSubnormal, 0x1p-1060, 0x1p-1023, kMinNormal - kMinSubnormal,
                           2.718281828459045, 1.41015625, 0.705078125}) {
        c.add(f, x);
    }
    for (int k = -1074; k <= 1023; k += 37) {
        c.add(f, std::ldexp(1.0, k));
    }
    // log(1 + u) = u − u²/2 + ..., where u − u²/2 is a midpoint between doubles: 1 + k 2^-52
    // with k²/2^e odd for k in [2^e, 2^(e+1)), e even, and 1 − k 2^-53 alike with e odd.
    for (const int k : {20, 28, 72, 88, 104, 120}) {
        c.add(f, 1.0 + k * 0x1p-52);
    }
    for (const int k : {12, 40, 56, 144, 176, 208, 240}) {
        c.add(f, 1.0 - k * 0x1p-53);
    }
    c.add(f, 0x1.4f1047b0ee2c3p-5);  // as for sine above
    // The cut-off mapping: the range's log(max/20), and n = log(f/20)/log(max/20) for cut-offs.
    for (const RateLimit& limit : kRates) {
        c.add(f, (1.0 / 20.0) * limit.maxCutoff);
        for (const double cutoff : {20.0, 100.0, 663.32, 1000.0, 4000.0, 22040.0, 22050.0}) {
            c.add(f, cutoff * (1.0 / 20.0));
        }
        for (int step = 0; step <= 500; ++step) {
            const double cutoff = 20.0 + (limit.maxCutoff - 20.0) * step / 500.0;
            c.add(f, cutoff * (1.0 / 20.0), false);
        }
    }
}

struct Lists {
    std::vector<MathCase> all;
    std::vector<MathCase> reference;
};

Lists buildLists() {
    Lists lists;
    Collector c(lists.all, lists.reference);
    addSpecial(c);
    addTrigonometric(c);
    addExponential(c);
    addLogarithm(c);
    return lists;
}

}  // namespace

const char* functionName(MathFunction function) {
    switch (function) {
        case MathFunction::kSin:
            return "sin";
        case MathFunction::kCos:
            return "cos";
        case MathFunction::kExp:
            return "exp";
        case MathFunction::kLog:
            return "log";
    }
    return "?";
}

double evaluate(MathFunction function, double x) {
    switch (function) {
        case MathFunction::kSin:
            return crmath::sin(x);
        case MathFunction::kCos:
            return crmath::cos(x);
        case MathFunction::kExp:
            return crmath::exp(x);
        case MathFunction::kLog:
            return crmath::log(x);
    }
    return 0.0;
}

bool sameResult(double a, double b) {
    if (a != a || b != b) {
        return a != a && b != b;
    }
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

std::vector<MathCase> hardArguments() { return buildLists().all; }

std::vector<MathCase> referenceArguments() { return buildLists().reference; }
