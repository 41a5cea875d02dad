// Names the value-parameterised tests over the four functions after the function.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/math/HardArguments.h"

struct FunctionParamName {
    std::string operator()(const testing::TestParamInfo<MathFunction>& param) const {
        return functionName(param.param);
    }
};

// So that test names and messages show "sin" rather than the enumerator's bytes.
inline void PrintTo(MathFunction function, std::ostream* os) { *os << functionName(function); }
