// AudioEffectX: the VST 2.x extensions of AudioEffect: identity, capability,
// pin, program and parameter-property queries, and the host notifications.
#pragma once

#include "platform/vst2/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    // [any thread] Decodes the 2.x opcodes, hands the rest to AudioEffect.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) override;

    // [audio] Events for the next block; the pointer has been checked.
    virtual VstInt32 processEvents(VstEvents* events);
    // [control] Queries and requests of the host (the effect may allow more
    // threads where it says so); each pointer argument has been checked to
    // be present.
    virtual bool canParameterBeAutomated(VstInt32 index);
    virtual bool string2parameter(VstInt32 index, char* text);
    virtual VstInt32 getNumCategories();
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
    virtual bool copyProgram(VstInt32 destination);
    virtual bool getInputProperties(VstInt32 index, VstPinProperties* properties);
    virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties);
    virtual VstInt32 getPlugCategory();
    virtual bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                                       VstSpeakerArrangement* pluginOutput);
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** pluginInput,
                                       VstSpeakerArrangement** pluginOutput);
    virtual bool setBypass(bool onOff);
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual VstInt32 getVendorVersion();
    // ptr may be null here: its meaning is the vendor's.
    virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt);
    virtual VstInt32 canDo(char* text);
    virtual VstInt32 getGetTailSize();
    virtual bool getParameterProperties(VstInt32 index, VstParameterProperties* properties);
    virtual VstInt32 getVstVersion();
    virtual bool beginSetProgram();
    virtual bool endSetProgram();
    virtual VstInt32 startProcess();
    virtual VstInt32 stopProcess();
    virtual VstInt32 setTotalSampleToProcess(VstInt32 value);
    virtual bool setPanLaw(VstInt32 type, float value);
    virtual VstInt32 beginLoadBank(VstPatchChunkInfo* info);
    virtual VstInt32 beginLoadProgram(VstPatchChunkInfo* info);
    virtual bool setProcessPrecision(VstInt32 precision);
    virtual VstInt32 getNumMidiInputChannels();
    virtual VstInt32 getNumMidiOutputChannels();

    // [host, suspended] Set-up of the record.
    void canMono(bool state = true) noexcept { setFlag(effFlagsCanMono, state); }
    void isSynth(bool state = true) noexcept { setFlag(effFlagsIsSynth, state); }
    void noTail(bool state = true) noexcept { setFlag(effFlagsNoSoundInStop, state); }

    // [any thread] Notifications to the host, from the thread of the change.
    virtual bool updateDisplay();
    virtual bool beginEdit(VstInt32 index);
    // Parameter index was set to value by the plug-in's own editor (so the
    // host may record it); setParameterAutomated is the set and this in one.
    virtual bool automate(VstInt32 index, float value);
    virtual bool endEdit(VstInt32 index);
    // The host answers 0 for a connected pin; with no host every pin counts as connected.
    virtual bool isInputConnected(VstInt32 input);
    virtual bool isOutputConnected(VstInt32 output);
};
