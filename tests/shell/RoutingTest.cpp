// Parameters, programs and the sample rate as a host drives them: values,
// texts, properties, program operations and the rate's effect on cut-offs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/shell/EffectFixture.h"

namespace {

using Parameters = EffectFixture;

// One text query and its answer. The index is passed on even where the opcode has no use for it,
// as with the program name.
struct TextCase {
    VstInt32 opcode;
    VstInt32 index;
    const char* expected;
};

class ParameterTexts : public EffectFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ParameterTexts, AfterSetUp) {
    const TextCase& c = GetParam();
    EXPECT_EQ(text(c.opcode, c.index), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Program0, ParameterTexts,
                         ::testing::Values(TextCase{effGetParamName, 0, "L. Cut"},
                                           TextCase{effGetParamName, 1, "R. Cut"},
                                           TextCase{effGetParamName, 2, "Slope"},
                                           TextCase{effGetParamLabel, 0, "Hz"},
                                           TextCase{effGetParamLabel, 2, "dB/Oct"},
                                           TextCase{effGetParamDisplay, 0, "4000.000"},
                                           TextCase{effGetParamDisplay, 1, "4000.000"},
                                           TextCase{effGetParamDisplay, 2, "24"},
                                           TextCase{effGetProgramName, 0, "4 kHz"}));

TEST_F(Parameters, TextsWriteOnlyTheTextAndItsTerminator) {
    // "24" needs 3 bytes: a host with the nominal 8 keeps everything after them.
    char buffer[40];
    std::memset(buffer, 0x5A, sizeof buffer);
    dispatch(effGetParamDisplay, 2, 0, buffer);
    EXPECT_STREQ(buffer, "24");
    for (std::size_t i = 3; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x5A) << i;
}

TEST_F(Parameters, QueriesWithoutAParameterLeaveTheBuffer) {
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
        for (VstInt32 index : {3, 4, -1, 1 << 30}) {
            // Holds a text beforehand: an index without a parameter must leave it as it is, not
            // even write an empty string.
            char buffer[16] = "unchanged";
            dispatch(opcode, index, 0, buffer);
            EXPECT_STREQ(buffer, "unchanged") << opcode << " " << index;
        }
    }
}

TEST_F(Parameters, NormalizedValuesAndOtherIndices) {
    // The position is logarithmic. For 4000 Hz in a range of 20 to 22000 Hz it is ln(4000 / 20) /
    // ln(22000 / 20) = 5.2983 / 7.0031 = 0.75657.
    EXPECT_NEAR(parameter(0), 0.75657f, 1e-5f);
    EXPECT_NEAR(parameter(1), 0.75657f, 1e-5f);
    EXPECT_FLOAT_EQ(parameter(2), 0.33333334f);
    EXPECT_EQ(parameter(3), 0.0f);
    EXPECT_EQ(parameter(-7), 0.0f);
    EXPECT_EQ(dispatch(effCanBeAutomated, 0), 1);
    // Index 99 has no parameter and still gets a yes, so a host cannot use this answer to find out
    // which indices exist.
    EXPECT_EQ(dispatch(effCanBeAutomated, 99), 1);
    char value[] = "1000";
    // Setting a value from a text is refused, and the 0 tells the host so.
    EXPECT_EQ(dispatch(effString2Parameter, 0, 0, value), 0);
}

TEST_F(Parameters, PropertiesOfTheSlopeAndOfNoParameter) {
    VstParameterProperties properties;
    std::memset(&properties, 0x11, sizeof properties);
    EXPECT_EQ(dispatch(effGetParameterProperties, 2, 0, &properties), 1);
    EXPECT_EQ(properties.minInteger, 6);
    EXPECT_EQ(properties.maxInteger, 192);
    EXPECT_EQ(properties.stepInteger, 6);
    EXPECT_EQ(properties.largeStepInteger, 12);
    EXPECT_EQ(properties.displayIndex, 2);
    // 18 is 2 + 16: the bits that tell the host that the integer range and the display index are
    // filled in.
    EXPECT_EQ(properties.flags, 18);
    EXPECT_STREQ(properties.label, "Slope");

    std::memset(&properties, 0x11, sizeof properties);
    // A refusal here clears the whole record, while a refused pin query leaves the host's record
    // untouched. The new filler of 0x11 is what makes the clearing visible.
    EXPECT_EQ(dispatch(effGetParameterProperties, 3, 0, &properties), 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&properties);
    for (std::size_t i = 0; i < sizeof properties; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(Parameters, SlopeJustAboveAStepBoundaryShowsTheNextStep) {
    // 1/18 is half of 1/9, the midpoint between two slope positions. With 0.001 added the value is
    // 0.0566, and rounding to the nearest position gives 12 rather than the lowest slope, 6.
    setParameter(2, 1.0f / 18.0f + 0.001f);
    EXPECT_EQ(text(effGetParamDisplay, 2), "12");
}

TEST_F(Parameters, ValuesThatAreNotFiniteNumbersAreIgnored) {
    setParameter(0, 0.5f);
    // Kept to compare exactly: a refused value must not disturb the old one even by a rounding
    // step.
    const float before = parameter(0);
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        setParameter(0, bad);
        setParameter(2, bad);
        EXPECT_EQ(parameter(0), before);
        EXPECT_FLOAT_EQ(parameter(2), 0.33333334f);
    }
    // Half way on a logarithmic scale is the geometric mean: sqrt(20 * 22000) = 663.3 Hz.
    EXPECT_EQ(text(effGetParamDisplay, 0).substr(0, 4), "663.");
}

using SampleRate = EffectFixture;

TEST_F(SampleRate, RaisingTheRateKeepsAHighCutoffAndMovesItsPosition) {
    setParameter(0, 1.0f);  // 22000 Hz at 44100 Hz
    EXPECT_EQ(text(effGetParamDisplay, 0), "22000.00");
    dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    EXPECT_EQ(text(effGetParamDisplay, 0), "22000.00");
    // The cut-off is kept in Hz, so its position has to move when the range grows: ln(22000 / 20)
    // / ln(23500 / 20) = 7.0031 / 7.0690 = 0.99067. The host is asked once to refresh its display.
    EXPECT_NEAR(parameter(0), 0.99067f, 1e-4f);
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 1);

    setParameter(0, 1.0f);  // 23500 Hz at 48000 Hz
    EXPECT_EQ(text(effGetParamDisplay, 0), "23500.00");
    // On the way down 23500 Hz no longer fits the range, and the cut-off is pulled to the new
    // maximum.
    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    EXPECT_EQ(text(effGetParamDisplay, 0), "22000.00");
}

TEST_F(SampleRate, RatesTheRangeCannotFollowAreIgnoredWhole) {
    dispatch(effSetSampleRate, 0, 0, nullptr, 1002.0f);  // the lowest usable rate
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 1);
    const float left = parameter(0);
    const std::string display = text(effGetParamDisplay, 0);
    // The maxima in these tests agree with the highest multiple of 500 Hz at least 1 Hz below half
    // the rate: 44100 gives 22000, 48000 gives 23500 and 1002 gives 500. At 1001.9 no such
    // multiple is left. The repeated 1002 is accepted but changes nothing, so the update count
    // stays at 1.
    for (float rate : {1002.0f, 1001.9f, 0.0f, -44100.0f, NAN, INFINITY, 1.0e8f}) {
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        EXPECT_EQ(parameter(0), left) << rate;
        EXPECT_EQ(text(effGetParamDisplay, 0), display) << rate;
    }
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 1);
    EXPECT_EQ(display, "500.0000");  // clamped for 1002 Hz
}

TEST_F(SampleRate, OtherProgramsAreClampedWhenTheyBecomeCurrent) {
    dispatch(effSetSampleRate, 0, 0, nullptr, 32000.0f);  // maximum 15500 Hz
    dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(text(effGetParamDisplay, 0), "8000.000");
    // A program holding 20000 Hz while another is current gets 15500 Hz.
    std::vector<unsigned char> bank = chunk(false);
    const float high = 20000.0f;
    // A bank is 4 bytes followed by 12 for each program, so program 3 starts at byte 40, and its
    // first float is the left cut-off in Hz.
    std::memcpy(&bank[4 + 12 * 3], &high, 4);
    ASSERT_EQ(setChunk(bank, false), 1);
    // The restore accepted the 20000 Hz while program 1 was current; the limit of the present rate
    // is applied at this switch.
    dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(text(effGetParamDisplay, 0), "15500.00");
}

using Programs = EffectFixture;

TEST_F(Programs, SwitchingAndRefusedSwitches) {
    dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(dispatch(effGetProgram), 3);
    EXPECT_EQ(text(effGetParamDisplay, 2), "192");
    EXPECT_EQ(text(effGetParamDisplay, 0), "100.0000");
    // 4 and -1 name no program, and 3 is already current; after each of them program 3 stays in
    // place.
    for (VstIntPtr refused : {VstIntPtr{4}, VstIntPtr{-1}, VstIntPtr{3}}) {
        dispatch(effSetProgram, 0, refused);
        EXPECT_EQ(dispatch(effGetProgram), 3);
    }
}

TEST_F(Programs, NamesByIndex) {
    // The value 7 has no influence; the index alone picks the program.
    EXPECT_EQ(text(effGetProgramNameIndexed, 2, 7), "800 Hz L 1 kHz R");
    EXPECT_EQ(text(effGetProgramNameIndexed, 3, 0), "100 Hz Brickwall");
    char buffer[24] = "untouched";
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 4, 0, buffer), 0);
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, -1, 0, buffer), 0);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 1, 0, buffer), 1);
    EXPECT_STREQ(buffer, "8 kHz");
}

TEST_F(Programs, LongNamesAreKeptAndCutWhenHandedOut) {
    char name[] = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    dispatch(effSetProgramName, 0, 0, name);
    // 23 characters come out, which together with the zero make 24 bytes. Both ways of asking for
    // the name cut at the same place.
    EXPECT_EQ(text(effGetProgramName), "abcdefghijklmnopqrstuvw");
    EXPECT_EQ(text(effGetProgramNameIndexed, 0), "abcdefghijklmnopqrstuvw");
}

TEST_F(Programs, CopyingTheCurrentProgram) {
    EXPECT_EQ(dispatch(effCopyProgram, 1), 1);
    EXPECT_EQ(text(effGetProgramNameIndexed, 1), "4 kHz");
    // The current program cannot be copied onto itself, and 4 lies past the last program; both are
    // refused with 0.
    EXPECT_EQ(dispatch(effCopyProgram, 0), 0);
    EXPECT_EQ(dispatch(effCopyProgram, 4), 0);
    dispatch(effSetProgram, 0, 1);
    const std::vector<unsigned char> program = chunk(true);
    float left = 0.0f;
    // In a program chunk the left cut-off follows the first 4 bytes. It is stored in Hz, not as a
    // 0..1 position, hence 4000 below.
    std::memcpy(&left, &program[4], 4);
    EXPECT_NEAR(left, 4000.0f, 0.01f);
    EXPECT_EQ(text(effGetParamDisplay, 2), "24");
}

}  // namespace
