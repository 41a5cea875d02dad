// AudioEffect: the record, the C entry points the host calls on it, and the
// decoding of the VST 1.0/2.0 dispatcher opcodes.
#include "platform/vst2/AudioEffect.h"

#include <cstring>

#include "platform/vst2/AEffEditor.h"
#include "platform/vst2/DispatchArguments.h"

namespace {

// Connects the plain C function pointers a host calls to the virtual methods of a C++ instance.
// The constructor puts the entry points and the instance's own address into the record; on a call,
// effectOf turns the record back into the instance, and a null record or null object makes the
// call do nothing or answer 0. Opcode requests pass through dispatcher, while audio and parameter
// calls go straight to their methods. Calls to the host go the other way through callHost. The
// record lives inside the instance, so it is gone once effClose has been served.
AudioEffect* effectOf(AEffect* e) noexcept {
    return e == nullptr ? nullptr : static_cast<AudioEffect*>(e->object);
}

// The host's dispatcher call. No exception may reach the host's C code: a
// request that cannot be served answers 0. Closing deletes the instance.
VstIntPtr VST_CALL dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                       void* ptr, float opt) {
    AudioEffect* effect = effectOf(e);
    if (effect == nullptr) {
        return 0;
    }
    VstIntPtr answer = 0;
    try {
        // The call is virtual, so a derived dispatcher sees the opcode before the base one does.
        answer = effect->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        answer = 0;
    }
    // Tested outside the try block, so the instance is deleted even if close() threw. By then
    // close() has run on the complete derived object, which a call from the base destructor could
    // not achieve. The instance must have been created with new, and neither e nor effect may be
    // touched after the delete.
    if (opcode == effClose) {
        delete effect;
        return 1;
    }
    return answer;
}

// Needs no try block: processReplacing is noexcept and so is any override of it. The same holds
// for the other audio and parameter entry points below.
void VST_CALL processClassReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    if (AudioEffect* effect = effectOf(e)) {
        effect->processReplacing(inputs, outputs, frames);
    }
}

void VST_CALL processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs,
                                          VstInt32 frames) {
    if (AudioEffect* effect = effectOf(e)) {
        effect->processDoubleReplacing(inputs, outputs, frames);
    }
}

void VST_CALL processClassAccumulating(AEffect* e, float** inputs, float** outputs,
                                       VstInt32 frames) {
    if (AudioEffect* effect = effectOf(e)) {
        effect->process(inputs, outputs, frames);
    }
}

void VST_CALL setParameterClass(AEffect* e, VstInt32 index, float value) {
    if (AudioEffect* effect = effectOf(e)) {
        effect->setParameter(index, value);
    }
}

float VST_CALL getParameterClass(AEffect* e, VstInt32 index) {
    AudioEffect* effect = effectOf(e);
    return effect == nullptr ? 0.0f : effect->getParameter(index);
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master),
      editor(nullptr),
      sampleRate(44100.0f),
      blockSize(1024),
      numPrograms(programs),
      numParams(params),
      curProgram(0),
      cEffect() {
    // Must come before the assignments. It leaves the flags and the initial delay at 0, and
    // setFlag later adds bits to that.
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClassAccumulating;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // The record points back at its own instance, so a copied object would carry the address of
    // the old one; copying has to stay deleted.
    cEffect.object = this;
    // A default that stands until the derived effect calls setUniqueID.
    cEffect.uniqueID = fourCharCode('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processClassReplacing;
    // Both replacing pointers are set whatever the effect supports. Support is announced only by
    // canProcessReplacing and canDoubleReplacing, which the derived effect has to call itself
    // because the flags start empty.
    cEffect.processDoubleReplacing = processClassDoubleReplacing;
}

// Derived members are already destroyed here, so the editor's destructor must not reach into the
// derived effect.
AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::processDoubleReplacing(double**, double**, VstInt32) noexcept {}

// Leaving the outputs alone amounts to adding silence, which fits an accumulating call.
void AudioEffect::process(float**, float**, VstInt32) noexcept {}

void AudioEffect::setParameter(VstInt32, float) noexcept {}

float AudioEffect::getParameter(VstInt32) noexcept { return 0.0f; }

// The value is stored before the host is told, so a host that reads the parameter back during the
// notification gets the new value.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setProgramName(char*) {}

void AudioEffect::getProgramName(char*) {}

void AudioEffect::getParameterLabel(VstInt32, char*) {}

void AudioEffect::getParameterDisplay(VstInt32, char*) {}

void AudioEffect::getParameterName(VstInt32, char*) {}

VstInt32 AudioEffect::getChunk(void**, bool) { return 0; }

VstInt32 AudioEffect::setChunk(void*, VstInt32, bool) { return 0; }

// Flag and pointer change together: passing null also withdraws the editor flag.
void AudioEffect::setEditor(AEffEditor* newEditor) noexcept {
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state) noexcept {
    // Only the bits in flag change. With flags at 1 and flag 4, setting gives 5 and clearing gives
    // 1 again.
    if (state) {
        cEffect.flags |= flag;
    } else {
        cEffect.flags &= ~flag;
    }
}

// The host receives the record's address, which tells it which instance is calling. A missing
// callback yields 0, so callers must be able to treat 0 as an ordinary answer.
VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    return audioMaster == nullptr ? 0 : audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

VstInt32 AudioEffect::getMasterVersion() {
    VstInt32 version = 0;
    // The answer is pointer-sized; one that fitsInt32 refuses gives 0, the same result as having
    // no host.
    return vst2::fitsInt32(callHost(audioMasterVersion), version) ? version : 0;
}

VstInt32 AudioEffect::getCurrentUniqueId() {
    VstInt32 id = 0;
    return vst2::fitsInt32(callHost(audioMasterCurrentId), id) ? id : 0;
}

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    char* text = static_cast<char*>(ptr);
    VstInt32 value32 = 0;
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        case effClose:
            close();
            return 0;
        case effSetProgram:
            // A refused value leaves the current program as it is. The number is not compared with
            // numPrograms here, so an override that indexes a table must check the range.
            if (vst2::fitsInt32(value, value32)) {
                setProgram(value32);
            }
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            if (text == nullptr) return 0;
            setProgramName(text);
            return 0;
        case effGetProgramName:
            if (text == nullptr) return 0;
            getProgramName(text);
            return 0;
        case effGetParamLabel:
            if (text == nullptr) return 0;
            getParameterLabel(index, text);
            return 0;
        case effGetParamDisplay:
            if (text == nullptr) return 0;
            getParameterDisplay(index, text);
            return 0;
        case effGetParamName:
            if (text == nullptr) return 0;
            getParameterName(index, text);
            return 0;
        case effSetSampleRate:
            // The rate travels in opt, whereas the block size below travels in value.
            setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            if (vst2::fitsInt32(value, value32)) {
                setBlockSize(value32);
            }
            return 0;
        case effMainsChanged:
            // Any nonzero value resumes, not just 1.
            if (value == 0) {
                suspend();
            } else {
                resume();
            }
            return 0;
        case effEditGetRect:
            if (editor == nullptr || ptr == nullptr) return 0;
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            if (editor == nullptr || ptr == nullptr) return 0;
            return editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor != nullptr) editor->close();
            return 0;
        case effEditIdle:
            if (editor != nullptr) editor->idle();
            return 0;
        case effIdentify:
            // A fixed answer, independent of setUniqueID and one letter away from the
            // constructor's default ID.
            return fourCharCode('N', 'v', 'E', 'f');
        case effGetChunk:
            if (ptr == nullptr) return 0;
            // A nonzero index asks for the single preset, zero for the whole bank.
            return getChunk(static_cast<void**>(ptr), index != 0);
        case effSetChunk:
            if (ptr == nullptr || !vst2::fitsInt32(value, value32)) return 0;
            return setChunk(ptr, value32, index != 0);
        default:
            // effGetVu and the deprecated editor opcodes (draw, mouse, key, top,
            // sleep) included: nothing to answer.
            return 0;
    }
}
