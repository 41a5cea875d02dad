// Special and hard arguments of the four functions: the values that matter to the plug-in
// (the designer's angles, the cut-off mapping's values) and those near rounding boundaries,
// thresholds and the places where the implementation switches paths.
#pragma once

#include <vector>

enum class MathFunction { kSin, kCos, kExp, kLog };

inline constexpr MathFunction kMathFunctions[] = {MathFunction::kSin, MathFunction::kCos,
                                                  MathFunction::kExp, MathFunction::kLog};

const char* functionName(MathFunction function);

// Calls crmath's function.
double evaluate(MathFunction function, double x);

// Equal bit patterns, except that any two NaNs count as equal (their sign and payload differ
// between processors).
bool sameResult(double a, double b);

struct MathCase {
    MathFunction function;
    double x;
};

std::vector<MathCase> hardArguments();

// A selection of hardArguments() without the dense grids, for the reference-bits table.
std::vector<MathCase> referenceArguments();
