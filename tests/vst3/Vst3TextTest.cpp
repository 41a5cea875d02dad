// Parameter records and texts both ways: the VST 2.x form's texts for the same
// normalized values, the slope as a list of ten steps, typed texts read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "tests/vst3/Vst3Fixture.h"

namespace testing_vst3 {
namespace {

using Vst3Texts = Vst3Fixture;

// The reference effect is created here and never changed by this test, so its getParameter values
// serve as the expected defaults.
TEST_F(Vst3Texts, RecordsNameTheVst2ParametersWithTheSlopeAsAList) {
    Vst2Reference reference;
    // Defaults are the factory's program 0, whatever the values are now.
    controller->setParamNormalized(0, 0.01);
    controller->setParamNormalized(2, 1.0);
    // Index 3 is counted but not compared below, since the loop covers just the three parameters
    // whose index doubles as their VST 2.x index.
    ASSERT_EQ(controller->getParameterCount(), 4);
    for (int index = 0; index < 3; ++index) {
        vst3::ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), vst3::kResultOk);
        // Zeroed buffers make a dispatch that writes nothing compare as an empty string instead of
        // reading stray bytes.
        char name[32] = {}, label[32] = {};
        reference.host.dispatch(reference.effect, effGetParamName, index, 0, name);
        reference.host.dispatch(reference.effect, effGetParamLabel, index, 0, label);
        EXPECT_EQ(info.id, static_cast<vst3::ParamID>(index));
        EXPECT_EQ(narrow(info.title), name);
        EXPECT_EQ(narrow(info.units), label);
        EXPECT_NE(info.flags & vst3::ParameterInfo::kCanAutomate, 0);
        // The VST 2.x side returns a float, so the double default is narrowed first and then has
        // to match exactly.
        EXPECT_EQ(static_cast<float>(info.defaultNormalizedValue),
                  reference.effect->getParameter(reference.effect, index));
        const bool isSlope = index == 2;
        // stepCount counts the intervals, not the values: ten slopes give 9, and 0 marks a
        // continuous parameter.
        EXPECT_EQ(info.stepCount, isSlope ? 9 : 0);
        EXPECT_EQ((info.flags & vst3::ParameterInfo::kIsList) != 0, isSlope);
    }
    vst3::ParameterInfo info{};
    // With four parameters the valid indices are 0 to 3, so 4 and -1 are the nearest ones outside.
    EXPECT_EQ(controller->getParameterInfo(4, info), vst3::kInvalidArgument);
    EXPECT_EQ(controller->getParameterInfo(-1, info), vst3::kInvalidArgument);
}

TEST_F(Vst3Texts, ValueToTextIsTheVst2DisplayAndTextToValueReadsItBack) {
    Vst2Reference reference;
    // For the slope, 1/9 and 8/9 lie exactly on steps, while 0.2, 0.5 and 0.77 fall between them
    // (0.2 * 9 = 1.8).
    const float values[] = {0.0f, 1.0f / 9, 0.2f, 0.5f, 0.77f, 8.0f / 9, 1.0f};
    for (int index = 0; index < 3; ++index) {
        for (float value : values) {
            // The reference displays its current value, so it must be set first; the controller
            // gets the value as an argument.
            reference.setParameter(index, value);
            const std::string expected = reference.display(index);
            vst3::String128 text{};
            ASSERT_EQ(controller->getParamStringByValue(index, value, text), vst3::kResultOk);
            EXPECT_EQ(narrow(text), expected) << index << " at " << value;

            // The text read back stands for a value with the same text.
            vst3::ParamValue parsed = -1.0;
            ASSERT_EQ(controller->getParamValueByString(index, text, parsed), vst3::kResultOk)
                << narrow(text);
            // Texts are compared rather than numbers because several values can share one text, as
            // slope values between two steps do.
            vst3::String128 again{};
            ASSERT_EQ(controller->getParamStringByValue(index, parsed, again), vst3::kResultOk);
            EXPECT_EQ(narrow(again), expected);
        }
    }
}

TEST_F(Vst3Texts, UnreadableTextsAndUnknownParametersAreRefused) {
    const vst3::ParamValue untouched = 0.123;
    // "4000 Hz Hz" begins with a readable number, so the whole text has to be checked, and 1e999
    // exceeds the range of a double.
    for (const char* typed : {"", "fast", "4000 Hz Hz", "1e999"}) {
        std::u16string text = widen(typed);
        vst3::ParamValue value = untouched;
        EXPECT_EQ(controller->getParamValueByString(0, text.data(), value), vst3::kResultFalse)
            << typed;
        // A refused text must leave the caller's value as it was.
        EXPECT_EQ(value, untouched);
    }
    // The euro sign does not fit in one byte, so it must not be cut down to some Latin-1
    // character.
    std::u16string beyondLatin1 = u"4000\u20AC";
    vst3::ParamValue value = untouched;
    EXPECT_EQ(controller->getParamValueByString(0, beyondLatin1.data(), value), vst3::kResultFalse);
    EXPECT_EQ(controller->getParamValueByString(0, nullptr, value), vst3::kResultFalse);
    // A readable text ensures that the unknown id 9 alone causes the refusal.
    std::u16string fine = u"1000";
    EXPECT_EQ(controller->getParamValueByString(9, fine.data(), value), vst3::kInvalidArgument);
    vst3::String128 text{};
    EXPECT_EQ(controller->getParamStringByValue(9, 0.5, text), vst3::kInvalidArgument);
    // NaN compares false with everything, so a plain range check can let it through.
    EXPECT_EQ(controller->getParamStringByValue(0, std::nan(""), text), vst3::kInvalidArgument);
    EXPECT_EQ(controller->setParamNormalized(0, std::nan("")), vst3::kInvalidArgument);
}

TEST_F(Vst3Texts, PlainAndNormalizedConvertThroughTheMappings) {
    for (double normalized : {0.0, 0.3, 1.0}) {
        const double plain = controller->normalizedParamToPlain(0, normalized);
        EXPECT_NEAR(controller->plainParamToNormalized(0, plain), normalized, 1e-9);
    }
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(2, 0.0), 1.0);   // order 1: 6 dB/Oct
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(2, 1.0), 32.0);  // 192 dB/Oct
    // The program: from the first to the last, and no number as the first.
    constexpr vst3::ParamID program = 100;  // the program list's parameter
    // Four programs give plain values 0 to 3, and inputs outside 0 to 1, infinities included, end
    // at the nearest one. The first element names std::pair so that the list's type can be deduced
    // for the bare braces after it.
    for (const auto& [normalized, plain] : {std::pair{-1.0, 0.0}, {0.0, 0.0}, {0.5, 2.0},
                                            {1.0, 3.0}, {2.0, 3.0}, {std::nan(""), 0.0},
                                            {-HUGE_VAL, 0.0}, {HUGE_VAL, 3.0}}) {
        EXPECT_EQ(controller->normalizedParamToPlain(program, normalized), plain) << normalized;
    }
}

}  // namespace
}  // namespace testing_vst3
