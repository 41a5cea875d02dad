// Value texts: the eight-character number (cut, not rounded; "Huge!") and the
// rounded integer, including the inputs that must not reach an integer
// conversion.
#include <gtest/gtest.h>

#include <limits>

#include "params/CountedRef.h"
#include "params/IntegerFormatter.h"
#include "params/NumberFormatter.h"

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct TextCase {
    float value;
    const char* text;
};
}  // namespace

TEST(NumberFormatter, EightCharacters) {
    // clang-format off
    const TextCase cases[] = {
        {4000, "4000.000"},
        {100, "100.0000"},
        {20, "20.00000"},
        {22000, "22000.00"},
        {191500, "191500.0"},
        {32, "32.00000"},
        {0, "0.000000"},
        {-0.0f, "0.000000"},
        {-1.5f, "-1.50000"},
        {-0.001f, "-0.00100"},
        {0.1f, "0.100000"},
        {1234.5678f, "1234.567"},   // cut, not rounded
        {0.12345679f, "0.123456"},  // cut, not rounded
        {663.32495f, "663.3250"},   // 663.32495117 raised by 1e-7 passes ...3250
        {1234567, "1234567."},      // no room left for a fraction
        {-123456, "-123456."},
        {12345678, "2345679."},     // too long: the lowest digits stay
        {-1234567, "-234567."},
    };
    // clang-format on
    const CountedRef<NumberFormatter> formatter(new NumberFormatter());
    for (const TextCase& c : cases) {
        EXPECT_STREQ(formatter->format(c.value).c_str(), c.text) << c.value;
    }
}

TEST(NumberFormatter, HugeOnBothSigns) {
    const TextCase cases[] = {
        {100000000, "Huge!"},
        {99999999.0f, "Huge!"},  // the same float
        {99999990.0f, "Huge!"},
        {99999980.0f, "9999993."},  // floats 99999992 and 99999984
        {kInf, "Huge!"},
        {-10000000, "Huge!"},
        {-9999999, "Huge!"},  // raised by 1e-7 past the bound
        {-9999998, "-999998."},
        {-kInf, "Huge!"},
        {std::numeric_limits<float>::max(), "Huge!"},
        {std::numeric_limits<float>::lowest(), "Huge!"},
    };
    const CountedRef<NumberFormatter> formatter(new NumberFormatter());
    for (const TextCase& c : cases) {
        EXPECT_STREQ(formatter->format(c.value).c_str(), c.text) << c.value;
    }
}

TEST(NumberFormatter, NaNIsWrittenAsNaN) {
    const CountedRef<NumberFormatter> formatter(new NumberFormatter());
    EXPECT_STREQ(formatter->format(kNaN).c_str(), "NaN");
    EXPECT_STREQ(formatter->format(-kNaN).c_str(), "NaN");
}

TEST(IntegerFormatter, SlopeOrdersAtScaleSix) {
    const TextCase cases[] = {
        {1, "6"},  {2, "12"},  {3, "18"},  {4, "24"},   {6, "36"},
        {8, "48"}, {12, "72"}, {16, "96"}, {24, "144"}, {32, "192"},
    };
    const CountedRef<IntegerFormatter> formatter(new IntegerFormatter());
    formatter->setScale(6.0);
    for (const TextCase& c : cases) {
        EXPECT_STREQ(formatter->format(c.value).c_str(), c.text) << c.value;
    }
}

TEST(IntegerFormatter, RoundsHalfUpAndGuardsTheConversion) {
    const TextCase cases[] = {
        {2.5f, "3"},
        {2.49f, "2"},
        {-2.5f, "-2"},
        {-2.51f, "-3"},
        {0, "0"},
        {2147483520.0f, "2147483520"},  // the largest float below 2^31
        {-2147483648.0f, "-2147483648"},
        {2147483648.0f, "Huge!"},
        {-2147483904.0f, "Huge!"},
        {1e30f, "Huge!"},
        {kInf, "Huge!"},
        {-kInf, "Huge!"},
        {kNaN, "NaN"},
    };
    const CountedRef<IntegerFormatter> formatter(new IntegerFormatter());
    EXPECT_EQ(formatter->getScale(), 1.0);
    for (const TextCase& c : cases) {
        EXPECT_STREQ(formatter->format(c.value).c_str(), c.text) << c.value;
    }
}
