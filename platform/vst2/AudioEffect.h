// AudioEffect: the host-facing base of a VST 2.x effect. It fills the AEffect
// record, turns the host's calls on it into virtual operations and wraps the
// host callback. The extended (2.x) operations are AudioEffectX's.
#pragma once

#include "platform/vst2/AEffect.h"

class AEffEditor;

class AudioEffect {
public:
    // [host, suspended] The record starts with one input, two outputs, no
    // flags and version 1.
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Deletes the editor, if any, after everything of the derived classes.
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // [any thread] One host request, handed to the operation of its opcode
    // (whose tag says where it may run). Unknown opcodes answer 0; a null
    // pointer where the opcode needs one answers 0 without a call.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt);

    // [host, suspended] State.
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }

    // [audio]
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept = 0;
    virtual void processDoubleReplacing(double** inputs, double** outputs,
                                        VstInt32 frames) noexcept;
    // [audio] The deprecated accumulating process.
    virtual void process(float** inputs, float** outputs, VstInt32 frames) noexcept;

    // [any thread] Parameters. setParameterAutomated also tells the host.
    virtual void setParameter(VstInt32 index, float value) noexcept;
    virtual float getParameter(VstInt32 index) noexcept;
    virtual void setParameterAutomated(VstInt32 index, float value);

    // [control] Programs and texts (the parameter texts are [any thread]
    // where the effect says so). The text getters write into buffers the
    // dispatcher has checked to be present.
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(VstInt32 index, char* label);
    virtual void getParameterDisplay(VstInt32 index, char* text);
    virtual void getParameterName(VstInt32 index, char* text);
    virtual float getVu() { return 0.0f; }

    // [control] State chunks: the size handed out, or 1 when restored.
    virtual VstInt32 getChunk(void** data, bool isPreset);
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset);

    // [host, suspended] Set-up of the record, while the instance is being built.
    void setUniqueID(VstInt32 id) noexcept { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) noexcept { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) noexcept { cEffect.numOutputs = outputs; }
    void setInitialDelay(VstInt32 delay) noexcept { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state = true) noexcept { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) noexcept {
        setFlag(effFlagsCanDoubleReplacing, state);
    }
    void programsAreChunks(bool state = true) noexcept { setFlag(effFlagsProgramChunks, state); }
    // Attaches the editor (the effect deletes it) and announces it in the flags.
    void setEditor(AEffEditor* newEditor) noexcept;

    AEffect* getAeffect() noexcept { return &cEffect; }
    AEffEditor* getEditor() const noexcept { return editor; }
    float getSampleRate() const noexcept { return sampleRate; }
    VstInt32 getBlockSize() const noexcept { return blockSize; }

    // Questions to the host; 0 when there is no host callback.
    virtual VstInt32 getMasterVersion();
    virtual VstInt32 getCurrentUniqueId();
    virtual void masterIdle();

protected:
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    void setFlag(VstInt32 flag, bool state) noexcept;

    audioMasterCallback audioMaster;
    AEffEditor* editor;
    float sampleRate;
    VstInt32 blockSize;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram;
    AEffect cEffect;
};
