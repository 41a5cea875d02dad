// FilterEffect: the VST 2.x adapter over FilterCore. Turns the host's calls
// into the core's operations, copies texts into the host's fields, answers
// the format's own questions (pins, names, categories, the private calls),
// and hands the core's changes to the editor.
#pragma once

#include "core/CoreObserver.h"
#include "editor/EditedEffect.h"
#include "shell/EffectBase.h"

class CutFilterEngine;
class FilterCore;
class FilterEditor;
class ParamMapping;

// Thread tags as in core/FilterCore.h: [audio], [any thread], [control],
// [host, suspended], [editor].
class FilterEffect : public EffectBase, public EditedEffect, private CoreObserver {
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

    // [host, suspended] Set-up, right after construction: the core, then the
    // editor. Throws UException.
    void init();

    // [host, suspended] Pin reports, channel counts, cleared state.
    void resume() override;
    // [host, suspended] A rate that is not finite, below 1002 Hz, above
    // 10 MHz or equal to the current one changes nothing.
    void setSampleRate(float rate) override;

    // [audio]
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept override;
    void processDoubleReplacing(double** inputs, double** outputs,
                                VstInt32 frames) noexcept override;
    void process(float** inputs, float** outputs, VstInt32 frames) noexcept override;

    // [any thread] The host's parameter change, exactly setParameterValue.
    void setParameter(VstInt32 index, float value) noexcept override;
    // [any thread] Index 4 answers and clears the output peak. Also what the
    // editor reads.
    float getParameter(VstInt32 index) noexcept override;
    // [any thread] One parameter from a normalized value; a value that is not
    // a finite number is ignored.
    void setParameterValue(VstInt32 index, float value) noexcept override;
    // [editor] The editor's edits, to the host: begin edit, automate, end edit.
    void beginParameterEdit(VstInt32 index) noexcept override;
    void reportParameterEdit(VstInt32 index, float value) noexcept override;
    void endParameterEdit(VstInt32 index) noexcept override;

    // [any thread] Texts of the current program's parameters; the buffer
    // stays untouched for an index without a parameter.
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;

    // [any thread]
    VstInt32 getProgram() override;
    // [control] Programs, their names and the state chunks: each operation
    // whole against every other, and against the audio thread.
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool copyProgram(VstInt32 destination) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    // [any thread]
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override;
    // [any thread] the 64-bit announcement; [editor] the picture call.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // [host, suspended] For tests and the editor: the engine, and the shared
    // cut-off mapping.
    CutFilterEngine* getEngine() const noexcept;
    ParamMapping* getCutoffMapping() const noexcept;

private:
    // The core's changes, to the editor.
    void parameterChanged(int index, float normalized) noexcept override;
    void programShown() noexcept override;
    void sampleRateChanged(float rate) noexcept override;

    // [editor] The private picture call; false for anything unfit.
    bool drawEditorPicture(VstIntPtr bytes, void* pixels);
    bool pinProperties(VstInt32 index, VstPinProperties* properties, bool input) const;

    FilterCore* core;
    // The editor (AudioEffect owns and deletes it), once set-up made it.
    FilterEditor* filterEditor;
};
