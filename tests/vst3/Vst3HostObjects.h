// The host's side of the VST 3 interfaces for the test host: a memory stream,
// parameter change queues, a component handler that records the edits, and
// the module loaded from its bundle through its exported factory. Host objects
// live on the test's stack: their reference counts never free them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processor.h"

namespace testing_vst3 {

// Counts references without owning: the object belongs to its scope.
template <class Interface>
class HostObject : public Interface {
public:
    vst3::tresult TOVERA_VST3_CALL queryInterface(const vst3::TUID interfaceId,
                                                  void** object) override {
        if (vst3::FUnknown::iid.matches(interfaceId) || Interface::iid.matches(interfaceId)) {
            *object = static_cast<Interface*>(this);
            return vst3::kResultOk;
        }
        *object = nullptr;
        return vst3::kNoInterface;
    }
    vst3::uint32 TOVERA_VST3_CALL addRef() override { return ++references; }
    vst3::uint32 TOVERA_VST3_CALL release() override { return --references; }

    vst3::uint32 references = 1;
};

// A stream over bytes in memory, read from the start.
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> content) : bytes(std::move(content)) {}

    vst3::tresult TOVERA_VST3_CALL read(void* buffer, vst3::int32 numBytes,
                                        vst3::int32* numBytesRead) override;
    vst3::tresult TOVERA_VST3_CALL write(void* buffer, vst3::int32 numBytes,
                                         vst3::int32* numBytesWritten) override;
    vst3::tresult TOVERA_VST3_CALL seek(vst3::int64 pos, vst3::int32 mode,
                                        vst3::int64* result) override;
    vst3::tresult TOVERA_VST3_CALL tell(vst3::int64* pos) override;

    std::vector<unsigned char> bytes;
    std::size_t cursor = 0;
};

// One parameter's points, in offset order.
class ValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    explicit ValueQueue(vst3::ParamID id) : parameterId(id) {}
    vst3::ParamID TOVERA_VST3_CALL getParameterId() override { return parameterId; }
    vst3::int32 TOVERA_VST3_CALL getPointCount() override {
        return static_cast<vst3::int32>(points.size());
    }
    vst3::tresult TOVERA_VST3_CALL getPoint(vst3::int32 index, vst3::int32* sampleOffset,
                                            vst3::ParamValue* value) override;
    vst3::tresult TOVERA_VST3_CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                            vst3::int32* index) override;

    vst3::ParamID parameterId;
    std::vector<std::pair<vst3::int32, vst3::ParamValue>> points;
};

// The changes of one block: a queue per parameter, made on first use.
class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    ParameterChanges() { queues.reserve(16); }
    vst3::int32 TOVERA_VST3_CALL getParameterCount() override {
        return static_cast<vst3::int32>(queues.size());
    }
    vst3::IParamValueQueue* TOVERA_VST3_CALL getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* TOVERA_VST3_CALL addParameterData(const vst3::ParamID& id,
                                                              vst3::int32& index) override;
    // A point for parameter id at offset.
    void add(vst3::ParamID id, vst3::int32 offset, double value);

    std::vector<ValueQueue> queues;
};

// Records the edits the plug-in reports, as "begin 1", "perform 1", "end 1".
class RecordingHandler final : public HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult TOVERA_VST3_CALL beginEdit(vst3::ParamID id) override;
    vst3::tresult TOVERA_VST3_CALL performEdit(vst3::ParamID id,
                                               vst3::ParamValue valueNormalized) override;
    vst3::tresult TOVERA_VST3_CALL endEdit(vst3::ParamID id) override;
    vst3::tresult TOVERA_VST3_CALL restartComponent(vst3::int32 flags) override;

    std::vector<std::string> calls;
    std::vector<double> performedValues;
    int restarts = 0;
};

// The bundle's module, loaded as a host loads it: ModuleEntry, then the
// factory; ModuleExit and unloading at the end.
class Vst3Module {
public:
    explicit Vst3Module(const char* path);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    vst3::IPluginFactory* factory() const { return pluginFactory; }
    void* symbol(const char* name) const;
    // The one class's id, from the factory.
    std::vector<char> classId() const;
    // A new instance through the factory, as interface Interface; null when refused.
    template <class Interface>
    Interface* create() const {
        void* object = nullptr;
        const std::vector<char> cid = classId();
        if (pluginFactory->createInstance(cid.data(), Interface::iid.data(), &object) !=
            vst3::kResultOk) {
            return nullptr;
        }
        return static_cast<Interface*>(object);
    }

private:
    void* handle = nullptr;
    vst3::IPluginFactory* pluginFactory = nullptr;
};

// A queried interface of an object, or null.
template <class Interface>
Interface* query(vst3::FUnknown* object) {
    void* found = nullptr;
    if (object == nullptr ||
        object->queryInterface(Interface::iid.data(), &found) != vst3::kResultOk)
        return nullptr;
    return static_cast<Interface*>(found);
}

// A UTF-16 field as a string (Latin-1 only).
std::string narrow(const vst3::char16* text);
std::u16string widen(const std::string& text);

}  // namespace testing_vst3
