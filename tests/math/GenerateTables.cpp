// Prints math/Tables.h, the constants of the correctly rounded functions, computed with MPFR:
//   build/.../tests/math/math_generate_tables > math/Tables.h
#include <cstdio>

#include "tests/math/TablesText.h"

int main() {
    std::fputs(mathTablesText().c_str(), stdout);
    return 0;
}
