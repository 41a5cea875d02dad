// The VST 3 audio side: IComponent with its buses and IAudioProcessor with the
// process data and the sample-accurate parameter queues.
#pragma once

#include "platform/vst3/Vst3Base.h"

namespace vst3 {

using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = std::uint64_t;
using String128 = char16[128];

// One bit stands for one speaker, so the channel count is the number of set bits: 0x3 has bits 0
// and 1 set, which makes two channels.
constexpr SpeakerArrangement kSpeakerStereo = 0x3;  // left and right

// These enums are unscoped, so their values convert to the plain int32 that the methods below
// take. The compiler therefore accepts any integer there, and an implementation has to reject
// values outside the enum itself.
enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum SampleSizes : int32 { kSample32 = 0, kSample64 = 1 };

// The caller provides the record and getBusInfo fills it. The name is stored in place as 128
// UTF-16 units, so with its terminating zero it holds at most 127.
struct BusInfo {
    enum Flags : uint32 { kDefaultActive = 1 << 0 };
    int32 mediaType;
    int32 direction;
    int32 channelCount;
    String128 name;
    int32 busType;
    uint32 flags;
};

struct RoutingInfo {
    int32 mediaType;
    int32 busIndex;
    int32 channel;
};

// The first five vtable slots come from FUnknown (three) and IPluginBase (two), so
// getControllerClassId is the sixth. Reordering or inserting a virtual function here would make
// callers reach the wrong method.
class IComponent : public IPluginBase {
public:
    static constexpr Iid iid = makeIid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
    // An array parameter is really a pointer: the callee writes 16 bytes into the caller's buffer
    // and gets no size to check.
    virtual tresult TOVERA_VST3_CALL getControllerClassId(TUID classId) = 0;
    virtual tresult TOVERA_VST3_CALL setIoMode(int32 mode) = 0;
    virtual int32 TOVERA_VST3_CALL getBusCount(int32 type, int32 dir) = 0;
    virtual tresult TOVERA_VST3_CALL getBusInfo(int32 type, int32 dir, int32 index,
                                                BusInfo* bus) = 0;
    virtual tresult TOVERA_VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
    virtual tresult TOVERA_VST3_CALL activateBus(int32 type, int32 dir, int32 index,
                                                 TBool state) = 0;
    virtual tresult TOVERA_VST3_CALL setActive(TBool state) = 0;
    virtual tresult TOVERA_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult TOVERA_VST3_CALL getState(IBStream* state) = 0;

protected:
    // Protected and non-virtual: a virtual destructor would add entries to the vtable and shift
    // the slots of derived interfaces.
    ~IComponent() = default;
};

struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};

// symbolicSampleSize selects the union member to read: channelBuffers32 for kSample32,
// channelBuffers64 for kSample64. Each silenceFlags bit covers one channel, so 0x3 marks both
// channels of a stereo bus as silent.
struct AudioBusBuffers {
    int32 numChannels;
    std::uint64_t silenceFlags;
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

class IParamValueQueue : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
    virtual ParamID TOVERA_VST3_CALL getParameterId() = 0;
    virtual int32 TOVERA_VST3_CALL getPointCount() = 0;
    virtual tresult TOVERA_VST3_CALL getPoint(int32 index, int32* sampleOffset,
                                              ParamValue* value) = 0;
    virtual tresult TOVERA_VST3_CALL addPoint(int32 sampleOffset, ParamValue value,
                                              int32* index) = 0;

protected:
    ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
    virtual int32 TOVERA_VST3_CALL getParameterCount() = 0;
    // The index is a position from 0 to getParameterCount() - 1, not a ParamID; the queue's
    // getParameterId() tells which parameter it belongs to.
    virtual IParamValueQueue* TOVERA_VST3_CALL getParameterData(int32 index) = 0;
    virtual IParamValueQueue* TOVERA_VST3_CALL addParameterData(const ParamID& id,
                                                                int32& index) = 0;

protected:
    ~IParameterChanges() = default;
};

// One event of an event bus: the header, then the record of its kind (note
// on, note off, data and the others), whose largest is 24 bytes on 64-bit
// targets.
struct Event {
    enum Types : std::uint16_t { kNoteOnEvent = 0, kNoteOffEvent = 1, kDataEvent = 2 };
    int32 busIndex;
    int32 sampleOffset;
    double ppqPosition;
    std::uint16_t flags;
    std::uint16_t type;
    // The pointer member gives the raw bytes pointer alignment. On 64-bit targets the header ends
    // at byte 20, the union starts at 24 and the whole event takes 48 bytes.
    union {
        unsigned char record[24];
        void* alignment;
    };
};

// The events of one block, in sample offset order, as ProcessData's
// inputEvents and outputEvents point to them.
class IEventList : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
    virtual int32 TOVERA_VST3_CALL getEventCount() = 0;
    virtual tresult TOVERA_VST3_CALL getEvent(int32 index, Event& event) = 0;
    virtual tresult TOVERA_VST3_CALL addEvent(Event& event) = 0;

protected:
    ~IEventList() = default;
};

// numInputs and numOutputs count buses, not channels: one stereo input gives numInputs 1 and
// inputs[0].numChannels 2.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    // May be null when the block brings no parameter changes, so test it before use.
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    void* inputEvents;
    void* outputEvents;
    void* processContext;
};

// This derives from FUnknown separately from IComponent. An object implementing both has two
// FUnknown bases, so queryInterface must cast to the requested interface before storing the
// pointer as void*.
class IAudioProcessor : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
    virtual tresult TOVERA_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                        SpeakerArrangement* outputs,
                                                        int32 numOuts) = 0;
    virtual tresult TOVERA_VST3_CALL getBusArrangement(int32 dir, int32 index,
                                                       SpeakerArrangement& arrangement) = 0;
    // The answer is a tresult, not a boolean: kResultTrue is 0, so compare with it instead of
    // testing for non-zero.
    virtual tresult TOVERA_VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 TOVERA_VST3_CALL getLatencySamples() = 0;
    virtual tresult TOVERA_VST3_CALL setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult TOVERA_VST3_CALL setProcessing(TBool state) = 0;
    virtual tresult TOVERA_VST3_CALL process(ProcessData& data) = 0;
    virtual uint32 TOVERA_VST3_CALL getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

}  // namespace vst3
