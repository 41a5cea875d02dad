// Zeros, infinities, NaNs and out-of-domain arguments give the standard functions' answers,
// which the cut-off mapping's clamps rely on.
#include <gtest/gtest.h>

#include <limits>

#include "tests/math/HardArguments.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

struct SpecialCase {
    MathFunction function;
    double x;
    double expected;
};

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
        EXPECT_TRUE(sameResult(evaluate(c.function, c.x), c.expected))
            << functionName(c.function) << "(" << c.x << ") = " << evaluate(c.function, c.x)
            << ", expected " << c.expected;
    }
}

}  // namespace
