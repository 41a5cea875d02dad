// math/Tables.h is exactly what the MPFR generator prints, so no constant was edited by hand
// or left behind when the generator changed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/math/TablesText.h"

TEST(MathTables, FileMatchesGenerator) {
    std::ifstream file(TOVERA_SOURCE_DIR "/math/Tables.h", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(text.str() == mathTablesText())
        << "math/Tables.h differs from the output of math_generate_tables";
}
