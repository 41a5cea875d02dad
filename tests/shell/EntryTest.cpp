// The module as a host first meets it: the exported entry, the record, the
// identity, capability and pin answers, the sample-width announcement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/shell/EffectFixture.h"

namespace {

TEST(Entry, BothExportedNamesAreTheSameFunction) {
    ModuleHost host;
    ASSERT_NE(host.entry(), nullptr);
    // Two exported symbols have to resolve to one address, so a host that looks up either name
    // reaches the same code.
    EXPECT_EQ(host.entry(), host.mainAlias());
    // The module keeps its own code to itself.
    EXPECT_EQ(host.symbol("_Z20createEffectInstancePFlP7AEffectiilPvfE"), nullptr);
}

TEST(Entry, AHostThatAnswersVersionZeroGetsNoInstance) {
    ModuleHost host;
    host.versionAnswer = 0;
    EXPECT_EQ(host.open(), nullptr);
    // The log holds a single call: the entry asks for the version first and gives up on the zero
    // answer before asking the host anything else.
    ASSERT_EQ(host.opcodes.size(), 1u);
    EXPECT_EQ(host.opcodes[0], audioMasterVersion);
    // A null callback leaves nobody to ask for a version, and the entry answers it with null as
    // well.
    EXPECT_EQ(host.entry()(nullptr), nullptr);
}

TEST(Entry, AnyOtherVersionIsAccepted) {
    ModuleHost host;
    host.versionAnswer = 2;  // as one Linux scanner answers
    AEffect* effect = host.open();
    ASSERT_NE(effect, nullptr);
    // The first instance is closed before the second one is opened, so the two opens are tested
    // one after the other and not side by side.
    host.close(effect);
    AEffect* throughMain = host.open(true);
    ASSERT_NE(throughMain, nullptr);
    EXPECT_EQ(throughMain->uniqueID, 0x54767231);
    host.close(throughMain);
}

using Record = EffectFixture;

TEST_F(Record, ValuesWhenTheEntryReturns) {
    EXPECT_EQ(effect->magic, 0x56737450);
    EXPECT_EQ(effect->numPrograms, 4);
    EXPECT_EQ(effect->numParams, 3);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    // Editor, can-mono, replacing and program chunks, no double replacing.
    EXPECT_EQ(effect->flags, 57);
    EXPECT_EQ(effect->uniqueID, 0x54767231);
    EXPECT_EQ(effect->version, 1);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_NE(effect->object, nullptr);
    // Program 0 is already current on opening, with no effSetProgram sent.
    EXPECT_EQ(dispatch(effGetProgram), 0);
}

TEST_F(Record, TwoInstancesShareNothing) {
    AEffect* second = host.open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, effect);
    // Program 3 differs from the start value 0, so a current program kept once for the whole
    // module would show up in the first instance two lines down.
    host.dispatch(second, effSetProgram, 0, 3);
    EXPECT_EQ(host.dispatch(second, effGetProgram), 3);
    EXPECT_EQ(dispatch(effGetProgram), 0);
    // This test opened the second instance itself, so it also closes it.
    host.close(second);
}

using Identity = EffectFixture;

TEST_F(Identity, TextsAndNumbers) {
    EXPECT_EQ(text(effGetEffectName), "Quenz toVera");
    EXPECT_EQ(text(effGetProductString), "Quenz toVera");
    EXPECT_EQ(text(effGetVendorString), "Quenz digital signal processing");
    char buffer[64];
    // The checks above compare the texts; these three compare the return value, which has to be 1
    // when a text was handed out.
    EXPECT_EQ(dispatch(effGetEffectName, 0, 0, buffer), 1);
    EXPECT_EQ(dispatch(effGetVendorString, 0, 0, buffer), 1);
    EXPECT_EQ(dispatch(effGetProductString, 0, 0, buffer), 1);
    EXPECT_EQ(dispatch(effGetVendorVersion), 1100);
    EXPECT_EQ(dispatch(effGetPlugCategory), 1);
    EXPECT_EQ(dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(effGetTailSize), 0);
    EXPECT_EQ(dispatch(effIdentify), 0x4E764566);  // NvEf
}

TEST_F(Identity, TextsWriteNoPaddingPastTheirTerminator) {
    // A host that gives exactly the nominal size keeps the bytes behind it.
    char buffer[80];
    // A filler other than zero makes padding visible: zeros written behind the terminator, as
    // strncpy would put there, differ from 0x5A.
    std::memset(buffer, 0x5A, sizeof buffer);
    dispatch(effGetEffectName, 0, 0, buffer);
    EXPECT_STREQ(buffer, "Quenz toVera");
    // The name has 12 characters and its zero sits at index 12, so the untouched part begins at
    // index 13 and runs to the end of the buffer.
    for (std::size_t i = std::strlen("Quenz toVera") + 1; i < sizeof buffer; ++i) {
        ASSERT_EQ(buffer[i], 0x5A) << "byte " << i;
    }
}

TEST_F(Identity, CanDoAnswersNoForEveryText) {
    for (const char* question : {"", "receiveVstEvents", "sendVstMidiEvent", "bypass", "offline",
                                 "plugAsChannelInsert", "x"}) {
        // The dispatcher takes a writable void pointer, so the literal is copied first. For the
        // empty text &copy[0] is still valid and points at the terminator.
        std::string copy = question;
        EXPECT_EQ(dispatch(effCanDo, 0, 0, &copy[0]), -1) << question;
    }
    // In this protocol -1 is a plain no and 0 means no statement either way; a missing text gets
    // the 0.
    EXPECT_EQ(dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(Identity, ProcessPrecision) {
    // The precision travels in the value argument, not in the index: 0 asks for 32-bit and 1 for
    // 64-bit processing. Both are accepted, and the numbers on either side of them are refused
    // with 0.
    EXPECT_EQ(dispatch(effSetProcessPrecision, 0, 0), 1);
    EXPECT_EQ(dispatch(effSetProcessPrecision, 0, 1), 1);
    EXPECT_EQ(dispatch(effSetProcessPrecision, 0, 2), 0);
    EXPECT_EQ(dispatch(effSetProcessPrecision, 0, -1), 0);
}

// One row of the pin table: the question to send, and the two texts expected back.
struct PinCase {
    VstInt32 opcode;
    VstInt32 index;
    const char* label;
    const char* shortLabel;
};

class Pins : public EffectFixture, public ::testing::WithParamInterface<PinCase> {};

TEST_P(Pins, DescribeTheFourPinsAndLeaveTheRestOfTheRecord) {
    const PinCase& c = GetParam();
    VstPinProperties pin;
    // Filled first so that a field the answer leaves alone can be told from one it sets: four
    // untouched bytes read as 0x77777777, which is what the arrangement check expects.
    std::memset(&pin, 0x77, sizeof pin);
    EXPECT_EQ(dispatch(c.opcode, c.index, 0, &pin), 1);
    EXPECT_STREQ(pin.label, c.label);
    EXPECT_STREQ(pin.shortLabel, c.shortLabel);
    // 3 is the active bit (1) plus the stereo bit (2), the same for both pins of a pair.
    EXPECT_EQ(pin.flags, 3);
    EXPECT_EQ(pin.arrangementType, 0x77777777);
    // The longest short label is 5 characters, so with its zero it fills bytes 0 to 5; byte 7
    // changes only if the copy pads the field.
    EXPECT_EQ(pin.shortLabel[7], 0x77);
    EXPECT_EQ(pin.label[63], 0x77);  // no padding up to the bound
    for (char reserved : pin.future) ASSERT_EQ(reserved, 0x77);
}

INSTANTIATE_TEST_SUITE_P(
    InputsAndOutputs, Pins,
    ::testing::Values(PinCase{effGetInputProperties, 0, "Quenz toVera left input", "In L"},
                      PinCase{effGetInputProperties, 1, "Quenz toVera right input", "In R"},
                      PinCase{effGetOutputProperties, 0, "Quenz toVera left output", "Out L"},
                      PinCase{effGetOutputProperties, 1, "Quenz toVera right output", "Out R"}));

TEST_F(Identity, PinsOtherThanTwoAnswerFalseAndTouchNothing) {
    for (VstInt32 opcode : {effGetInputProperties, effGetOutputProperties}) {
        // 2 is the first index past the stereo pair, -1 lies just below it, and 1000 is far
        // outside.
        for (VstInt32 index : {2, -1, 1000}) {
            VstPinProperties pin;
            std::memset(&pin, 0x33, sizeof pin);
            EXPECT_EQ(dispatch(opcode, index, 0, &pin), 0);
            // The record is compared as raw bytes, so a write to any member or to padding between
            // members is noticed.
            const auto* bytes = reinterpret_cast<const unsigned char*>(&pin);
            for (std::size_t i = 0; i < sizeof pin; ++i) ASSERT_EQ(bytes[i], 0x33);
        }
        // Index 0 is a real pin, so here the 0 can come only from the missing record.
        EXPECT_EQ(dispatch(opcode, 0, 0, nullptr), 0);
    }
}

// One row of the table: the arguments of a vendor-specific call and its expected answer. The width
// travels in the float argument, and withPointer decides whether the address of a byte or null is
// passed.
struct AnnouncementCase {
    VstInt32 index;
    VstIntPtr value;
    bool withPointer;
    float width;
    VstIntPtr answer;
};

class SampleWidthAnnouncement : public EffectFixture,
                                public ::testing::WithParamInterface<AnnouncementCase> {};

TEST_P(SampleWidthAnnouncement, AnswersAndMarksTheByteOnlyWhenRecognised) {
    const AnnouncementCase& c = GetParam();
    // Starts at 0 so that a mark of 1 can be recognised afterwards.
    unsigned char byte = 0;
    EXPECT_EQ(
        dispatch(effVendorSpecific, c.index, c.value, c.withPointer ? &byte : nullptr, c.width),
        c.answer);
    // The && binds tighter than the ?:, so 1 is expected when the call was recognised and a byte
    // was passed, and 0 in the other cases.
    EXPECT_EQ(byte, c.answer == 1 && c.withPointer ? 1 : 0);
}

constexpr VstInt32 kCake = 0x43616B65;
constexpr VstIntPtr kMagicValue = 0x7FFF0002;

INSTANTIATE_TEST_SUITE_P(Table, SampleWidthAnnouncement,
                         ::testing::Values(AnnouncementCase{kCake, kMagicValue, true, 64.0f, 1},
                                           AnnouncementCase{kCake, kMagicValue, true, 32.0f, 1},
                                           AnnouncementCase{kCake, kMagicValue, true, 64.0005f, 1},
                                           AnnouncementCase{kCake, kMagicValue, true, 31.9995f, 1},
                                           AnnouncementCase{kCake, kMagicValue, true, 64.002f, 0},
                                           AnnouncementCase{kCake, kMagicValue, true, 48.0f, 0},
                                           AnnouncementCase{kCake, kMagicValue, true, NAN, 0},
                                           AnnouncementCase{kCake, kMagicValue, true, INFINITY, 0},
                                           AnnouncementCase{kCake, kMagicValue, false, 64.0f, 0},
                                           AnnouncementCase{kCake + 1, kMagicValue, true, 64.0f, 0},
                                           AnnouncementCase{kCake, kMagicValue + 1, true, 64.0f, 0},
                                           AnnouncementCase{0, 0, true, 64.0f, 0}));

}  // namespace
