// The output format: container from the output's name, encoding kept or
// chosen, impossible pairs refused.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "tools/AudioFormat.h"
#include "tools/ToolError.h"

namespace {

struct FormatCase {
    int input;
    const char* output;
    const char* encoding;
    int expected;  // 0: refused as a usage error
};

TEST(AudioFormat, ChoosesContainerAndEncoding) {
    const FormatCase cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav", "", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_24, "out.flac", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "OUT.AIFF", "", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.wav", "pcm16", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "dir.x/out", "", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, "out.aif", "",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav", "pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.flac", "pcm8", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.flac", "", 0},  // FLAC holds no floats
        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.wav", "pcm12", 0},
    };
    for (const FormatCase& c : cases) {
        if (c.expected == 0) {
            try {
                AudioFormat::chooseOutput(c.input, 2, 44100, c.output, c.encoding);
                ADD_FAILURE() << c.output << " " << c.encoding << " accepted";
            } catch (const ToolError& e) {
                EXPECT_EQ(e.exitCode(), ToolError::kUsage);
            }
        } else {
            EXPECT_EQ(AudioFormat::chooseOutput(c.input, 2, 44100, c.output, c.encoding),
                      c.expected)
                << c.output << " " << c.encoding;
        }
    }
}

TEST(AudioFormat, IntegerEncodingsAreTheOnesThatClip) {
    EXPECT_TRUE(AudioFormat::isInteger(SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    EXPECT_TRUE(AudioFormat::isInteger(SF_FORMAT_FLAC | SF_FORMAT_PCM_24));
    EXPECT_FALSE(AudioFormat::isInteger(SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    EXPECT_FALSE(AudioFormat::isInteger(SF_FORMAT_OGG | SF_FORMAT_VORBIS));
}

}  // namespace
