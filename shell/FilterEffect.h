// FilterEffect: the stereo high-pass effect a host instantiates. Owns the
// engine, the shared mappings and the peak and chunk buffers; routes the
// host's parameter, program, chunk and audio requests to them.
#pragma once

#include "params/ProgramBank.h"
#include "shell/EditorLink.h"
#include "shell/EffectBase.h"

class CutFilterEngine;

class FilterEffect : public EffectBase {
public:
    static constexpr VstInt32 kUniqueId = 0x54767231;  // 'Tvr1'
    static constexpr VstInt32 kVendorVersion = 1100;
    static constexpr const char* kEffectName = "Quenz toVera";
    static constexpr VstInt32 kDoubleAnnouncementIndex = 0x43616B65;  // 'Cake'
    static constexpr VstIntPtr kDoubleAnnouncementValue = 0x7FFF0002;

    // Cannot fail for lack of memory: everything else is created by init.
    explicit FilterEffect(audioMasterCallback audioMaster);
    // Frees exactly what exists, so a half-built effect goes the same way.
    ~FilterEffect() override;

    // Set-up, right after construction: engine, buffers, mappings, programs
    // with the factory presets, program 0 pushed. Throws UException.
    void init();

    // Host thread while no audio runs: pin reports, channel counts, cleared state.
    void resume() override;
    // Host thread: a rate that is not finite, below 1002 Hz, above 10 MHz or
    // equal to the current one changes nothing.
    void setSampleRate(float rate) override;

    // Audio thread: forwarded to the engine; a call without the channel
    // pointers the engine would use, or with no frames, does nothing.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept override;
    void processDoubleReplacing(double** inputs, double** outputs,
                                VstInt32 frames) noexcept override;
    void process(float** inputs, float** outputs, VstInt32 frames) noexcept override;

    // Any thread: the host's parameter change, exactly setParameterValue.
    void setParameter(VstInt32 index, float value) noexcept override;
    // Any thread: index 4 answers and clears the output peak; others as EffectBase.
    float getParameter(VstInt32 index) noexcept override;

    // Host threads.
    void setProgram(VstInt32 program) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override;

    // Host or editor thread: one parameter from a normalized value; a value
    // that is not a finite number is ignored.
    void setParameterValue(VstInt32 index, float value) noexcept;
    // Host or editor thread: every parameter of the current program to the
    // engine (cut-offs clamped for the rate) and the editor.
    void applyCurrentProgram() noexcept;

    // For tests and the editor: the engine, and the shared cut-off mapping.
    CutFilterEngine* getEngine() const noexcept { return engine; }
    ParamMapping* getCutoffMapping() const noexcept;

protected:
    // The editor, once it exists, is told of every change through this link.
    EditorLink* editorLink;

private:
    void restoreProgramChunk() noexcept;
    void restoreBankChunk() noexcept;
    void restoreValue(Program& program, int index, float value) noexcept;
    bool pinProperties(VstInt32 index, VstPinProperties* properties, bool input) const;

    MappingList mappings;
    unsigned char* programBuffer;
    unsigned char* bankBuffer;
    CutFilterEngine* engine;
    float* peakBuffer;
};
