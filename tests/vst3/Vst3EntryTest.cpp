// The module as a VST 3 host meets it: its exports, the factory's records,
// the interfaces of an instance, its buses and set-up, the program list, and
// a hundred create-and-terminate cycles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/vst3/Vst3View.h"
#include "tests/vst3/Vst3Fixture.h"

namespace testing_vst3 {
namespace {

// Checks what a host can see before any audio flows, in two groups. Tests on Vst3Entry hold only
// the loaded module, so they create, query and release objects themselves and can check reference
// counts. Tests on Vst3Instance get an initialized instance with its component, processor,
// controller and units pointers from the shared fixture, and give back only the references they
// add. Expected values are literals, or come from the VST 2.x module where both forms must agree.
class Vst3Entry : public ::testing::Test {
protected:
    Vst3Module module{TOVERA_VST3_MODULE_PATH};
};

TEST_F(Vst3Entry, FactoryNamesTheVendorAndOneEffectClass) {
    vst3::PFactoryInfo factoryInfo{};
    ASSERT_EQ(module.factory()->getFactoryInfo(&factoryInfo), vst3::kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Quenz digital signal processing");
    ASSERT_EQ(module.factory()->countClasses(), 1);

    // Each successful query adds a reference to the factory, which the two releases at the end of
    // the test give back.
    auto* factory2 = query<vst3::IPluginFactory2>(module.factory());
    auto* factory3 = query<vst3::IPluginFactory3>(module.factory());
    ASSERT_NE(factory2, nullptr);
    ASSERT_NE(factory3, nullptr);
    vst3::PClassInfo2 info{};
    ASSERT_EQ(factory2->getClassInfo2(0, &info), vst3::kResultOk);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Quenz toVera");
    EXPECT_STREQ(info.subCategories, "Fx|Filter");
    EXPECT_STREQ(info.vendor, "Quenz digital signal processing");
    EXPECT_STREQ(info.version, "1.1.0");
    EXPECT_EQ(info.classFlags, 0u);  // not distributable: one object
    vst3::PClassInfoW wide{};
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), vst3::kResultOk);
    EXPECT_EQ(narrow(wide.name), "Quenz toVera");
    EXPECT_EQ(narrow(wide.vendor), "Quenz digital signal processing");
    // Both records must carry the same 16-byte class id, because a host may read either one and
    // then create the instance by that id.
    EXPECT_EQ(std::memcmp(wide.cid, info.cid, 16), 0);

    // With one class, index 1 is the first index past the end. The call with -1 also passes a null
    // record, so it must be refused without anything being written.
    EXPECT_EQ(factory2->getClassInfo2(1, &info), vst3::kInvalidArgument);
    EXPECT_EQ(module.factory()->getClassInfo(-1, nullptr), vst3::kInvalidArgument);
    factory2->release();
    factory3->release();
}

TEST_F(Vst3Entry, FactoryRefusesAnotherClassOrInterface) {
    // The pointer starts as a non-null dummy, so the null checks below prove that the factory
    // clears it on failure instead of leaving it untouched.
    void* object = reinterpret_cast<void*>(1);
    // The 13 bytes not listed are zero, which makes a full 16-byte id.
    const char unknownClass[16] = {1, 2, 3};
    EXPECT_NE(module.factory()->createInstance(unknownClass, vst3::IComponent::iid.data(), &object),
              vst3::kResultOk);
    EXPECT_EQ(object, nullptr);
    // Here the class id is the real one and only the interface is wrong: the view is not an
    // interface of the instance itself, so the exact result kNoInterface is expected.
    const std::vector<char> cid = module.classId();
    EXPECT_EQ(module.factory()->createInstance(cid.data(), vst3::IPlugView::iid.data(), &object),
              vst3::kNoInterface);
    EXPECT_EQ(object, nullptr);
}

TEST_F(Vst3Entry, HundredInstancesCreatedStartedAndTerminated) {
    for (int round = 0; round < 100; ++round) {
        auto* component = module.create<vst3::IComponent>();
        ASSERT_NE(component, nullptr);
        auto* processor = query<vst3::IAudioProcessor>(component);
        ASSERT_NE(processor, nullptr);
        ASSERT_EQ(component->initialize(nullptr), vst3::kResultOk);
        // Set-up must come before activation, and deactivation before terminate; each round walks
        // through that whole order.
        vst3::ProcessSetup setup{0, vst3::kSample32, 64, 48000.0};
        ASSERT_EQ(processor->setupProcessing(setup), vst3::kResultOk);
        ASSERT_EQ(component->setActive(1), vst3::kResultOk);
        ASSERT_EQ(component->setActive(0), vst3::kResultOk);
        ASSERT_EQ(component->terminate(), vst3::kResultOk);
        // create gave one reference and query a second. The first release therefore leaves 1 and
        // the last leaves 0; any other number means a reference was leaked or dropped in the
        // cycle.
        EXPECT_EQ(processor->release(), 1u);
        EXPECT_EQ(component->release(), 0u);
    }
}

using Vst3Instance = Vst3Fixture;

TEST_F(Vst3Instance, EveryInterfaceIsTheSameObject) {
    // Both queries start from an interface other than the one compared with, so they show that
    // each leads back to the same object. The addresses are compared as void pointers because the
    // static types differ.
    auto* base = query<vst3::FUnknown>(controller);
    auto* again = query<vst3::IComponent>(units);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(component));
    EXPECT_EQ(static_cast<void*>(base), static_cast<void*>(component));
    void* none = reinterpret_cast<void*>(1);
    // IPlugFrame is implemented by the host, not by a plug-in, so the instance must refuse it and
    // set the pointer to null.
    EXPECT_EQ(component->queryInterface(vst3::IPlugFrame::iid.data(), &none), vst3::kNoInterface);
    EXPECT_EQ(none, nullptr);
    // Only the two references added here are released; the fixture still holds its own and
    // releases them in TearDown.
    again->release();
    base->release();
    // The controller is the component itself: no class of its own.
    char classId[16] = {};
    EXPECT_NE(component->getControllerClassId(classId), vst3::kResultOk);
}

TEST_F(Vst3Instance, OneStereoBusEachWayAndNoEventBus) {
    EXPECT_EQ(component->getBusCount(vst3::kAudio, vst3::kInput), 1);
    EXPECT_EQ(component->getBusCount(vst3::kAudio, vst3::kOutput), 1);
    EXPECT_EQ(component->getBusCount(vst3::kEvent, vst3::kInput), 0);
    for (vst3::int32 dir : {vst3::kInput, vst3::kOutput}) {
        vst3::BusInfo bus{};
        ASSERT_EQ(component->getBusInfo(vst3::kAudio, dir, 0, &bus), vst3::kResultOk);
        EXPECT_EQ(bus.channelCount, 2);
        EXPECT_EQ(bus.busType, vst3::kMain);
        EXPECT_EQ(bus.direction, dir);
        // Index 1 is one past the only bus in this direction.
        EXPECT_EQ(component->getBusInfo(vst3::kAudio, dir, 1, &bus), vst3::kInvalidArgument);
        vst3::SpeakerArrangement arrangement = 0;
        ASSERT_EQ(processor->getBusArrangement(dir, 0, arrangement), vst3::kResultOk);
        EXPECT_EQ(arrangement, vst3::kSpeakerStereo);
    }
    vst3::SpeakerArrangement stereo = vst3::kSpeakerStereo, mono = 1u << 19;
    EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), vst3::kResultOk);
    EXPECT_EQ(processor->setBusArrangements(&mono, 1, &mono, 1), vst3::kResultFalse);
    // The count says two inputs but the pointer leads to a single variable, so the refusal has to
    // come from the count, before a second arrangement is read.
    EXPECT_EQ(processor->setBusArrangements(&stereo, 2, &stereo, 1), vst3::kResultFalse);
}

TEST_F(Vst3Instance, SetUpTakesBothSampleSizesAndTheCoresRates) {
    EXPECT_EQ(processor->canProcessSampleSize(vst3::kSample32), vst3::kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(vst3::kSample64), vst3::kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(2), vst3::kResultFalse);
    struct Case {
        vst3::int32 sampleSize;
        double rate;
        vst3::tresult expected;
    };
    // The rates 1002 and 1001 enclose the lower limit, and 2.0e7 lies above the upper one. NaN
    // needs its own case because every ordered comparison with it is false, so a plain "too low or
    // too high" test would let it pass. The last case pairs a valid rate with an unknown sample
    // size, so only the size can cause the refusal.
    const Case cases[] = {
        {vst3::kSample32, 44100.0, vst3::kResultOk},
        {vst3::kSample64, 96000.0, vst3::kResultOk},
        {vst3::kSample32, 1002.0, vst3::kResultOk},
        {vst3::kSample32, 1001.0, vst3::kInvalidArgument},
        {vst3::kSample32, 2.0e7, vst3::kInvalidArgument},
        {vst3::kSample32, std::nan(""), vst3::kInvalidArgument},
        {7, 44100.0, vst3::kInvalidArgument},
    };
    for (const Case& c : cases) {
        vst3::ProcessSetup setup{0, c.sampleSize, 512, c.rate};
        EXPECT_EQ(processor->setupProcessing(setup), c.expected) << c.rate;
    }
    EXPECT_EQ(processor->getLatencySamples(), 0u);
}

TEST_F(Vst3Instance, FactoryProgramsAppearAsTheRootUnitsProgramList) {
    ASSERT_EQ(units->getProgramListCount(), 1);
    vst3::ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), vst3::kResultOk);
    EXPECT_EQ(list.programCount, 4);
    vst3::UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, unit), vst3::kResultOk);
    // The unit refers to its list by id, not by index; a host finds the programs through this
    // link.
    EXPECT_EQ(unit.programListId, list.id);

    // The names are the VST 2.x form's programs, in order.
    Vst2Reference reference;
    for (int program = 0; program < 4; ++program) {
        // Zeroed for each program, so a name the call fails to write compares as empty instead of
        // as the previous one.
        char expected[32] = {};
        reference.host.dispatch(reference.effect, effGetProgramNameIndexed, program, 0, expected);
        vst3::String128 name{};
        ASSERT_EQ(units->getProgramName(list.id, program, name), vst3::kResultOk);
        EXPECT_EQ(narrow(name), expected);
    }
    vst3::String128 name{};
    // Program 4 is one past the last of 0 to 3, and list.id + 1 names a list that does not exist.
    EXPECT_NE(units->getProgramName(list.id, 4, name), vst3::kResultOk);
    EXPECT_NE(units->getProgramName(list.id + 1, 0, name), vst3::kResultOk);

    // The program-change parameter selects one, and the host hears that
    // every value may have changed.
    RecordingHandler handler;
    controller->setComponentHandler(&handler);
    vst3::ParameterInfo info{};
    ASSERT_EQ(controller->getParameterCount(), 4);
    // Index 3 is only the position after the three sound parameters. The id may differ, so the
    // calls below use info.id.
    ASSERT_EQ(controller->getParameterInfo(3, info), vst3::kResultOk);
    EXPECT_NE(info.flags & vst3::ParameterInfo::kIsProgramChange, 0);
    EXPECT_EQ(info.stepCount, 3);
    EXPECT_EQ(info.unitId, unit.id);
    // A stepCount of 3 means four programs spaced by thirds, so 2/3 selects program 2, the same
    // one the reference is given below.
    ASSERT_EQ(controller->setParamNormalized(info.id, 2.0 / 3.0), vst3::kResultOk);
    EXPECT_EQ(handler.restarts, 0);  // the host asked: it reads the values back
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(info.id), 2.0 / 3.0);
    reference.host.dispatch(reference.effect, effSetProgram, 0, 2);
    for (int index = 0; index < 3; ++index) {
        // The VST 2.x side returns float, so the double is narrowed first and the two are then
        // compared exactly.
        EXPECT_EQ(static_cast<float>(controller->getParamNormalized(index)),
                  reference.effect->getParameter(reference.effect, index));
    }
    // The handler is a local that dies before TearDown terminates the instance, so it must be
    // detached here. A count back at 1 shows that the controller released what it had taken.
    controller->setComponentHandler(nullptr);
    EXPECT_EQ(handler.references, 1u);
}

}  // namespace
}  // namespace testing_vst3
