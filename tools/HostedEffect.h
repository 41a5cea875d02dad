// One effect instance driven the way a VST 2.x host drives it: made through
// the module's entry, then reached only through the record's dispatcher and
// callbacks. Our host callback answers the version and the pin questions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst2/AEffect.h"

class PluginModule;

class HostedEffect {
public:
    // Calls the entry and opens the instance; throws ToolError when the
    // module makes no effect.
    explicit HostedEffect(const PluginModule& module);
    // Suspends if needed and closes the instance (the plug-in deletes itself).
    ~HostedEffect();

    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    const AEffect& record() const { return *instance; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    // A text query, given a buffer far larger than the nominal size.
    std::string text(VstInt32 opcode, VstInt32 index = 0);

    void setSampleRate(float rate);
    void setBlockSize(int frames);
    int program();
    void setProgram(int program);
    void setParameter(int index, float value);
    float parameter(int index);

    // The plug-in's chunk, copied (the plug-in keeps its own buffer).
    std::vector<std::uint8_t> chunk(bool preset);
    bool setChunk(const std::vector<std::uint8_t>& bytes, bool preset);

    // Switches the effect on with the given numbers of connected inputs and
    // outputs (1 or 2), which our callback reports when the plug-in asks.
    void resume(int inputs, int outputs);
    void suspend();

    void process(float** inputs, float** outputs, int frames);
    void process(double** inputs, double** outputs, int frames);
    bool hasDoubleProcess() const { return instance->processDoubleReplacing != nullptr; }

private:
    static VstIntPtr VST_CALL hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr);

    AEffect* instance = nullptr;
    float sampleRate = 44100.0f;
    int blockSize = 1024;
    int connectedInputs = 2;
    int connectedOutputs = 2;
    bool resumed = false;
};
