// The bounded copy into fixed fields and the non-throwing text store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "params/TextField.h"

TEST(CopyTextField, CutsToTheFieldLessItsZeroAndPadsWithZeros) {
    struct Case {
        const char* text;
        std::size_t size;
        const char* expected;
    };
    // A field of size n holds at most n - 1 characters: size 7 keeps six of the ten digits, "abc"
    // just fits into 4, and size 1 has room for the zero alone.
    const Case cases[] = {
        {"Quenz", 8, "Quenz"},
        {"Right Cut Frequency", 64, "Right Cut Frequency"},
        {"0123456789", 7, "012345"},
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"", 5, ""},
        {"x", 1, ""},
    };
    for (const Case& c : cases) {
        char field[80];
        // The filler makes untouched bytes visible, both unpadded ones inside the field and
        // overwritten ones behind it.
        std::memset(field, '#', sizeof(field));
        copyTextField(field, c.size, c.text);
        EXPECT_STREQ(field, c.expected) << c.size;
        // Starts at the terminating zero and runs to the end of the field, so leftovers behind a
        // short text are found.
        for (std::size_t i = std::strlen(c.expected); i < c.size; ++i) {
            EXPECT_EQ(field[i], '\0') << "padding at " << i;
        }
        EXPECT_EQ(field[c.size], '#') << "written past the field";
    }
}

TEST(CopyTextField, NoTextLeavesAnEmptyText) {
    char field[6] = "#####";
    // The field is given as five bytes; the sixth is the literal's own zero and lies outside it.
    copyTextField(field, 5, nullptr);
    EXPECT_STREQ(field, "");
    EXPECT_EQ(field[4], '\0');
    EXPECT_EQ(field[5], '\0');
}

TEST(CopyTextField, LeavesAFieldOfSizeZeroAlone) {
    char field = '#';
    // Size 0 needs its own case: with no byte for even the zero, size - 1 would wrap around to the
    // largest std::size_t.
    copyTextField(&field, 0, "text");
    EXPECT_EQ(field, '#');
}

TEST(AssignText, ReplacesTheWholeTextAndTakesNullAsEmpty) {
    std::string text = "old";
    // Long enough to need heap memory, the step that can fail and that the returned bool reports.
    EXPECT_TRUE(assignText(text, "a text longer than any small-string buffer"));
    EXPECT_EQ(text, "a text longer than any small-string buffer");
    EXPECT_TRUE(assignText(text, nullptr));
    EXPECT_EQ(text, "");
}
