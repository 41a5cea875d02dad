// copyHostText: the text and its zero, cut at the bound, never padded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/HostText.h"

namespace {

struct CopyCase {
    const char* text;
    std::size_t bound;
    const char* written;
};

class HostText : public ::testing::TestWithParam<CopyCase> {};

TEST_P(HostText, WritesTheTextAndZeroOnly) {
    const CopyCase& c = GetParam();
    char field[40];
    // The filler shows both an overrun and zero padding, since neither leaves a '#' behind.
    std::memset(field, '#', sizeof field);
    copyHostText(field, c.text, c.bound);
    // Counts the bytes the copy may touch: the text plus its zero, or none when the bound is 0,
    // where not even a terminator fits.
    const std::size_t used = c.bound == 0 ? 0 : std::strlen(c.written) + 1;
    if (used > 0) {
        EXPECT_STREQ(field, c.written);
    }
    for (std::size_t i = used; i < sizeof field; ++i) ASSERT_EQ(field[i], '#') << i;
}

// The bound includes the zero: 8 leaves room for 7 characters, so "abcdefgh" loses its last one
// and "abcdefg" fits exactly. With a bound of 1 only the zero fits. A null text is written as an
// empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, HostText,
    ::testing::Values(CopyCase{"24", 32, "24"}, CopyCase{"Quenz toVera", 32, "Quenz toVera"},
                      CopyCase{"abcdefgh", 8, "abcdefg"}, CopyCase{"abcdefg", 8, "abcdefg"},
                      CopyCase{"Out R", 7, "Out R"}, CopyCase{"", 8, ""}, CopyCase{nullptr, 8, ""},
                      CopyCase{"x", 1, ""}, CopyCase{"anything", 0, ""}));

// A host that hands no buffer: the call comes back, nothing is written.
TEST(HostTextNullDeathTest, ANullFieldIsLeftAlone) {
    // The statement runs in a child process. Exit code 0 is reached only if both calls return, so
    // a crash on the null field fails this test without ending the whole run.
    EXPECT_EXIT(
        {
            copyHostText(nullptr, "text", 8);
            copyHostText(nullptr, nullptr, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
