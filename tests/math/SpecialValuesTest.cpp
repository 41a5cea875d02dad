// Zeros, infinities, NaNs and out-of-domain arguments give the standard functions' answers,
// which the cut-off mapping's clamps rely on.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "math/CorrectlyRounded.h"
#include "tests/math/HardArguments.h"

namespace {

// Checks the functions where ordinary rounding tests do not reach: zeros, infinities, NaN, the
// smallest subnormal and results that overflow or underflow. One table of cases serves both tests.
// The first compares evaluate with the tabled answer; the second takes the table's sin and cos
// arguments, adds ordinary and boundary values, and holds sincosPair to the scalar functions.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

struct SpecialCase {
    MathFunction function;
    double x;
    double expected;
};

// exp(-745.1) is about 2^-1074.95, more than half of the smallest subnormal 2^-1074, so it rounds
// up to kTiny; exp(-746) is about 2^-1076.3 and rounds to zero.
constexpr SpecialCase kSpecialCases[] = {
    {MathFunction::kSin, 0.0, 0.0},      {MathFunction::kSin, -0.0, -0.0},
    {MathFunction::kSin, kTiny, kTiny},  {MathFunction::kSin, -kTiny, -kTiny},
    {MathFunction::kSin, kInf, kNaN},    {MathFunction::kSin, -kInf, kNaN},
    {MathFunction::kSin, kNaN, kNaN},    {MathFunction::kCos, 0.0, 1.0},
    {MathFunction::kCos, -0.0, 1.0},     {MathFunction::kCos, kInf, kNaN},
    {MathFunction::kCos, -kInf, kNaN},   {MathFunction::kCos, kNaN, kNaN},
    {MathFunction::kExp, 0.0, 1.0},      {MathFunction::kExp, -0.0, 1.0},
    {MathFunction::kExp, kInf, kInf},    {MathFunction::kExp, -kInf, 0.0},
    {MathFunction::kExp, 710.0, kInf},   {MathFunction::kExp, -746.0, 0.0},
    {MathFunction::kExp, -745.1, kTiny}, {MathFunction::kExp, kNaN, kNaN},
    {MathFunction::kLog, 1.0, 0.0},      {MathFunction::kLog, 0.0, -kInf},
    {MathFunction::kLog, -0.0, -kInf},   {MathFunction::kLog, -kTiny, kNaN},
    {MathFunction::kLog, -1.0, kNaN},    {MathFunction::kLog, -kInf, kNaN},
    {MathFunction::kLog, kInf, kInf},    {MathFunction::kLog, kNaN, kNaN},
};

TEST(CorrectlyRounded, SpecialValuesFollowTheStandardFunctions) {
    for (const SpecialCase& c : kSpecialCases) {
        // A plain == would fail for every NaN case and would let 0.0 pass for -0.0.
        EXPECT_TRUE(sameResult(evaluate(c.function, c.x), c.expected))
            << functionName(c.function) << "(" << c.x << ") = " << evaluate(c.function, c.x)
            << ", expected " << c.expected;
    }
}

// The sine and cosine of each special case of either function, beside every other argument
// (special or in the fast path's domain), are sin's and cos's in either lane of sincosPair.
TEST(CorrectlyRounded, SinCosPairGivesSinAndCosOfEachLane) {
    // 2^-26 and 2^19 are the ends of sin's fast domain in inFastDomain, 2^-27 is the lower end of
    // cos's alone, and the last value is the next double above 2^19.
    std::vector<double> arguments = {1.0, -2.5, 0x1p-26, 0x1p19, 0x1p-27, 0x1.0000000000001p19};
    for (const SpecialCase& c : kSpecialCases) {
        if (c.function == MathFunction::kSin || c.function == MathFunction::kCos) {
            arguments.push_back(c.x);
        }
    }
    // Ordered pairs, so each argument meets each neighbour from both lanes.
    for (const double a : arguments) {
        for (const double b : arguments) {
            const double x[2] = {a, b};
            double sine[2] = {0.0, 0.0};
            double cosine[2] = {0.0, 0.0};
            crmath::sincosPair(x, sine, cosine);
            for (int i = 0; i < 2; ++i) {
                EXPECT_TRUE(sameResult(sine[i], crmath::sin(x[i])) &&
                            sameResult(cosine[i], crmath::cos(x[i])))
                    << "lane " << i << " of sincosPair(" << a << ", " << b << ")";
            }
        }
    }
}

}  // namespace
