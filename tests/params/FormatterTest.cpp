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

// Typed texts back to values: what the formatters write reads back exactly,
// a unit after a blank is allowed, anything else is refused untouched.
TEST(FormatterParse, TextsReadBackAndNonsenseIsRefused) {
    struct ParseCase {
        const char* text;
        bool read;
        double value;
    };
    const ParseCase cases[] = {
        {"4000.000", true, 4000.0},
        {"20.00000", true, 20.0},
        {"0.1", true, 0.1},  // correctly rounded, as the literal
        {"  800 Hz ", true, 800.0},
        {"+12.5", true, 12.5},
        {"-1.50000", true, -1.5},
        {"7.", true, 7.0},
        {".5", true, 0.5},
        {"123456789012345", true, 123456789012345.0},
        {"1234567890123456", false, 0},  // past the exact digits
        {"", false, 0},
        {"Hz", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"12x", false, 0},
        {"1.2.3", false, 0},
        {"1e3", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"80 Hz 2", false, 0},
    };
    const CountedRef<NumberFormatter> number(new NumberFormatter());
    for (const ParseCase& c : cases) {
        double value = -99.0;
        EXPECT_EQ(number->parse(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : -99.0) << c.text;
    }
    double untouched = -99.0;
    EXPECT_FALSE(number->parse(nullptr, untouched));
    EXPECT_EQ(untouched, -99.0);
    // The texts of cut-offs that eight characters hold exactly read back to
    // the float they came from.
    for (float hz : {20.0f, 21.5f, 999.5f, 4000.0f, 22049.0f, 1234567.0f}) {
        double value = 0.0;
        ASSERT_TRUE(number->parse(number->format(hz).c_str(), value)) << hz;
        EXPECT_EQ(static_cast<float>(value), hz);
    }

    const CountedRef<IntegerFormatter> slope(new IntegerFormatter());
    slope->setScale(6.0);
    for (double order : {1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0, 24.0, 32.0}) {
        double value = 0.0;
        const ValueText text = slope->format(static_cast<float>(order));
        ASSERT_TRUE(slope->parse(text.c_str(), value)) << text.c_str();
        EXPECT_EQ(value, order);
    }
    double value = 0.0;
    EXPECT_TRUE(slope->parse("24 dB/Oct", value));
    EXPECT_EQ(value, 4.0);
    EXPECT_FALSE(slope->parse("steep", value));
}
