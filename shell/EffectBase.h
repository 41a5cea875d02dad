// EffectBase: the host-facing side of an effect with a bank of programs: the
// program list, the pin-connection state, the vendor string and the texts of
// parameters and programs. Nothing here depends on the filter.
#pragma once

#include "params/ProgramBank.h"
#include "platform/vst2/AudioEffectX.h"

class Parameter;

class EffectBase : public AudioEffectX {
public:
    static constexpr const char* kVendor = "Quenz digital signal processing";

    // Throws UException(kMissingCollaborator) for a missing host callback.
    EffectBase(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Frees the list's storage; the programs are deleted by the derived effect.
    ~EffectBase() override;

    // Any thread: the current program's normalized value; 0 for no parameter.
    float getParameter(VstInt32 index) noexcept override;

    // Host threads. Text queries leave the buffer untouched for an index
    // without a parameter or program.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool setProcessPrecision(VstInt32 precision) override;
    bool getVendorString(char* text) override;
    bool copyProgram(VstInt32 destination) override;

    // Host thread, from resume only: asks all four pins and records whether
    // both inputs and both outputs are connected.
    void checkConnections();

    bool isSingleInput() const noexcept { return singleInput; }
    bool isSingleOutput() const noexcept { return singleOutput; }

protected:
    Program* currentProgram() const noexcept;
    Parameter* currentParameter(VstInt32 index) const noexcept;

    ProgramList programs;
    bool singleInput;
    bool singleOutput;
};
