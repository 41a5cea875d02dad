// EffectBase: the host-facing side of an effect with a bank of programs: the
// program list, the pin-connection state, the vendor string and the texts of
// parameters and programs. Nothing here depends on the filter.
#pragma once

#include <atomic>
#include <mutex>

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

    // [any thread] The current program's normalized value; 0 for no parameter.
    float getParameter(VstInt32 index) noexcept override;
    // [any thread] The current program's index.
    VstInt32 getProgram() override { return currentIndex.load(); }

    // [any thread] Parameter texts of the current program; the buffer stays
    // untouched for an index without a parameter.
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
    // [control] Program names and copies; the buffer stays untouched for an
    // index without a program.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool copyProgram(VstInt32 destination) override;
    // [any thread]
    bool setProcessPrecision(VstInt32 precision) override;
    bool getVendorString(char* text) override;

    // [host, suspended] From resume only: asks all four pins and records
    // whether both inputs and both outputs are connected.
    void checkConnections();

    bool isSingleInput() const noexcept { return singleInput; }
    bool isSingleOutput() const noexcept { return singleOutput; }

protected:
    Program* currentProgram() const noexcept;
    Parameter* currentParameter(VstInt32 index) const noexcept;

    ProgramList programs;
    // The current program (AudioEffect's curProgram stays unused), and the
    // lock the [control] operations take among themselves: program switches,
    // chunks, names. The audio thread and the [any thread] operations never
    // take it.
    std::atomic<VstInt32> currentIndex{0};
    mutable std::mutex control;
    bool singleInput;
    bool singleOutput;
};
