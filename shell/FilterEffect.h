// FilterEffect: the stereo high-pass effect a host instantiates. Owns the
// engine, the shared mappings and the peak and chunk buffers; routes the
// host's parameter, program, chunk and audio requests to them.
#pragma once

#include "dsp/DesignSource.h"
#include "dsp/HandOver.h"
#include "editor/EditedEffect.h"
#include "params/ProgramBank.h"
#include "shell/EffectBase.h"

class CutFilterEngine;
class FilterEditor;

// The engine takes its values from the current program (the effect is its
// DesignSource): a parameter change only stores the value and marks it; a
// program switch or a chunk restore is one group write, which the audio
// thread takes whole or, while it is under way, at a later slice.
class FilterEffect : public EffectBase, public EditedEffect, private DesignSource {
public:
    static constexpr VstInt32 kUniqueId = 0x54767231;  // 'Tvr1'
    static constexpr VstInt32 kVendorVersion = 1100;
    static constexpr const char* kEffectName = "Quenz toVera";
    static constexpr VstInt32 kDoubleAnnouncementIndex = 0x43616B65;  // 'Cake'
    static constexpr VstIntPtr kDoubleAnnouncementValue = 0x7FFF0002;
    // The private call for tools (docs/editor.md): vendorSpecific with this
    // index, value = kEditorPictureBytes and ptr = a buffer of that many
    // bytes draws the editor as it would open now, 316 x 146 pixels of
    // 0x00RRGGBB from the top row down, and answers 1. Anything else: 0.
    static constexpr VstInt32 kEditorPictureIndex = 0x54764570;  // 'TvEp'
    static constexpr VstIntPtr kEditorPictureBytes = 316 * 146 * 4;

    // Cannot fail for lack of memory: everything else is created by init.
    explicit FilterEffect(audioMasterCallback audioMaster);
    // Frees exactly what exists, so a half-built effect goes the same way.
    ~FilterEffect() override;

    // [host, suspended] Set-up, right after construction: engine, buffers,
    // mappings, programs with the factory presets, program 0 pushed. Throws
    // UException.
    void init();

    // [host, suspended] Pin reports, channel counts, cleared state.
    void resume() override;
    // [host, suspended] A rate that is not finite, below 1002 Hz, above
    // 10 MHz or equal to the current one changes nothing.
    void setSampleRate(float rate) override;

    // [audio] Forwarded to the engine; a call without the channel pointers
    // the engine would use, or with no frames, does nothing.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept override;
    void processDoubleReplacing(double** inputs, double** outputs,
                                VstInt32 frames) noexcept override;
    void process(float** inputs, float** outputs, VstInt32 frames) noexcept override;

    // [any thread] The host's parameter change, exactly setParameterValue.
    void setParameter(VstInt32 index, float value) noexcept override;
    // [any thread] Index 4 answers and clears the output peak; others as
    // EffectBase. Also what the editor reads.
    float getParameter(VstInt32 index) noexcept override;

    // [control] Whole program switches, chunk reads and restores: each one
    // whole against every other, and against the audio thread.
    void setProgram(VstInt32 program) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    // [any thread]
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    // [any thread] The 64-bit announcement; [editor] the picture call.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override;

    // [any thread] One parameter from a normalized value; a value that is
    // not a finite number is ignored. Stores it in the current program and
    // marks it for the audio thread, tells the editor.
    void setParameterValue(VstInt32 index, float value) noexcept override;

    // [host, suspended] For tests and the editor: the engine, and the shared
    // cut-off mapping.
    CutFilterEngine* getEngine() const noexcept { return engine; }
    ParamMapping* getCutoffMapping() const noexcept;

private:
    // [audio] The engine's values: the current program's, whole.
    bool takeChanged(DesignValues& values) noexcept override;
    // [control], with the lock held, inside a group write: the current
    // program's cut-offs clamped for the rate, kept in the program.
    void limitCurrentCutoffs() noexcept;
    // [control]: every parameter of the current program to the editor.
    void showCurrentProgram() noexcept;
    void restoreProgramChunk(const unsigned char* chunk) noexcept;
    void restoreBankChunk(const unsigned char* chunk) noexcept;
    void restoreValue(Program& program, int index, float value) noexcept;
    // [editor] The private picture call; false for anything unfit.
    bool drawEditorPicture(VstIntPtr bytes, void* pixels);
    bool pinProperties(VstInt32 index, VstPinProperties* properties, bool input) const;

    MappingList mappings;
    unsigned char* programBuffer;
    unsigned char* bankBuffer;
    CutFilterEngine* engine;
    // The editor (AudioEffect owns and deletes it), once set-up made it; it
    // is told of every change.
    FilterEditor* filterEditor;
    // The hand-over to the audio thread. A program switch, a chunk restore
    // and a rate change are each one group, so the audio thread takes them
    // whole.
    HandOver handOver;
};
