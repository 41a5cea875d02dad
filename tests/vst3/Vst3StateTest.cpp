// State through both halves: the VST 2.x form's bank chunk and the current
// program written to the host's stream, round trips into a new instance, a
// bank chunk alone, and streams refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/vst3/Vst3Fixture.h"

namespace testing_vst3 {
namespace {

using Vst3State = Vst3Fixture;

// Compares saved states byte for byte with the chunk of a VST 2 reference, and checks what
// restoring them does to an instance. The tests treat a state as a bank, whose parameter values
// start at byte 4, followed by the current program as four bytes. Both the component and its
// controller are expected to read and write this same state. The program parameter is normalized
// over four programs, so program p is p / 3: 2.0 / 3 selects program 2 and 1.0 program 3.
constexpr vst3::ParamID kProgramId = 100;  // the program list's parameter

void setValues(vst3::IEditController* controller, double left, double right, double slope) {
    controller->setParamNormalized(0, left);
    controller->setParamNormalized(1, right);
    controller->setParamNormalized(2, slope);
}

// The current program after the bank: a host restores only this state.
std::vector<unsigned char> withProgram(std::vector<unsigned char> bank, std::int32_t program) {
    // Lowest byte first, whatever the machine's own order: program 2 is appended as 02 00 00 00.
    for (int i = 0; i < 4; ++i) bank.push_back(static_cast<unsigned char>(program >> (8 * i)));
    return bank;
}

TEST_F(Vst3State, BothHalvesWriteTheVst2BankChunkAndTheCurrentProgram) {
    // The program is chosen before the values are set, because values go into the current program.
    // The reference follows the same order.
    ASSERT_EQ(controller->setParamNormalized(kProgramId, 2.0 / 3), vst3::kResultOk);
    setValues(controller, 0.25, 0.75, 4.0 / 9);
    Vst2Reference reference;
    reference.setProgram(2);
    reference.setParameter(0, 0.25f);
    reference.setParameter(1, 0.75f);
    reference.setParameter(2, 4.0f / 9);
    const std::vector<unsigned char> expected = withProgram(reference.bankChunk(), 2);
    // Four bytes ahead of the values, four programs of three 4-byte floats, and the program
    // number: 4 + 48 + 4.
    ASSERT_EQ(expected.size(), 56u);
    EXPECT_EQ(state(), expected);
    MemoryStream controllerStream;
    ASSERT_EQ(controller->getState(&controllerStream), vst3::kResultOk);
    EXPECT_EQ(controllerStream.bytes, expected);
}

TEST_F(Vst3State, RoundTripIntoANewInstanceThroughEitherHalf) {
    ASSERT_EQ(controller->setParamNormalized(kProgramId, 1.0 / 3), vst3::kResultOk);
    setValues(controller, 0.125, 0.5, 1.0);
    const std::vector<unsigned char> saved = state();
    // Pass 0 restores through the component, pass 1 through the controller's own setState and pass
    // 2 through setComponentState. All three must give the same values and the same bytes.
    for (int half = 0; half < 3; ++half) {
        auto* other = module.create<vst3::IComponent>();
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(other->initialize(nullptr), vst3::kResultOk);
        auto* otherController = query<vst3::IEditController>(other);
        RecordingHandler handler;
        otherController->setComponentHandler(&handler);
        MemoryStream stream(saved);
        const vst3::tresult result = half == 0   ? other->setState(&stream)
                                     : half == 1 ? otherController->setState(&stream)
                                                 : otherController->setComponentState(&stream);
        EXPECT_EQ(result, vst3::kResultOk);
        for (vst3::ParamID id : {vst3::ParamID{0}, vst3::ParamID{1}, vst3::ParamID{2}, kProgramId}) {
            EXPECT_EQ(otherController->getParamNormalized(id), controller->getParamNormalized(id));
        }
        EXPECT_EQ(handler.restarts, 0);  // the host asked: it reads the values back
        MemoryStream again;
        ASSERT_EQ(other->getState(&again), vst3::kResultOk);
        EXPECT_EQ(again.bytes, saved);
        // The handler lives on this pass's stack, so the controller has to drop its pointer before
        // the pass ends.
        otherController->setComponentHandler(nullptr);
        other->terminate();
        otherController->release();
        other->release();
    }
}

TEST_F(Vst3State, MalformedStreamsAreRefusedWholeAndChangeNothing) {
    setValues(controller, 0.3, 0.6, 2.0 / 9);
    const std::vector<unsigned char> before = state();
    // The edits below write four bytes at offset 4 and at four from the end, so both places must
    // lie inside the state.
    ASSERT_GT(before.size(), 8u);

    auto withFloat = [&](std::size_t offset, float value) {
        std::vector<unsigned char> bytes = before;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    std::vector<unsigned char> otherVersion = before;
    otherVersion[0] ^= 0x7F;
    std::vector<unsigned char> longer = before;
    longer.push_back(0);
    // Another bank whose every value is fine, cut short: nothing of it may land.
    std::vector<unsigned char> truncated = before;
    truncated.resize(before.size() - 1);
    // The NaN lands on the first parameter value. The infinity lands on the last four bytes, the
    // program number, where its bits 0x7F800000 read as program 2139095040. The other entries have
    // a wrong length or a changed first byte.
    const std::vector<std::vector<unsigned char>> streams = {
        {},
        truncated,
        longer,
        otherVersion,
        withFloat(4, std::numeric_limits<float>::quiet_NaN()),
        withFloat(before.size() - 4, std::numeric_limits<float>::infinity()),
        std::vector<unsigned char>(4096, 0),
    };
    for (std::size_t i = 0; i < streams.size(); ++i) {
        MemoryStream stream(streams[i]);
        EXPECT_NE(component->setState(&stream), vst3::kResultOk) << "stream " << i;
        // A second stream, as a stream keeps its read position and the component has already used
        // the first.
        MemoryStream again(streams[i]);
        EXPECT_NE(controller->setState(&again), vst3::kResultOk) << "stream " << i;
        EXPECT_EQ(state(), before) << "stream " << i;
    }
    EXPECT_EQ(component->setState(nullptr), vst3::kInvalidArgument);
    EXPECT_EQ(component->getState(nullptr), vst3::kInvalidArgument);
    EXPECT_EQ(state(), before);
}

TEST_F(Vst3State, ABankChunkAloneRestoresTheProgramsAndKeepsTheCurrentOne) {
    setValues(controller, 0.3, 0.6, 2.0 / 9);
    std::vector<unsigned char> bank = state();
    // Drops the program number, which leaves the 52 bytes of the bank alone.
    bank.resize(bank.size() - 4);
    // Moves to program 3 after the bank was saved, so the final comparison tells a kept program
    // from a reset one.
    ASSERT_EQ(controller->setParamNormalized(kProgramId, 1.0), vst3::kResultOk);
    MemoryStream stream(bank);
    ASSERT_EQ(component->setState(&stream), vst3::kResultOk);
    EXPECT_EQ(state(), withProgram(bank, 3));
}

TEST_F(Vst3State, HostsEchoingTheValuesTheyReadLeaveTheStateAsRestored) {
    // A bank whose current program holds plain values the mapping cannot
    // give back exactly; hosts read the normalized values after a restore
    // and hand them back, through the controller and through the queues.
    std::vector<unsigned char> bank = state();
    const float plain[3] = {800.0f, 1000.0f, 4.0f};
    // Overwrites the three values of program 0, which begin after the first four bytes.
    std::memcpy(bank.data() + 4, plain, sizeof plain);
    MemoryStream stream(bank);
    ASSERT_EQ(component->setState(&stream), vst3::kResultOk);
    ASSERT_EQ(state(), bank);
    start(vst3::kSample32);
    ParameterChanges changes;
    for (vst3::ParamID id = 0; id < 3; ++id) {
        const double read = controller->getParamNormalized(id);
        // Setting a value equal to the one just read must leave the stored plain value alone;
        // converting it back could change its last bits and so the bytes compared at the end.
        ASSERT_EQ(controller->setParamNormalized(id, read), vst3::kResultOk);
        changes.add(id, 0, read);
    }
    StereoBlock<float> block(64);
    ASSERT_EQ(process(block, 0, 64, &changes), vst3::kResultOk);
    EXPECT_EQ(state(), bank);
}

}  // namespace
}  // namespace testing_vst3
