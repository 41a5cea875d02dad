// Vst3Plugin: the host's VST 3 calls turned into the core's operations, the
// parameter queues sliced at their offsets, and the editor's edits reported.
#include "formats/vst3/Vst3Plugin.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/Allocate.h"
#include "core/FilterCore.h"
#include "editor/FilterEditor.h"
#include "formats/vst3/Vst3EditorView.h"
#include "formats/vst3/Vst3Text.h"
#include "params/ParamIndex.h"
#include "params/Parameter.h"

namespace {

constexpr vst3::int32 kSlopeSteps = 9;  // ten slopes
// Large enough for any chunk the core writes; a longer stream is refused.
constexpr std::size_t kStateCapacity = 256;
// Queues the audio thread follows at once: more than the parameters there are.
constexpr int kMaxQueues = 8;

static_assert(Vst3Plugin::kParameterCount == kNumParams,
              "the adapter follows the core's parameters");

// The first parameter ids are the core's indices themselves, so an id that passes here can be cast
// straight to an index.
bool isCoreParameter(vst3::ParamID id) { return id < static_cast<vst3::ParamID>(kNumParams); }

// The program a normalized program-parameter value selects; no number
// selects the first.
int programFromNormalized(double value) {
    // A NaN fails the first comparison and becomes 0.0, so lround() gets a number from 0 to 1.
    const double clamped = value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
    // Rounds to the nearest program. With 16 programs, for instance, 0.2 gives 3 and 0.5 gives
    // lround(7.5), which is 8.
    return static_cast<int>(std::lround(clamped * (kNumPrograms - 1)));
}

// Unlike the clamp above, this one lets a NaN through, as both comparisons are false for it.
double clampNormalized(double value) { return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value); }

}  // namespace

// Covers a host that drops its last reference without terminate(). After a terminate() that
// already tore down, the pointers are null and nothing is freed twice.
Vst3Plugin::~Vst3Plugin() { tearDown(); }

// --- FUnknown ------------------------------------------------------------------

vst3::tresult Vst3Plugin::queryInterface(const vst3::TUID interfaceId, void** object) {
    if (object == nullptr) return vst3::kInvalidArgument;
    void* found = nullptr;
    if (vst3::FUnknown::iid.matches(interfaceId) || vst3::IPluginBase::iid.matches(interfaceId) ||
        vst3::IComponent::iid.matches(interfaceId)) {
        // IPluginBase is a base of both the component and the controller, so one path has to be
        // chosen. Taking IComponent each time also gives FUnknown a single identity.
        found = static_cast<vst3::IComponent*>(this);
    } else if (vst3::IAudioProcessor::iid.matches(interfaceId)) {
        found = static_cast<vst3::IAudioProcessor*>(this);
    } else if (vst3::IEditController::iid.matches(interfaceId)) {
        found = static_cast<vst3::IEditController*>(this);
    } else if (vst3::IUnitInfo::iid.matches(interfaceId)) {
        found = static_cast<vst3::IUnitInfo*>(this);
    }
    *object = found;
    if (found == nullptr) return vst3::kNoInterface;
    addRef();
    return vst3::kResultOk;
}

vst3::uint32 Vst3Plugin::addRef() { return ++references; }

vst3::uint32 Vst3Plugin::release() {
    // The decrement and the test use one atomic result, so when two threads release together just
    // one of them sees zero and deletes.
    const vst3::uint32 left = --references;
    if (left == 0) delete this;
    return left;
}

// --- life cycle ------------------------------------------------------------------

vst3::tresult Vst3Plugin::initialize(vst3::FUnknown*) {
    // Component and controller are one object, so a host may initialize it once in each role. The
    // first call builds everything, later ones are counted, and terminate() has to be called as
    // often.
    if (initializations > 0) {
        ++initializations;
        return vst3::kResultOk;
    }
    try {
        core = allocate<FilterCore>();
        core->init();
        // The editor needs the cutoff mapping of an initialized core, so it is made after init().
        editor = allocate<FilterEditor>(nullptr, this, core->getCutoffMapping());
        // From here on the core's changes reach the editor through parameterChanged(),
        // programShown() and sampleRateChanged().
        core->setObserver(this);
        // The defaults hosts reset to: program 0 as the factory made it.
        for (int index = 0; index < kNumParams; ++index) {
            defaults[index] = core->getParameter(index);
        }
    } catch (...) {
        // Frees whatever was made before the exception. The count is still 0, so initialize() can
        // be tried again.
        tearDown();
        return vst3::kOutOfMemory;
    }
    initializations = 1;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::terminate() {
    if (initializations == 0) return vst3::kResultFalse;
    // After two calls of initialize() the first terminate() leaves the count at 1 and the core
    // running; the second one tears down.
    if (--initializations == 0) tearDown();
    return vst3::kResultOk;
}

void Vst3Plugin::tearDown() noexcept {
    // The order matters: the observer goes first, so that the core no longer calls into an editor
    // about to be deleted, and the editor goes before the core whose mapping it was given. Each
    // pointer is cleared, which lets this run again, or after an initialize() that failed halfway.
    if (core != nullptr) core->setObserver(nullptr);
    if (editor != nullptr) {
        // The window may still be open in an attached view. That view later finds no editor and
        // just leaves the run loop.
        editor->close();
        delete editor;
        editor = nullptr;
    }
    delete core;
    core = nullptr;
    // Gives back the reference held on the host's handler.
    setComponentHandler(nullptr);
    active = false;
}

// --- the component -----------------------------------------------------------------

vst3::tresult Vst3Plugin::getControllerClassId(vst3::TUID) {
    // No separate controller class: this object is its own controller.
    return vst3::kNotImplemented;
}

vst3::tresult Vst3Plugin::setIoMode(vst3::int32) { return vst3::kResultOk; }

vst3::int32 Vst3Plugin::getBusCount(vst3::int32 type, vst3::int32 dir) {
    // One audio bus in each direction and none of any other type. The other bus calls use this
    // answer as their test for a valid type and direction.
    return type == vst3::kAudio && (dir == vst3::kInput || dir == vst3::kOutput) ? 1 : 0;
}

vst3::tresult Vst3Plugin::getBusInfo(vst3::int32 type, vst3::int32 dir, vst3::int32 index,
                                     vst3::BusInfo* bus) {
    if (bus == nullptr || index != 0 || getBusCount(type, dir) == 0) return vst3::kInvalidArgument;
    bus->mediaType = vst3::kAudio;
    bus->direction = dir;
    bus->channelCount = 2;
    copyToUtf16(bus->name, 128, dir == vst3::kInput ? "Stereo In" : "Stereo Out");
    bus->busType = vst3::kMain;
    bus->flags = vst3::BusInfo::kDefaultActive;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getRoutingInfo(vst3::RoutingInfo*, vst3::RoutingInfo*) {
    return vst3::kNotImplemented;
}

vst3::tresult Vst3Plugin::activateBus(vst3::int32 type, vst3::int32 dir, vst3::int32 index,
                                      vst3::TBool) {
    return index == 0 && getBusCount(type, dir) == 1 ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult Vst3Plugin::setActive(vst3::TBool state) {
    if (core == nullptr) return vst3::kNotInitialized;
    // Resumes just on the change from inactive to active, so a repeated activation does not clear
    // the filter state in the middle of a run. Deactivating merely clears the flag.
    if (state != 0 && !active) core->resume(2, 2);
    active = state != 0;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::setState(vst3::IBStream* state) {
    if (core == nullptr) return vst3::kNotInitialized;
    if (state == nullptr) return vst3::kInvalidArgument;
    unsigned char chunk[kStateCapacity];
    const std::size_t size = readAll(state, chunk, sizeof chunk);
    // A size above the buffer's stands for a stream too long to be a chunk. It is tested first, so
    // the core is never told to read past the end of the buffer.
    if (size > sizeof chunk || !core->setState(chunk, size)) return vst3::kResultFalse;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getState(vst3::IBStream* state) {
    if (core == nullptr) return vst3::kNotInitialized;
    if (state == nullptr) return vst3::kInvalidArgument;
    void* chunk = nullptr;
    // The core supplies the chunk's memory, and it is not freed here.
    const std::size_t size = core->getState(&chunk);
    return writeAll(state, chunk, size) ? vst3::kResultOk : vst3::kResultFalse;
}

// --- the processor -------------------------------------------------------------------

vst3::tresult Vst3Plugin::setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                             vst3::SpeakerArrangement* outputs,
                                             vst3::int32 numOuts) {
    // Stereo in and stereo out is the one arrangement taken. On a refusal the host can ask
    // getBusArrangement() for it.
    const bool stereo = numIns == 1 && numOuts == 1 && inputs != nullptr && outputs != nullptr &&
                        inputs[0] == vst3::kSpeakerStereo && outputs[0] == vst3::kSpeakerStereo;
    return stereo ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::getBusArrangement(vst3::int32 dir, vst3::int32 index,
                                            vst3::SpeakerArrangement& arrangement) {
    if (index != 0 || getBusCount(vst3::kAudio, dir) == 0) return vst3::kInvalidArgument;
    arrangement = vst3::kSpeakerStereo;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::canProcessSampleSize(vst3::int32 symbolicSampleSize) {
    // These two sizes must match the branches of processSlice(), which leaves the buffers alone
    // for any other.
    return symbolicSampleSize == vst3::kSample32 || symbolicSampleSize == vst3::kSample64
               ? vst3::kResultTrue
               : vst3::kResultFalse;
}

vst3::tresult Vst3Plugin::setupProcessing(vst3::ProcessSetup& setup) {
    if (core == nullptr) return vst3::kNotInitialized;
    if (canProcessSampleSize(setup.symbolicSampleSize) != vst3::kResultTrue) {
        return vst3::kInvalidArgument;
    }
    // The core takes single-precision rates; one it refuses (not finite,
    // below 1002 Hz, above 10 MHz) refuses the set-up.
    const double rate = setup.sampleRate;
    // Written as a negation so that a NaN is refused too, and tested in double before the rate is
    // narrowed to float.
    if (!(rate >= 1002.0 && rate <= 1.0e7)) return vst3::kInvalidArgument;
    // setSampleRate() answers false for the rate the core already has, so a repeated set-up does
    // not show the program again.
    if (core->setSampleRate(static_cast<float>(rate))) core->showCurrentProgram();
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::setProcessing(vst3::TBool) {
    return core != nullptr ? vst3::kResultOk : vst3::kNotInitialized;
}

vst3::tresult Vst3Plugin::process(vst3::ProcessData& data) noexcept {
    if (core == nullptr) return vst3::kNotInitialized;
    // A block of 0 frames is valid: the points in its queues are applied and no audio is touched.
    const int frames = data.numSamples > 0 ? data.numSamples : 0;

    // The queues of the core's parameters and the next point of each; the
    // program parameter is the controller's (it needs the control lock).
    vst3::IParamValueQueue* queues[kMaxQueues];
    // Parallel to queues: entry q holds that queue's point count and the next point to apply.
    // Fixed arrays keep the audio thread from allocating.
    int pointCounts[kMaxQueues];
    int nextPoints[kMaxQueues];
    int queueCount = 0;
    if (vst3::IParameterChanges* changes = data.inputParameterChanges) {
        const int available = changes->getParameterCount();
        for (int i = 0; i < available && queueCount < kMaxQueues; ++i) {
            vst3::IParamValueQueue* queue = changes->getParameterData(i);
            // Skipped queues take up no slot, so the limit counts just the queues of core
            // parameters.
            if (queue == nullptr || !isCoreParameter(queue->getParameterId())) continue;
            queues[queueCount] = queue;
            pointCounts[queueCount] = queue->getPointCount();
            nextPoints[queueCount] = 0;
            ++queueCount;
        }
    }

    // Every round applies the points due at position, then processes up to
    // the next one; each round moves a point or the position, so the loop
    // ends after at most all points and slices.
    int position = 0;
    // Example with 64 frames and points at 0 and 16: the first round applies the point at 0 and
    // processes frames 0 to 15, the second applies the point at 16 and processes 16 to 63, and the
    // third finds position at 64 and leaves.
    for (;;) {
        int nextOffset = frames;
        for (int q = 0; q < queueCount; ++q) {
            while (nextPoints[q] < pointCounts[q]) {
                vst3::int32 offset = 0;
                vst3::ParamValue value = 0.0;
                if (queues[q]->getPoint(nextPoints[q], &offset, &value) != vst3::kResultOk) {
                    // A point that cannot be read ends its queue for this block; otherwise the
                    // loop would ask for it again without end.
                    nextPoints[q] = pointCounts[q];
                    break;
                }
                // A later point waits, and the nearest one over all queues ends the slice. Once
                // position has reached frames nothing waits any more, so a point at offset 64 or
                // beyond in a block of 64 still takes effect, for the next block. An offset at or
                // before position is applied at once.
                if (offset > position && position < frames) {
                    if (offset < nextOffset) nextOffset = offset;
                    break;
                }
                // Clamped in double first: a host's huge value must not
                // overflow the conversion to float.
                applyNormalized(static_cast<int>(queues[q]->getParameterId()),
                                static_cast<float>(clampNormalized(value)));
                ++nextPoints[q];
            }
        }
        // Left here and not in the loop's head, so that the points at the block's end, or those of
        // an empty block, are applied first.
        if (position >= frames) break;
        processSlice(data, position, nextOffset - position);
        position = nextOffset;
    }
    for (int b = 0; b < data.numOutputs && data.outputs != nullptr; ++b) {
        // A set bit would tell the host that the channel is silent and may be skipped.
        data.outputs[b].silenceFlags = 0;
    }
    return vst3::kResultOk;
}

void Vst3Plugin::applyNormalized(int index, float normalized) noexcept {
    // Hosts hand back the values they read (Ardour after a state restore, in
    // the next block's queues); such an echo must not move the plain value,
    // which the way through the mapping and back would.
    if (normalized != core->getParameter(index)) core->setParameter(index, normalized);
}

void Vst3Plugin::processSlice(vst3::ProcessData& data, int start, int frames) noexcept {
    // A host may call without buses just to pass parameter changes. The points are applied by
    // process() all the same; only the audio is left out.
    if (frames <= 0 || data.numInputs < 1 || data.numOutputs < 1 || data.inputs == nullptr ||
        data.outputs == nullptr) {
        return;
    }
    const vst3::AudioBusBuffers& in = data.inputs[0];
    const vst3::AudioBusBuffers& out = data.outputs[0];
    // The core filters a stereo pair: channels past the second are neither read nor written.
    if (in.numChannels < 2 || out.numChannels < 2) return;
    if (data.symbolicSampleSize == vst3::kSample64) {
        if (in.channelBuffers64 == nullptr || out.channelBuffers64 == nullptr) return;
        double* inputs[2] = {in.channelBuffers64[0], in.channelBuffers64[1]};
        double* outputs[2] = {out.channelBuffers64[0], out.channelBuffers64[1]};
        // Tested before start is added, as a null pointer moved by an offset would no longer look
        // null.
        if (!inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
        for (int c = 0; c < 2; ++c) {
            inputs[c] += start;
            outputs[c] += start;
        }
        core->processDoubleReplacing(inputs, outputs, frames);
    } else if (data.symbolicSampleSize == vst3::kSample32) {
        if (in.channelBuffers32 == nullptr || out.channelBuffers32 == nullptr) return;
        float* inputs[2] = {in.channelBuffers32[0], in.channelBuffers32[1]};
        float* outputs[2] = {out.channelBuffers32[0], out.channelBuffers32[1]};
        if (!inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
        for (int c = 0; c < 2; ++c) {
            inputs[c] += start;
            outputs[c] += start;
        }
        core->processReplacing(inputs, outputs, frames);
    }
}

// --- the controller -------------------------------------------------------------------

vst3::tresult Vst3Plugin::setComponentState(vst3::IBStream* state) {
    // The component's state is this object's own: taken again, it must
    // still be one valid chunk.
    return setState(state);
}

// The extra parameter is the program, listed last at index kNumParams. Before initialize() and
// after the last terminate() there are none.
vst3::int32 Vst3Plugin::getParameterCount() { return core != nullptr ? kNumParams + 1 : 0; }

vst3::tresult Vst3Plugin::getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo& info) {
    if (core == nullptr) return vst3::kNotInitialized;
    // An index equal to kNumParams is valid here: it is the program parameter.
    if (paramIndex < 0 || paramIndex > kNumParams) return vst3::kInvalidArgument;
    info = vst3::ParameterInfo{};
    info.unitId = vst3::kRootUnitId;
    if (paramIndex == kNumParams) {
        info.id = kProgramParamId;
        copyToUtf16(info.title, 128, "Program");
        copyToUtf16(info.shortTitle, 128, "Program");
        // VST 3 counts the steps between values, one fewer than the values themselves.
        info.stepCount = kNumPrograms - 1;
        info.defaultNormalizedValue = 0.0;
        info.flags = vst3::ParameterInfo::kIsList | vst3::ParameterInfo::kIsProgramChange;
        return vst3::kResultOk;
    }
    const Parameter* parameter = core->parameter(paramIndex);
    if (parameter == nullptr) return vst3::kInvalidArgument;
    info.id = static_cast<vst3::ParamID>(paramIndex);
    copyToUtf16(info.title, 128, parameter->getName().c_str());
    copyToUtf16(info.shortTitle, 128, parameter->getName().c_str());
    copyToUtf16(info.units, 128, parameter->getLabel().c_str());
    info.stepCount = paramIndex == kSlope ? kSlopeSteps : 0;
    // Captured in initialize(), so a loaded state or another program does not move the default.
    info.defaultNormalizedValue = defaults[paramIndex];
    info.flags = vst3::ParameterInfo::kCanAutomate;
    if (paramIndex == kSlope) info.flags |= vst3::ParameterInfo::kIsList;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                                vst3::String128 string) {
    if (core == nullptr) return vst3::kNotInitialized;
    if (string == nullptr || !std::isfinite(valueNormalized)) return vst3::kInvalidArgument;
    if (id == kProgramParamId) {
        // The name is copied inside the callback, so the reference to the core's string is not
        // used after the call.
        const bool named = core->useProgramName(
            programFromNormalized(valueNormalized),
            [string](const std::string& name) { copyToUtf16(string, 128, name.c_str()); });
        return named ? vst3::kResultOk : vst3::kResultFalse;
    }
    const Parameter* parameter =
        isCoreParameter(id) ? core->parameter(static_cast<int>(id)) : nullptr;
    if (parameter == nullptr) return vst3::kInvalidArgument;
    // As the VST 2.x form shows a stored value: its plain value in single
    // precision through the formatter.
    const double plain = parameter->getMapping()->toPlain(clampNormalized(valueNormalized));
    copyToUtf16(string, 128, parameter->getFormatter()->format(static_cast<float>(plain)).c_str());
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getParamValueByString(vst3::ParamID id, vst3::char16* string,
                                                vst3::ParamValue& valueNormalized) {
    if (core == nullptr) return vst3::kNotInitialized;
    const Parameter* parameter =
        isCoreParameter(id) ? core->parameter(static_cast<int>(id)) : nullptr;
    if (parameter == nullptr) return vst3::kInvalidArgument;
    char text[128];
    double plain = 0.0;
    // Each test relies on the one before: the text must convert before it is parsed, and parse
    // before its number is checked. On a failure valueNormalized keeps what the host had in it.
    if (!copyFromUtf16(text, sizeof text, string) ||
        !parameter->getFormatter()->parse(text, plain) || !std::isfinite(plain)) {
        return vst3::kResultFalse;
    }
    // Text for a value outside the range lands on the nearer end and is not refused.
    valueNormalized = clampNormalized(parameter->getMapping()->toNormalized(plain));
    return vst3::kResultOk;
}

vst3::ParamValue Vst3Plugin::normalizedParamToPlain(vst3::ParamID id,
                                                    vst3::ParamValue valueNormalized) {
    // The plain value of the program parameter is the program's index. This needs no core, so it
    // also works before initialize().
    if (id == kProgramParamId) return programFromNormalized(valueNormalized);
    const Parameter* parameter =
        core != nullptr && isCoreParameter(id) ? core->parameter(static_cast<int>(id)) : nullptr;
    if (parameter == nullptr || !std::isfinite(valueNormalized)) return 0.0;
    return parameter->getMapping()->toPlain(clampNormalized(valueNormalized));
}

vst3::ParamValue Vst3Plugin::plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) {
    if (!std::isfinite(plainValue)) return 0.0;
    // The inverse of programFromNormalized() for whole indices; an index outside the list is
    // clamped to the first or last program.
    if (id == kProgramParamId) return clampNormalized(plainValue / (kNumPrograms - 1));
    const Parameter* parameter =
        core != nullptr && isCoreParameter(id) ? core->parameter(static_cast<int>(id)) : nullptr;
    if (parameter == nullptr) return 0.0;
    return clampNormalized(parameter->getMapping()->toNormalized(plainValue));
}

vst3::ParamValue Vst3Plugin::getParamNormalized(vst3::ParamID id) {
    if (core == nullptr) return 0.0;
    if (id == kProgramParamId) {
        // The cast avoids an integer division, which would give 0 for every program but the last.
        // With 16 programs, program 3 reads as 0.2, and programFromNormalized() turns that back
        // into 3.
        return static_cast<double>(core->getProgram()) / (kNumPrograms - 1);
    }
    return isCoreParameter(id) ? core->getParameter(static_cast<int>(id)) : 0.0;
}

vst3::tresult Vst3Plugin::setParamNormalized(vst3::ParamID id, vst3::ParamValue value) {
    if (core == nullptr) return vst3::kNotInitialized;
    if (!std::isfinite(value)) return vst3::kInvalidArgument;
    if (id == kProgramParamId) {
        // A value that rounds to the current program changes nothing below, so a host writing back
        // what it read does not select the program again.
        const int program = programFromNormalized(value);
        // No restartComponent from here: the host asked, and reads the
        // values back (Ardour 7 waits inside that call for its own process
        // thread and hangs when it comes from setParamNormalized).
        if (program != core->getProgram()) core->setProgram(program);
        return vst3::kResultOk;
    }
    if (!isCoreParameter(id)) return vst3::kInvalidArgument;
    // Takes the same way as the points in process(), so an echoed value is left out here as well.
    applyNormalized(static_cast<int>(id), static_cast<float>(clampNormalized(value)));
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::setComponentHandler(vst3::IComponentHandler* newHandler) {
    if (newHandler == handler) return vst3::kResultOk;
    // The new handler is referenced before the old one is released. Null is a valid argument and
    // just drops the old one, as tearDown() does.
    if (newHandler != nullptr) newHandler->addRef();
    if (handler != nullptr) handler->release();
    handler = newHandler;
    return vst3::kResultOk;
}

vst3::IPlugView* Vst3Plugin::createView(vst3::FIDString name) {
    // The editor exists between initialize() and the last terminate(); outside that span there is
    // no view to give.
    if (editor == nullptr || name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
    // The view starts with a count of 1, which belongs to the caller, and holds its own reference
    // to this object. Without memory the answer is null.
    return new (std::nothrow) Vst3EditorView(this);
}

// --- the program list -------------------------------------------------------------------

vst3::tresult Vst3Plugin::getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo& info) {
    if (unitIndex != 0) return vst3::kInvalidArgument;
    info.id = vst3::kRootUnitId;
    info.parentUnitId = vst3::kNoParentUnitId;
    copyToUtf16(info.name, 128, "Root");
    // Ties the root unit to the one program list, the id getProgramListInfo() and getProgramName()
    // answer to.
    info.programListId = kProgramListId;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo& info) {
    if (listIndex != 0) return vst3::kInvalidArgument;
    info.id = kProgramListId;
    copyToUtf16(info.name, 128, "Programs");
    info.programCount = kNumPrograms;
    return vst3::kResultOk;
}

vst3::tresult Vst3Plugin::getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                         vst3::String128 name) {
    if (core == nullptr) return vst3::kNotInitialized;
    if (listId != kProgramListId || name == nullptr) return vst3::kInvalidArgument;
    const bool named = core->useProgramName(
        programIndex, [name](const std::string& text) { copyToUtf16(name, 128, text.c_str()); });
    return named ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult Vst3Plugin::selectUnit(vst3::UnitID unitId) {
    return unitId == vst3::kRootUnitId ? vst3::kResultOk : vst3::kInvalidArgument;
}

vst3::tresult Vst3Plugin::getUnitByBus(vst3::int32, vst3::int32, vst3::int32, vst3::int32,
                                       vst3::UnitID& unitId) {
    // There is one unit, so the arguments need no look.
    unitId = vst3::kRootUnitId;
    return vst3::kResultOk;
}

// --- the editor's side --------------------------------------------------------------------

float Vst3Plugin::getParameter(VstInt32 index) noexcept {
    return core != nullptr ? core->getParameter(index) : 0.0f;
}

void Vst3Plugin::setParameterValue(VstInt32 index, float value) noexcept {
    // Changes the core alone. The host learns of the edit through reportParameterEdit().
    if (core != nullptr) core->setParameter(index, value);
}

void Vst3Plugin::beginParameterEdit(VstInt32 index) noexcept {
    // The editor's index serves as the parameter id. VST 3 expects performEdit() between
    // beginEdit() and endEdit(), so that the host can record the gesture as one.
    if (handler != nullptr) handler->beginEdit(static_cast<vst3::ParamID>(index));
}

void Vst3Plugin::reportParameterEdit(VstInt32 index, float value) noexcept {
    // Without a handler the host is not told, but the value set in the core stays.
    if (handler != nullptr) handler->performEdit(static_cast<vst3::ParamID>(index), value);
}

void Vst3Plugin::endParameterEdit(VstInt32 index) noexcept {
    if (handler != nullptr) handler->endEdit(static_cast<vst3::ParamID>(index));
}

// --- the core's changes, to the editor -------------------------------------------------------

void Vst3Plugin::parameterChanged(int index, float normalized) noexcept {
    // Carries a change made in the core, such as a host's automation, to the control that shows
    // it.
    if (editor != nullptr) editor->setParameter(index, normalized);
}

void Vst3Plugin::programShown() noexcept {
    if (editor != nullptr) editor->requestRedraw();
}

void Vst3Plugin::sampleRateChanged(float rate) noexcept {
    // Keeps the editor at the core's rate when the host sets up another one.
    if (editor != nullptr) editor->setSampleRate(rate);
}
