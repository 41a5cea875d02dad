// The error object keeps its code and its fixed tag through copies.
#include "base/UException.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(UException, CodeAndTagSurviveSetCodeAndCopy) {
    UException error(UException::kChannelCount);
    EXPECT_EQ(error.getCode(), 0x80000003u);
    EXPECT_EQ(error.getTag(), 0x63784555u);

    // Only the code may change here; the tag must read the same before and after.
    error.setCode(0x80000001u);
    EXPECT_EQ(error.getCode(), 0x80000001u);
    EXPECT_EQ(error.getTag(), 0x63784555u);

    // Copied after setCode, so the copy must carry the new code and not the one from construction.
    const UException copy(error);
    EXPECT_EQ(copy.getCode(), 0x80000001u);
    EXPECT_EQ(copy.getTag(), 0x63784555u);
}

// The value 0x63784555 lies in memory lowest byte first as 0x55, 0x45, 0x78, 0x63, the characters
// U, E, x, c.
TEST(UException, TagReadsUExcInMemoryOrder) {
    const std::uint32_t tag = UException(UException::kAllocationFailed).getTag();
    unsigned char bytes[4];
    std::memcpy(bytes, &tag, 4);  // the plug-in's targets are all little-endian
    EXPECT_EQ(0, std::memcmp(bytes, "UExc", 4));
}

TEST(UException, ThrownByValueAndKeptAsACopy) {
    try {
        throw UException(UException::kMissingCollaborator);
    } catch (const UException& caught) {
        const UException kept = caught;
        EXPECT_EQ(kept.getCode(), 0x80000002u);
        EXPECT_EQ(kept.getTag(), UException::kTag);
        // Leaves the test from the handler, so FAIL below is reached only when nothing was caught.
        return;
    }
    FAIL() << "not caught";
}
