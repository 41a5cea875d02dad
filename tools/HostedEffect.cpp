// The host side of the binary interface: dispatcher calls in, callback
// answers out. Everything runs on the calling thread, as an offline host.
#include "tools/HostedEffect.h"

#include <cstring>

#include "tools/PluginModule.h"
#include "tools/ToolError.h"

namespace {

// Makes an effect through the module's entry and turns method calls into calls on its record.
// Calls also come back the other way: the static callback finds the owning object through the
// record's user pointer and answers from the rate, block size and pin counts kept there. Because
// the effect may ask while a dispatch is still running, these values are stored before the
// dispatch that concerns them. Processing belongs between resume and suspend.
constexpr VstIntPtr kHostVstVersion = 2400;
constexpr VstIntPtr kProcessLevelOffline = 4;
constexpr std::size_t kTextBuffer = 256;

// Returns 1 when text was copied and 0 for a null target. strncpy leaves no terminator when the
// text fills the space, so the last byte is set by hand.
VstIntPtr copyText(void* ptr, const char* text, std::size_t size) {
    if (ptr == nullptr) {
        return 0;
    }
    auto* out = static_cast<char*>(ptr);
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
    return 1;
}

}  // namespace

HostedEffect::HostedEffect(const PluginModule& module) {
    // While the entry runs, the user pointer is not yet ours, so the callback can answer the
    // version but returns 0 to other questions.
    instance = module.entry()(&HostedEffect::hostCallback);
    if (instance == nullptr) {
        throw ToolError("the plug-in module " + module.path() + " made no effect instance");
    }
    if (instance->magic != kEffectMagic || instance->dispatcher == nullptr ||
        instance->processReplacing == nullptr || instance->setParameter == nullptr ||
        instance->getParameter == nullptr) {
        instance = nullptr;  // not ours to close: it may not even have a dispatcher
        throw ToolError(module.path() + " is not a VST 2.4 effect (wrong magic or no callbacks)");
    }
    // Set before effOpen, so that questions asked while opening already reach this object.
    instance->user = this;
    dispatch(effOpen);
}

HostedEffect::~HostedEffect() {
    if (instance != nullptr) {
        // A running effect is stopped before it is closed; after effClose the record must not be
        // used again.
        suspend();
        dispatch(effClose);
    }
}

VstIntPtr HostedEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
    return instance->dispatcher(instance, opcode, index, value, ptr, opt);
}

std::string HostedEffect::text(VstInt32 opcode, VstInt32 index) {
    // Zero-filled, so a query the effect ignores gives an empty string. The last byte is cleared
    // again after the call in case the text filled the buffer.
    char buffer[kTextBuffer] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[kTextBuffer - 1] = '\0';
    return buffer;
}

void HostedEffect::setSampleRate(float rate) {
    // Stored first, so a callback during the dispatch is told the new rate; setBlockSize keeps the
    // same order.
    sampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void HostedEffect::setBlockSize(int frames) {
    blockSize = frames;
    dispatch(effSetBlockSize, 0, frames);
}

int HostedEffect::program() { return static_cast<int>(dispatch(effGetProgram)); }

void HostedEffect::setProgram(int program) { dispatch(effSetProgram, 0, program); }

void HostedEffect::setParameter(int index, float value) {
    instance->setParameter(instance, index, value);
}

float HostedEffect::parameter(int index) { return instance->getParameter(instance, index); }

std::vector<std::uint8_t> HostedEffect::chunk(bool preset) {
    void* data = nullptr;
    // Index 1 asks for the current program and 0 for the whole bank. The effect points data at its
    // own memory, and a null pointer or a size of 0 or less becomes an empty vector.
    const VstIntPtr size = dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
    if (data == nullptr || size <= 0) {
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool HostedEffect::setChunk(const std::vector<std::uint8_t>& bytes, bool preset) {
    // The plug-in reads the chunk; a copy keeps our own data out of its reach.
    std::vector<std::uint8_t> copy = bytes;
    // Anything but an answer of 1 counts as refusal. An empty chunk is passed as a null pointer
    // with size 0.
    return dispatch(effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? nullptr : copy.data()) == 1;
}

void HostedEffect::resume(int inputs, int outputs) {
    // The counts must be in place before the effect is switched on, since it may ask about its
    // pins during that call.
    connectedInputs = inputs;
    connectedOutputs = outputs;
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    resumed = true;
}

void HostedEffect::suspend() {
    // Undoes resume in reverse order. The flag makes a repeated call harmless, including the one
    // from the destructor.
    if (resumed) {
        dispatch(effStopProcess);
        dispatch(effMainsChanged, 0, 0);
        resumed = false;
    }
}

void HostedEffect::process(float** inputs, float** outputs, int frames) {
    instance->processReplacing(instance, inputs, outputs, frames);
}

void HostedEffect::process(double** inputs, double** outputs, int frames) {
    // The constructor does not require this callback, so callers must consult hasDoubleProcess
    // first; a null pointer would be called here.
    instance->processDoubleReplacing(instance, inputs, outputs, frames);
}

VstIntPtr VST_CALL HostedEffect::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                              VstIntPtr value, void* ptr, float) {
    // The entry asks for the version before any record exists.
    if (opcode == audioMasterVersion) {
        return kHostVstVersion;
    }
    // Covers calls made before the constructor has stored its pointer in the record.
    if (effect == nullptr || effect->user == nullptr) {
        return 0;
    }
    return static_cast<HostedEffect*>(effect->user)->answer(opcode, index, value, ptr);
}

VstIntPtr HostedEffect::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr) {
    switch (opcode) {
        case audioMasterPinConnected: {
            // 0 means connected; value 0 asks about an input, 1 about an output.
            const int connected = value == 0 ? connectedInputs : connectedOutputs;
            // With one connected input, index 0 answers 0 (connected) and index 1 answers 1; a
            // negative index counts as not connected.
            return index >= 0 && index < connected ? 0 : 1;
        }
        case audioMasterGetSampleRate:
            return static_cast<VstIntPtr>(sampleRate);
        case audioMasterGetBlockSize:
            return blockSize;
        case audioMasterGetCurrentProcessLevel:
            return kProcessLevelOffline;
        case audioMasterGetVendorString:
            return copyText(ptr, "toVera", kVstMaxVendorStrLen);
        case audioMasterGetProductString:
            return copyText(ptr, "tovera command-line host", kVstMaxProductStrLen);
        default:
            return 0;
    }
}
