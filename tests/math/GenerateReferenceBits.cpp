// Prints tests/math/ReferenceBits.inc: the reference arguments with the bits of their correctly
// rounded results from GNU MPFR, for the cross-build check that runs without MPFR:
//   build/.../tests/math/math_generate_reference_bits > tests/math/ReferenceBits.inc
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/math/HardArguments.h"
#include "tests/math/MpfrReference.h"

namespace {

std::uint64_t bitsOf(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

std::string enumeratorName(MathFunction f) {  // kSin for "sin"
    std::string name = functionName(f);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return "k" + name;
}

}  // namespace

int main() {
    std::printf(
        "// Function, argument bits and bits of the correctly rounded result from GNU MPFR,\n"
        "// printed by tests/math/GenerateReferenceBits.cpp; do not edit.\n"
        "// clang-format off\n");
    for (const MathCase& c : referenceArguments()) {
        std::printf("{MathFunction::%s, 0x%016" PRIx64 "u, 0x%016" PRIx64 "u},  // %a\n",
                    enumeratorName(c.function).c_str(), bitsOf(c.x),
                    bitsOf(mpfrRounded(c.function, c.x)), c.x);
    }
    return 0;
}
