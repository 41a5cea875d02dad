// libFuzzer target: the input decodes into a sequence of VST 3 host calls on
// one instance made through GetPluginFactory, then terminate and release.
// After every call: guard zones intact, texts terminated within their
// fields, every parameter within [0, 1], finite output when this block's and
// the previous block's input were finite, the instance's reference count
// what the host holds, host objects given back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3View.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/Vst3FuzzBlock.h"
#include "tests/fuzz/Vst3FuzzHost.h"
#include "tests/fuzz/Vst3FuzzInput.h"

extern "C" vst3::IPluginFactory* TOVERA_VST3_CALL GetPluginFactory();

namespace fuzz_vst3 {
namespace {

constexpr int kMaxSteps = 64;
constexpr int kMaxViews = 2;

// Interfaces a host asks for; the instance's answers at creation must hold.
// IConnectionPoint and IPlugView are ids the instance may not offer.
const vst3::Iid kConnectionPointIid = vst3::makeIid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
const vst3::Iid kInterfaceIds[] = {
    vst3::FUnknown::iid,        vst3::IPluginBase::iid,       vst3::IComponent::iid,
    vst3::IAudioProcessor::iid, vst3::IEditController::iid,   vst3::IUnitInfo::iid,
    kConnectionPointIid,        vst3::IPlugView::iid,         vst3::IBStream::iid,
    vst3::IPluginFactory::iid,  vst3::IComponentHandler::iid, vst3::IEventList::iid};
constexpr int kInterfaceCount = sizeof kInterfaceIds / sizeof kInterfaceIds[0];

bool ok(vst3::tresult result) { return result == vst3::kResultOk; }

class Session {
public:
    explicit Session(FuzzedDataProvider& in) : factory(GetPluginFactory()) {
        require(factory != nullptr, "GetPluginFactory answers a factory");
        vst3::PClassInfo info{};
        require(ok(factory->getClassInfo(0, &info)), "the factory names its first class");
        std::memcpy(classId, info.cid, sizeof classId);
        create(in);
    }

    void step(FuzzedDataProvider& in) {
        const int kind = in.ConsumeIntegralInRange<int>(0, 20);
        trace("step %d\n", kind);
        switch (kind) {
            case 0:
                initialize(in);
                break;
            case 1:
                terminate(in);
                break;
            case 2:
                queryInterface(in);
                break;
            case 3:
                buses(in);
                break;
            case 4:
                setActive(in);
                break;
            case 5:
                setState(in);
                break;
            case 6:
                getState(in);
                break;
            case 7:
                arrangements(in);
                break;
            case 8:
                sampleSizes(in);
                break;
            case 9:
                setupProcessing(in);
                break;
            case 10:
                setProcessing(in);
                break;
            case 11:
                process(in);
                break;
            case 12:
                parameterInfo(in);
                break;
            case 13:
                parameterTexts(in);
                break;
            case 14:
                conversions(in);
                break;
            case 15:
                setParamNormalized(in);
                break;
            case 16:
                setComponentHandler(in);
                break;
            case 17:
                unitCalls(in);
                break;
            case 18:
                viewCalls(in);
                break;
            case 19:
                factoryCalls(in);
                break;
            case 20:
                factoryCreate(in);
                break;
        }
        checkParameters();
        checkReferences();
    }

    // terminate as often as initialized, then every reference given back;
    // the last release frees the instance.
    void finish() {
        for (vst3::IPlugView*& slot : views) {
            if (slot != nullptr) require(slot->release() == 0, "a view's last release frees it");
            slot = nullptr;
        }
        for (; initializations > 0; --initializations) {
            require(ok(component->terminate()), "terminate after initialize");
        }
        vst3::FUnknown* held[] = {units, controller, processor, component};
        vst3::uint32 left = 1;
        for (vst3::FUnknown* object : held) {
            if (object != nullptr) left = object->release();
        }
        require(left == 0, "the host's last release frees the instance");
        require(context.references == 1 && handlers[0].references == 1 &&
                    handlers[1].references == 1 && frame.references == 1,
                "host objects given back");
    }

private:
    // createInstance of the class as one of the interfaces an instance is
    // asked for first; IComponent when the instance is not that interface.
    void create(FuzzedDataProvider& in) {
        static const vst3::Iid* kFirst[] = {
            &vst3::IComponent::iid,      &vst3::FUnknown::iid,        &vst3::IPluginBase::iid,
            &vst3::IAudioProcessor::iid, &vst3::IEditController::iid, &vst3::IUnitInfo::iid};
        const vst3::Iid* first = in.PickValueInArray(kFirst);
        void* object = nullptr;
        if (!ok(factory->createInstance(classId, first->data(), &object))) {
            require(object == nullptr, "a refused createInstance answers null");
            require(ok(factory->createInstance(classId, vst3::IComponent::iid.data(), &object)),
                    "createInstance makes the class as IComponent");
        }
        auto* unknown = static_cast<vst3::FUnknown*>(object);
        component = query<vst3::IComponent>(unknown);
        processor = query<vst3::IAudioProcessor>(unknown);
        controller = query<vst3::IEditController>(unknown);
        units = query<vst3::IUnitInfo>(unknown);
        unknown->release();
        require(component != nullptr && processor != nullptr,
                "the instance is a component and an audio processor");
        heldReferences = 2 + (controller != nullptr) + (units != nullptr);
        for (int i = 0; i < kInterfaceCount; ++i) {
            vst3::FUnknown* found = query<vst3::FUnknown>(component, kInterfaceIds[i]);
            offered[i] = found != nullptr;
            if (found != nullptr) found->release();
        }
    }

    template <class Interface>
    static Interface* query(vst3::FUnknown* object, const vst3::Iid& iid = Interface::iid) {
        void* found = nullptr;
        if (!ok(object->queryInterface(iid.data(), &found))) return nullptr;
        require(found != nullptr, "queryInterface answers an object");
        return static_cast<Interface*>(found);
    }

    vst3::IPluginBase* pickBase(FuzzedDataProvider& in) {
        if (controller != nullptr && in.ConsumeBool()) return controller;
        return component;
    }

    // --- checks ---------------------------------------------------------------

    void checkParameters() {
        if (controller == nullptr) return;
        const vst3::int32 count = controller->getParameterCount();
        require(count >= 0 && count <= 1024, "a parameter count");
        for (vst3::int32 i = 0; i < count; ++i) {
            vst3::ParameterInfo info{};
            require(ok(controller->getParameterInfo(i, info)), "every counted parameter has info");
            const double value = controller->getParamNormalized(info.id);
            if (!isNormalized(value)) std::fprintf(stderr, "parameter %u: %g\n", info.id, value);
            require(isNormalized(value), "getParamNormalized within [0, 1]");
        }
    }

    // The instance counts the host's references and one per open view.
    void checkReferences() {
        int alive = 0;
        for (vst3::IPlugView* view : views) alive += view != nullptr;
        const vst3::uint32 count = component->addRef();
        component->release();
        require(count == static_cast<vst3::uint32>(heldReferences + alive + 1),
                "the instance's count is the references handed out");
    }

    // --- life cycle -------------------------------------------------------------

    void initialize(FuzzedDataProvider& in) {
        vst3::IPluginBase* base = pickBase(in);
        const bool withContext = !in.ConsumeBool();
        trace("initialize %s\n", withContext ? "with context" : "without");
        if (!ok(base->initialize(withContext ? &context : nullptr))) return;
        if (initializations++ == 0) {
            previousSane = true;  // a new filter
            active = false;
        }
    }

    void terminate(FuzzedDataProvider& in) {
        const vst3::tresult result = pickBase(in)->terminate();
        require(ok(result) == (initializations > 0), "terminate answers whether initialized");
        if (ok(result)) --initializations;
    }

    void queryInterface(FuzzedDataProvider& in) {
        vst3::FUnknown* on = component;
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
            case 1:
                on = processor;
                break;
            case 2:
                on = controller != nullptr ? controller : on;
                break;
            case 3:
                on = units != nullptr ? units : on;
                break;
        }
        const int choice = in.ConsumeIntegralInRange<int>(0, kInterfaceCount + 1);
        char made[16] = {};
        const char* id = nullptr;
        if (choice < kInterfaceCount) {
            id = kInterfaceIds[choice].data();
        } else if (choice == kInterfaceCount) {
            const auto bytes = in.ConsumeBytes<char>(sizeof made);
            if (!bytes.empty()) std::memcpy(made, bytes.data(), bytes.size());
            id = made;
        }
        const bool nullObject = in.ConsumeIntegralInRange<int>(0, 7) == 7;
        trace("queryInterface %d%s\n", choice, nullObject ? " into null" : "");
        void* found = reinterpret_cast<void*>(&made);
        const vst3::tresult result = on->queryInterface(id, nullObject ? nullptr : &found);
        if (nullObject) {
            require(!ok(result), "queryInterface refuses a null object pointer");
            return;
        }
        if (choice < kInterfaceCount) {
            require(ok(result) == offered[choice], "an interface offered once is offered always");
        }
        if (!ok(result)) {
            require(found == nullptr, "a refused queryInterface answers null");
            return;
        }
        require(found != nullptr, "queryInterface answers an object");
        // One object: every interface's FUnknown is the component's.
        auto* object = static_cast<vst3::FUnknown*>(found);
        vst3::FUnknown* identity = query<vst3::FUnknown>(object);
        vst3::FUnknown* componentIdentity = query<vst3::FUnknown>(component);
        require(identity != nullptr && identity == componentIdentity, "one identity");
        identity->release();
        componentIdentity->release();
        object->release();
    }

    // --- the component -----------------------------------------------------------

    void buses(FuzzedDataProvider& in) {
        const int call = in.ConsumeIntegralInRange<int>(0, 5);
        const vst3::int32 type = pick(in, kBusTypes);
        const vst3::int32 dir = pick(in, kDirections);
        const vst3::int32 index = pick(in, kIndices);
        const bool null = in.ConsumeIntegralInRange<int>(0, 7) == 7;
        trace("bus call %d type %d dir %d index %d\n", call, type, dir, index);
        const vst3::int32 count = component->getBusCount(type, dir);
        require(count >= 0 && count <= 64, "a bus count");
        switch (call) {
            case 0:
                break;
            case 1: {
                GuardedBuffer record(sizeof(vst3::BusInfo));
                auto* bus = blankRecord<vst3::BusInfo>(record);
                const vst3::tresult result =
                    component->getBusInfo(type, dir, index, null ? nullptr : bus);
                require(record.guardsIntact(), "guard zones around a bus record");
                if (!ok(result)) break;
                require(!null && index >= 0 && index < count, "getBusInfo of a counted bus");
                require(bus->mediaType == type && bus->direction == dir && bus->channelCount >= 0 &&
                            terminated16(bus->name, 128),
                        "a bus record of the bus asked for, its name terminated");
                break;
            }
            case 2: {
                GuardedBuffer inRecord(sizeof(vst3::RoutingInfo)),
                    outRecord(sizeof(vst3::RoutingInfo));
                fillFrom(in, inRecord);
                const auto* inInfo = reinterpret_cast<vst3::RoutingInfo*>(inRecord.data());
                component->getRoutingInfo(null ? nullptr : const_cast<vst3::RoutingInfo*>(inInfo),
                                          reinterpret_cast<vst3::RoutingInfo*>(outRecord.data()));
                require(inRecord.guardsIntact() && outRecord.guardsIntact(),
                        "guard zones around routing records");
                break;
            }
            case 3:
                if (ok(component->activateBus(type, dir, index, in.ConsumeIntegral<vst3::TBool>())))
                    require(index >= 0 && index < count, "activateBus of a counted bus");
                break;
            case 4: {
                GuardedBuffer id(16);
                component->getControllerClassId(null ? nullptr
                                                     : reinterpret_cast<char*>(id.data()));
                require(id.guardsIntact(), "guard zones around a class id");
                break;
            }
            case 5:
                component->setIoMode(pick(in, kModes));
                break;
        }
    }

    void setActive(FuzzedDataProvider& in) {
        const auto state = in.ConsumeIntegral<vst3::TBool>();
        trace("setActive %d\n", state);
        if (!ok(component->setActive(state))) return;
        if (state != 0 && !active) previousSane = true;  // activation clears the filter
        active = state != 0;
    }

    // A stream to read: the instance's last state, any bytes, that state
    // with a byte changed, cut short or followed by more; read in short
    // pieces; failing after some calls.
    void prepareReading(FuzzedDataProvider& in, FuzzStream& stream, bool& whole) {
        static const std::size_t kLimits[] = {0, 1, 3, 64};
        static const int kFailures[] = {-1, 0, 1, 4};
        static const vst3::tresult kResults[] = {vst3::kResultFalse, vst3::kInternalError,
                                                 vst3::kInvalidArgument};
        const int content = in.ConsumeIntegralInRange<int>(0, 4);
        stream.bytes = savedState;
        switch (content) {
            case 1:
                stream.bytes = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange(0, 320));
                break;
            case 2: {
                const auto where = in.ConsumeIntegral<std::uint16_t>();
                const auto change =
                    static_cast<unsigned char>(in.ConsumeIntegral<std::uint8_t>() | 1);
                if (!stream.bytes.empty()) stream.bytes[where % stream.bytes.size()] ^= change;
                break;
            }
            case 3:
                stream.bytes.resize(in.ConsumeIntegralInRange<std::size_t>(0, stream.bytes.size()));
                break;
            case 4: {
                const auto more = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange(1, 16));
                stream.bytes.insert(stream.bytes.end(), more.begin(), more.end());
                break;
            }
        }
        stream.readLimit = in.PickValueInArray(kLimits);
        stream.failAfter = in.PickValueInArray(kFailures);
        if (stream.failAfter >= 0) {
            stream.failure = in.PickValueInArray(kResults);
            stream.countOnFailure = !in.ConsumeBool();
        }
        whole = content == 0 && stream.failAfter < 0 && !savedState.empty();
        trace("stream of %zu bytes, content %d, reads of %zu, failing after %d\n",
              stream.bytes.size(), content, stream.readLimit, stream.failAfter);
    }

    // setState of either half, or the controller's setComponentState.
    void setState(FuzzedDataProvider& in) {
        const int target = controller != nullptr ? in.ConsumeIntegralInRange<int>(0, 2) : 0;
        FuzzStream stream;
        bool whole = false;
        prepareReading(in, stream, whole);
        const bool null = in.ConsumeIntegralInRange<int>(0, 15) == 15;
        vst3::IBStream* given = null ? nullptr : &stream;
        const vst3::tresult result = target == 0   ? component->setState(given)
                                     : target == 1 ? controller->setState(given)
                                                   : controller->setComponentState(given);
        require(stream.references == 1, "the stream given back");
        if (null) require(!ok(result), "setState refuses a null stream");
        // The instance's own state is taken, however short the reads.
        if (whole && !null && initializations > 0) {
            require(ok(result), "setState takes the instance's own state back");
        }
    }

    void getState(FuzzedDataProvider& in) {
        static const std::size_t kLimits[] = {0, 1, 7, 100};
        static const int kFailures[] = {-1, 0, 1, 3};
        const bool ofController = controller != nullptr && in.ConsumeBool();
        FuzzStream stream;
        stream.writeLimit = in.PickValueInArray(kLimits);
        stream.failAfter = in.PickValueInArray(kFailures);
        if (stream.failAfter >= 0) stream.countOnFailure = !in.ConsumeBool();
        const bool null = in.ConsumeIntegralInRange<int>(0, 15) == 15;
        trace("getState, writes of %zu, failing after %d\n", stream.writeLimit, stream.failAfter);
        vst3::IBStream* given = null ? nullptr : &stream;
        const vst3::tresult result =
            ofController ? controller->getState(given) : component->getState(given);
        require(stream.references == 1, "the stream given back");
        if (null) require(!ok(result), "getState refuses a null stream");
        const bool plain = !null && stream.writeLimit == 0 && stream.failAfter < 0;
        if (plain && initializations > 0) require(ok(result), "getState into a plain stream");
        if (ok(result)) {
            require(!stream.bytes.empty(), "a state has bytes");
            savedState = stream.bytes;
        }
    }

    // --- the processor ---------------------------------------------------------------

    void arrangements(FuzzedDataProvider& in) {
        if (in.ConsumeBool()) {
            const vst3::int32 dir = pick(in, kDirections);
            const vst3::int32 index = pick(in, kIndices);
            vst3::SpeakerArrangement arrangement = 0;
            if (ok(processor->getBusArrangement(dir, index, arrangement))) {
                require(index >= 0 && index < component->getBusCount(vst3::kAudio, dir),
                        "getBusArrangement of a counted bus");
            }
            return;
        }
        const vst3::int32 numIns = pick(in, kCounts), numOuts = pick(in, kCounts);
        if (numIns > 8 || numOuts > 8) return;  // a host's arrays are as long as it says
        const auto ins = static_cast<std::size_t>(numIns > 0 ? numIns : 0);
        const auto outs = static_cast<std::size_t>(numOuts > 0 ? numOuts : 0);
        GuardedBuffer inBuffer(ins * sizeof(vst3::SpeakerArrangement)),
            outBuffer(outs * sizeof(vst3::SpeakerArrangement));
        auto* inArrangements = reinterpret_cast<vst3::SpeakerArrangement*>(inBuffer.data());
        auto* outArrangements = reinterpret_cast<vst3::SpeakerArrangement*>(outBuffer.data());
        for (std::size_t i = 0; i < ins; ++i) inArrangements[i] = pick(in, kArrangements);
        for (std::size_t i = 0; i < outs; ++i) outArrangements[i] = pick(in, kArrangements);
        const bool nullIns = in.ConsumeIntegralInRange<int>(0, 7) == 7;
        const bool nullOuts = in.ConsumeIntegralInRange<int>(0, 7) == 7;
        trace("setBusArrangements %d ins, %d outs\n", numIns, numOuts);
        const vst3::tresult result =
            processor->setBusArrangements(nullIns ? nullptr : inArrangements, numIns,
                                          nullOuts ? nullptr : outArrangements, numOuts);
        require(inBuffer.guardsIntact() && outBuffer.guardsIntact(),
                "guard zones around arrangements");
        if (!ok(result)) return;
        // What was taken is what the buses then have.
        const auto isTaken = [this](vst3::int32 dir, const vst3::SpeakerArrangement* given) {
            vst3::SpeakerArrangement now = 0;
            return given == nullptr ||
                   (ok(processor->getBusArrangement(dir, 0, now)) && now == given[0]);
        };
        require(isTaken(vst3::kInput, ins == 0 || nullIns ? nullptr : inArrangements) &&
                    isTaken(vst3::kOutput, outs == 0 || nullOuts ? nullptr : outArrangements),
                "a taken arrangement is the bus's");
    }

    void sampleSizes(FuzzedDataProvider& in) {
        processor->canProcessSampleSize(pick(in, kSampleSizes));
        processor->getLatencySamples();
        processor->getTailSamples();
    }

    void setupProcessing(FuzzedDataProvider& in) {
        GuardedBuffer record(sizeof(vst3::ProcessSetup));
        auto* setup = reinterpret_cast<vst3::ProcessSetup*>(record.data());
        setup->processMode = pick(in, kModes);
        setup->symbolicSampleSize = pick(in, kSampleSizes);
        setup->maxSamplesPerBlock = pick(in, kBlockSizes);
        setup->sampleRate = pickDouble(in, kRates);
        trace("setupProcessing size %d, max %d, rate %g\n", setup->symbolicSampleSize,
              setup->maxSamplesPerBlock, setup->sampleRate);
        const vst3::ProcessSetup asked = *setup;
        const vst3::tresult result = processor->setupProcessing(*setup);
        require(record.guardsIntact(), "guard zones around the set-up");
        if (!ok(result)) return;
        require(processor->canProcessSampleSize(asked.symbolicSampleSize) == vst3::kResultTrue,
                "a set-up taken for a sample size there is");
        maxBlock = asked.maxSamplesPerBlock;
        sampleSize = asked.symbolicSampleSize;
    }

    void setProcessing(FuzzedDataProvider& in) {
        processor->setProcessing(in.ConsumeIntegral<vst3::TBool>());
    }

    // A block of the set-up's sample size, the other one or one there is
    // not; of up to the set-up's maximum, or of up to 8192 frames.
    void process(FuzzedDataProvider& in) {
        static const vst3::int32 kOdd[] = {2, -1, kMaxInt};
        vst3::int32 size = sampleSize;
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
            case 1:
                size = sampleSize == vst3::kSample64 ? vst3::kSample32 : vst3::kSample64;
                break;
            case 2:
                size = in.PickValueInArray(kOdd);
                break;
        }
        const int limit = maxBlock < 0 ? 0 : maxBlock > kMaxFrames ? kMaxFrames : maxBlock;
        const int frames = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, kMaxFrames)
                                            : in.ConsumeIntegralInRange<int>(0, limit);
        if (size == vst3::kSample64) {
            processBlock<double>(in, size, frames);
        } else {
            processBlock<float>(in, size, frames);
        }
    }

    template <typename Sample>
    void processBlock(FuzzedDataProvider& in, vst3::int32 size, int frames) {
        FuzzBlock<Sample> block(in, size, frames);
        processor->process(block.data);
        require(block.guardsIntact(), "guard zones around the buses and channels");
        require(block.inputsUnchanged(), "inputs left as they were");
        require(block.referencesGivenBack(), "queues and event lists given back");
        if (block.sane && previousSane) {
            require(block.allFinite(), "finite output after finite input");
        }
        // A block that cannot reach the filter leaves its state as it was.
        previousSane = block.reachesFilter() ? block.sane : previousSane && block.sane;
    }

    // --- the controller ---------------------------------------------------------------

    void parameterInfo(FuzzedDataProvider& in) {
        if (controller == nullptr) return;
        const vst3::int32 index = pick(in, kIndices);
        GuardedBuffer record(sizeof(vst3::ParameterInfo));
        auto* info = blankRecord<vst3::ParameterInfo>(record);
        const vst3::tresult result = controller->getParameterInfo(index, *info);
        require(record.guardsIntact(), "guard zones around a parameter record");
        if (!ok(result)) return;
        require(index >= 0 && index < controller->getParameterCount(),
                "getParameterInfo of a counted parameter");
        require(terminated16(info->title, 128) && terminated16(info->shortTitle, 128) &&
                    terminated16(info->units, 128),
                "a parameter's texts terminated");
        require(info->stepCount >= 0 && isNormalized(info->defaultNormalizedValue),
                "a parameter's steps and default");
    }

    void parameterTexts(FuzzedDataProvider& in) {
        if (controller == nullptr) return;
        const vst3::ParamID id = pick(in, kParamIds);
        if (in.ConsumeBool()) {
            typeText(in, id);
            return;
        }
        const double value = pickDouble(in, kValues);
        const bool null = in.ConsumeIntegralInRange<int>(0, 15) == 15;
        GuardedBuffer field(128 * sizeof(vst3::char16));
        auto* text = blankRecord<vst3::char16>(field);
        trace("getParamStringByValue %u %g\n", id, value);
        const vst3::tresult result =
            controller->getParamStringByValue(id, value, null ? nullptr : text);
        require(field.guardsIntact(), "guard zones around a value's text");
        if (!ok(result)) return;
        require(!null && terminated16(text, 128), "a value's text terminated");
        vst3::ParamValue back = 0.5;
        if (ok(controller->getParamValueByString(id, text, back))) {
            require(isNormalized(back), "a value's text reads back within [0, 1]");
        }
    }

    // A text the user typed: Latin-1 characters, any UTF-16 units, longer
    // than a field, or none.
    void typeText(FuzzedDataProvider& in, vst3::ParamID id) {
        const int kind = in.ConsumeIntegralInRange<int>(0, 2);
        const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 300);
        GuardedBuffer field((length + 1) * sizeof(vst3::char16));
        auto* text = reinterpret_cast<vst3::char16*>(field.data());
        if (kind == 0) {
            const auto typed = in.ConsumeBytes<unsigned char>(length);
            for (std::size_t i = 0; i < typed.size(); ++i) text[i] = typed[i] != 0 ? typed[i] : ' ';
        } else {
            fillFrom(in, field);
        }
        text[length] = 0;
        vst3::ParamValue value = pickDouble(in, kValues);
        const vst3::ParamValue before = value;
        trace("getParamValueByString %u, %zu units\n", id, length);
        const vst3::tresult result =
            controller->getParamValueByString(id, kind == 2 ? nullptr : text, value);
        require(field.guardsIntact(), "guard zones around a typed text");
        if (ok(result)) {
            if (!isNormalized(value)) std::fprintf(stderr, "read %g\n", value);
            require(isNormalized(value), "a typed text reads as a value within [0, 1]");
        } else {
            require(std::memcmp(&value, &before, sizeof value) == 0,
                    "a refused text leaves the value alone");
        }
    }

    void conversions(FuzzedDataProvider& in) {
        if (controller == nullptr) return;
        const vst3::ParamID id = pick(in, kParamIds);
        const double value = pickDouble(in, kValues);
        const double plain = controller->normalizedParamToPlain(id, value);
        require(std::isfinite(plain), "a plain value is a number");
        const double back = controller->plainParamToNormalized(id, plain);
        const double typed = controller->plainParamToNormalized(id, pickDouble(in, kValues));
        trace("normalizedParamToPlain %u %g: %g, back %g, typed %g\n", id, value, plain, back,
              typed);
        require(isNormalized(back) && isNormalized(typed), "a normalized value within [0, 1]");
    }

    void setParamNormalized(FuzzedDataProvider& in) {
        if (controller == nullptr) return;
        const vst3::ParamID id = pick(in, kParamIds);
        const double value = pickDouble(in, kValues);
        trace("setParamNormalized %u %g\n", id, value);
        const vst3::tresult result = controller->setParamNormalized(id, value);
        if (!std::isfinite(value)) require(!ok(result), "setParamNormalized refuses a non-number");
    }

    // Null, or one of two recording handlers; the instance holds at most one.
    void setComponentHandler(FuzzedDataProvider& in) {
        if (controller == nullptr) return;
        const int choice = in.ConsumeIntegralInRange<int>(0, 2);
        trace("setComponentHandler %d\n", choice);
        controller->setComponentHandler(choice == 1 ? nullptr : &handlers[choice / 2]);
        require(handlers[0].references + handlers[1].references <= 3,
                "one handler held at most once");
    }

    // --- the program list --------------------------------------------------------------

    void unitCalls(FuzzedDataProvider& in) {
        if (units == nullptr) return;
        const int call = in.ConsumeIntegralInRange<int>(0, 9);
        const vst3::int32 list = pick(in, kIndices);
        const vst3::int32 index = pick(in, kIndices);
        const bool null = in.ConsumeIntegralInRange<int>(0, 15) == 15;
        trace("unit call %d list %d index %d\n", call, list, index);
        GuardedBuffer field(128 * sizeof(vst3::char16));
        auto* text = blankRecord<vst3::char16>(field);
        vst3::char16* given = null ? nullptr : text;
        vst3::tresult result = vst3::kResultFalse;
        switch (call) {
            case 0: {
                GuardedBuffer record(sizeof(vst3::UnitInfo));
                auto* info = blankRecord<vst3::UnitInfo>(record);
                const vst3::int32 count = units->getUnitCount();
                require(count >= 0, "a unit count");
                if (ok(units->getUnitInfo(index, *info))) {
                    require(index >= 0 && index < count && terminated16(info->name, 128),
                            "a counted unit, its name terminated");
                }
                require(record.guardsIntact(), "guard zones around a unit record");
                return;
            }
            case 1: {
                GuardedBuffer record(sizeof(vst3::ProgramListInfo));
                auto* info = blankRecord<vst3::ProgramListInfo>(record);
                const vst3::int32 count = units->getProgramListCount();
                require(count >= 0, "a program list count");
                if (ok(units->getProgramListInfo(index, *info))) {
                    require(index >= 0 && index < count && terminated16(info->name, 128) &&
                                info->programCount >= 0,
                            "a counted program list, its name terminated");
                }
                require(record.guardsIntact(), "guard zones around a program list record");
                return;
            }
            case 2:
                result = units->getProgramName(list, index, given);
                break;
            case 3: {
                GuardedBuffer attribute(in.ConsumeIntegralInRange<std::size_t>(1, 64));
                fillFrom(in, attribute);
                attribute.data()[attribute.size() - 1] = 0;
                result = units->getProgramInfo(list, index, attribute.text(), given);
                require(attribute.guardsIntact(), "guard zones around an attribute id");
                break;
            }
            case 4:
                units->hasProgramPitchNames(list, index);
                break;
            case 5:
                result = units->getProgramPitchName(list, index, in.ConsumeIntegral<std::int16_t>(),
                                                    given);
                break;
            case 6:
                units->selectUnit(index);
                units->getSelectedUnit();
                break;
            case 7: {
                vst3::UnitID unit = 0;
                units->getUnitByBus(pick(in, kBusTypes), pick(in, kDirections), index,
                                    pick(in, kIndices), unit);
                break;
            }
            case 8: {
                FuzzStream stream;
                bool whole = false;
                prepareReading(in, stream, whole);
                units->setUnitProgramData(list, index, null ? nullptr : &stream);
                require(stream.references == 1, "the stream given back");
                break;
            }
            case 9:
                units->getProgramListCount();
                break;
        }
        require(field.guardsIntact(), "guard zones around a program text");
        if (ok(result)) require(!null && terminated16(text, 128), "a program text terminated");
    }

    // --- the editor ---------------------------------------------------------------------

    void viewCalls(FuzzedDataProvider& in) {
        const int call = in.ConsumeIntegralInRange<int>(0, 10);
        const int slot = in.ConsumeIntegralInRange<int>(0, kMaxViews - 1);
        trace("view call %d on %d\n", call, slot);
        if (call == 0) {
            createView(in, slot);
            return;
        }
        vst3::IPlugView* view = views[slot];
        if (view == nullptr) return;
        static const char* const kTypes[] = {vst3::kPlatformTypeX11EmbedWindowID,
                                             vst3::kPlatformTypeHWND, "NSView", "", nullptr};
        const bool null = in.ConsumeIntegralInRange<int>(0, 7) == 7;
        GuardedBuffer record(sizeof(vst3::ViewRect));
        fillFrom(in, record);
        auto* rect = reinterpret_cast<vst3::ViewRect*>(record.data());
        switch (call) {
            case 1:
                view->isPlatformTypeSupported(in.PickValueInArray(kTypes));
                break;
            case 2: {
                // Made-up window ids: with no display the editor opens no window.
                const auto parent = in.ConsumeIntegralInRange<std::uintptr_t>(0, 4096);
                view->attached(reinterpret_cast<void*>(parent), in.PickValueInArray(kTypes));
                break;
            }
            case 3:
                view->removed();
                break;
            case 4:
                if (ok(view->getSize(null ? nullptr : rect))) {
                    require(!null && rect->right > rect->left && rect->bottom > rect->top,
                            "a view's size");
                }
                break;
            case 5:
                view->onSize(null ? nullptr : rect);
                break;
            case 6:
                view->checkSizeConstraint(null ? nullptr : rect);
                break;
            case 7:
                view->setFrame(null ? nullptr : &frame);
                break;
            case 8:
                view->onFocus(in.ConsumeIntegral<vst3::TBool>());
                view->onWheel(in.ConsumeFloatingPoint<float>());
                view->onKeyDown(in.ConsumeIntegral<vst3::char16>(),
                                in.ConsumeIntegral<std::int16_t>(),
                                in.ConsumeIntegral<std::int16_t>());
                view->onKeyUp(in.ConsumeIntegral<vst3::char16>(),
                              in.ConsumeIntegral<std::int16_t>(),
                              in.ConsumeIntegral<std::int16_t>());
                view->canResize();
                break;
            case 9:
                runLoopCalls(in, view);
                break;
            case 10:
                require(view->release() == 0, "a view's last release frees it");
                views[slot] = nullptr;
                break;
        }
        require(record.guardsIntact(), "guard zones around a view rectangle");
    }

    void createView(FuzzedDataProvider& in, int slot) {
        if (controller == nullptr) return;
        static const char* const kNames[] = {"editor", nullptr, "", "Editor", "editor2"};
        vst3::IPlugView* view = controller->createView(in.PickValueInArray(kNames));
        if (view == nullptr) return;
        if (views[slot] != nullptr) require(views[slot]->release() == 0, "a view's release");
        views[slot] = view;
    }

    // What a host's run loop calls on a view that registered with it.
    void runLoopCalls(FuzzedDataProvider& in, vst3::IPlugView* view) {
        void* found = nullptr;
        if (in.ConsumeBool()) {
            if (!ok(view->queryInterface(vst3::linux_ui::ITimerHandler::iid.data(), &found)))
                return;
            auto* timer = static_cast<vst3::linux_ui::ITimerHandler*>(found);
            timer->onTimer();
            timer->release();
        } else {
            if (!ok(view->queryInterface(vst3::linux_ui::IEventHandler::iid.data(), &found)))
                return;
            auto* events = static_cast<vst3::linux_ui::IEventHandler*>(found);
            events->onFDIsSet(in.ConsumeIntegral<int>());
            events->release();
        }
    }

    // --- the factory --------------------------------------------------------------------

    void factoryCalls(FuzzedDataProvider& in) {
        const int call = in.ConsumeIntegralInRange<int>(0, 4);
        const vst3::int32 index = pick(in, kIndices);
        const bool null = in.ConsumeIntegralInRange<int>(0, 7) == 7;
        const vst3::int32 count = factory->countClasses();
        require(count >= 0, "a class count");
        trace("factory call %d index %d\n", call, index);
        switch (call) {
            case 0: {
                GuardedBuffer record(sizeof(vst3::PFactoryInfo));
                auto* info = blankRecord<vst3::PFactoryInfo>(record);
                if (ok(factory->getFactoryInfo(null ? nullptr : info))) {
                    require(terminated8(info->vendor, 64) && terminated8(info->url, 256) &&
                                terminated8(info->email, 128),
                            "the factory's texts terminated");
                }
                require(record.guardsIntact(), "guard zones around the factory record");
                break;
            }
            case 1: {
                GuardedBuffer record(sizeof(vst3::PClassInfo));
                auto* info = blankRecord<vst3::PClassInfo>(record);
                if (ok(factory->getClassInfo(index, null ? nullptr : info))) {
                    require(index >= 0 && index < count && terminated8(info->category, 32) &&
                                terminated8(info->name, 64),
                            "a counted class, its texts terminated");
                }
                require(record.guardsIntact(), "guard zones around a class record");
                break;
            }
            case 2: {
                auto* factory2 = query<vst3::IPluginFactory2>(factory);
                if (factory2 == nullptr) break;
                GuardedBuffer record(sizeof(vst3::PClassInfo2));
                auto* info = blankRecord<vst3::PClassInfo2>(record);
                if (ok(factory2->getClassInfo2(index, null ? nullptr : info))) {
                    require(index >= 0 && index < count && terminated8(info->subCategories, 128) &&
                                terminated8(info->vendor, 64) && terminated8(info->version, 64) &&
                                terminated8(info->sdkVersion, 64),
                            "a counted class, its texts terminated");
                }
                require(record.guardsIntact(), "guard zones around a class record");
                factory2->release();
                break;
            }
            case 3: {
                auto* factory3 = query<vst3::IPluginFactory3>(factory);
                if (factory3 == nullptr) break;
                GuardedBuffer record(sizeof(vst3::PClassInfoW));
                auto* info = blankRecord<vst3::PClassInfoW>(record);
                if (ok(factory3->getClassInfoUnicode(index, null ? nullptr : info))) {
                    require(index >= 0 && index < count && terminated16(info->name, 64) &&
                                terminated16(info->vendor, 64) && terminated16(info->version, 64),
                            "a counted class, its texts terminated");
                }
                require(record.guardsIntact(), "guard zones around a class record");
                factory3->release();
                break;
            }
            case 4: {
                auto* factory3 = query<vst3::IPluginFactory3>(factory);
                if (factory3 == nullptr) break;
                factory3->setHostContext(null ? nullptr : &context);
                factory3->release();
                break;
            }
        }
    }

    // createInstance with a class id or interface id of another, or none, or
    // the right ones: a second instance, released at once.
    void factoryCreate(FuzzedDataProvider& in) {
        char cid[16];
        std::memcpy(cid, classId, sizeof cid);
        const int classKind = in.ConsumeIntegralInRange<int>(0, 2);
        if (classKind == 1) cid[in.ConsumeIntegralInRange<int>(0, 15)] ^= 0x20;
        const int interfaceKind = in.ConsumeIntegralInRange<int>(0, kInterfaceCount);
        const char* iid =
            interfaceKind < kInterfaceCount ? kInterfaceIds[interfaceKind].data() : nullptr;
        const bool nullObject = in.ConsumeIntegralInRange<int>(0, 7) == 7;
        trace("createInstance class %d interface %d\n", classKind, interfaceKind);
        void* object = &cid;
        const vst3::tresult result = factory->createInstance(classKind == 2 ? nullptr : cid, iid,
                                                             nullObject ? nullptr : &object);
        if (nullObject) {
            require(!ok(result), "createInstance refuses a null object pointer");
            return;
        }
        if (classKind != 0 || !ok(result)) {
            require(!ok(result) && object == nullptr, "createInstance of another class refused");
            return;
        }
        require(interfaceKind < kInterfaceCount && offered[interfaceKind] && object != nullptr,
                "createInstance answers an interface the class offers");
        require(static_cast<vst3::FUnknown*>(object)->release() == 0,
                "a new instance's one release frees it");
    }

    vst3::IPluginFactory* factory;
    char classId[16] = {};
    vst3::IComponent* component = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* controller = nullptr;
    vst3::IUnitInfo* units = nullptr;
    int heldReferences = 0;
    bool offered[kInterfaceCount] = {};
    vst3::IPlugView* views[kMaxViews] = {};

    HostObject<vst3::FUnknown> context;
    testing_vst3::RecordingHandler handlers[2];
    PlugFrame frame;

    int initializations = 0;
    bool active = false;
    vst3::int32 maxBlock = 1024;
    vst3::int32 sampleSize = vst3::kSample32;
    bool previousSane = true;
    std::vector<unsigned char> savedState;
};

}  // namespace
}  // namespace fuzz_vst3

// Made-up window ids must never reach a display.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("DISPLAY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz_vst3::Session session(in);
    for (int i = 0; i < fuzz_vst3::kMaxSteps && in.remaining_bytes() > 0; ++i) {
        session.step(in);
    }
    session.finish();
    return 0;
}
