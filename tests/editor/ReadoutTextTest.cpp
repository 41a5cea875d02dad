// Read-out texts: Hz below 999.9 Hz, kHz from there, always within the
// buffer; the version text cut to 255 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/ReadoutText.h"
#include "params/LogFrequencyMapping.h"
#include "platform/gui/CParamDisplay.h"

namespace {

TEST(ReadoutText, CutoffInHzOrKHz) {
    // The unit is chosen before rounding: 999.89 is below 999.9 and still prints in Hz, though
    // rounded to 999.9. A change at 1000 instead would print 999.96 as "1000.0 Hz".
    const struct {
        double hz;
        const char* text;
    } cases[] = {{20.0, "20.0 Hz"},      {999.8, "999.8 Hz"},  {999.89, "999.9 Hz"},
                 {999.9, "1.00 kHz"},    {1000.0, "1.00 kHz"}, {22000.0, "22.00 kHz"},
                 {663.32, "663.3 Hz"},   {1234.5, "1.23 kHz"}};
    for (const auto& c : cases) {
        char text[CParamDisplay::kTextSize];
        formatCutoffHz(c.hz, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.hz;
    }
}

TEST(ReadoutText, CutoffTextIsCutToSmallBuffers) {
    char text[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    // Size 5 leaves room for four characters and the terminator; the sixth byte must keep its x.
    formatCutoffHz(22000.0, text, 5);
    EXPECT_STREQ(text, "22.0");
    EXPECT_EQ(text[5], 'x');
    // With size 0 not even a terminator is written, so the earlier text stays.
    formatCutoffHz(22000.0, text, 0);
    EXPECT_STREQ(text, "22.0");
}

TEST(ReadoutText, CutoffThroughTheMapping) {
    auto* mapping = new LogFrequencyMapping();
    // The middle is the geometric mean, 20 * sqrt(1100) = 663.3 Hz, and -1 is held at the bottom.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "20.0 Hz"}, {1.0f, "22.00 kHz"}, {0.5f, "663.3 Hz"}, {-1.0f, "20.0 Hz"}};
    for (const auto& c : cases) {
        char text[CParamDisplay::kTextSize];
        formatCutoff(c.value, text, mapping);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    // Filled beforehand to show that a null mapping empties the text.
    char text[CParamDisplay::kTextSize] = "stale";
    formatCutoff(0.5f, text, nullptr);
    EXPECT_STREQ(text, "");
    mapping->release();
}

TEST(ReadoutText, VersionTextIsCopiedAndCut) {
    char text[CParamDisplay::kTextSize];
    // Without zeros in the buffer, a missing terminator would show.
    std::memset(text, 'x', sizeof text);
    std::string version = "1.1.0";
    showVersionText(0.7f, text, &version);
    EXPECT_STREQ(text, "1.1.0");
    version.assign(300, 'v');
    // The value plays no part in the text; only the string behind the pointer counts.
    showVersionText(0.0f, text, &version);
    EXPECT_EQ(std::strlen(text), 255u);
    showVersionText(0.0f, text, nullptr);
    EXPECT_STREQ(text, "");
}

}  // namespace
