// Vst3Plugin: the VST 3 adapter over FilterCore, one object that is both the
// component (buses, state, processing) and its edit controller (parameters,
// texts, program list, editor), as the single-component form allows.
#pragma once

#include <atomic>

#include "core/CoreObserver.h"
#include "editor/EditedEffect.h"
#include "platform/vst3/Vst3Controller.h"

class FilterCore;
class FilterEditor;

// Thread tags as in core/FilterCore.h; VST 3 calls the controller's side on
// the host's UI thread ([control]) and process on its audio thread ([audio]).
class Vst3Plugin final : public vst3::IComponent,
                         public vst3::IAudioProcessor,
                         public vst3::IEditController,
                         public vst3::IUnitInfo,
                         public EditedEffect,
                         private CoreObserver {
public:
    // The program-change parameter that selects one of the factory programs.
    static constexpr vst3::ParamID kProgramParamId = 100;
    static constexpr vst3::ProgramListID kProgramListId = 0;
    // The core's parameters (0 left cut-off, 1 right cut-off, 2 slope).
    static constexpr int kParameterCount = 3;

    // Creates nothing but the object: the core and the editor come with
    // initialize. The reference count starts at 1, held by the caller.
    Vst3Plugin() noexcept = default;
    Vst3Plugin(const Vst3Plugin&) = delete;
    Vst3Plugin& operator=(const Vst3Plugin&) = delete;

    // [any thread]
    vst3::tresult TOVERA_VST3_CALL queryInterface(const vst3::TUID interfaceId,
                                                  void** object) override;
    vst3::uint32 TOVERA_VST3_CALL addRef() override;
    vst3::uint32 TOVERA_VST3_CALL release() override;

    // [control] Counted: the host may initialize the component and the
    // controller, which are this one object; the last terminate tears down.
    vst3::tresult TOVERA_VST3_CALL initialize(vst3::FUnknown* context) override;
    vst3::tresult TOVERA_VST3_CALL terminate() override;

    // [control] The component.
    vst3::tresult TOVERA_VST3_CALL getControllerClassId(vst3::TUID classId) override;
    vst3::tresult TOVERA_VST3_CALL setIoMode(vst3::int32 mode) override;
    vst3::int32 TOVERA_VST3_CALL getBusCount(vst3::int32 type, vst3::int32 dir) override;
    vst3::tresult TOVERA_VST3_CALL getBusInfo(vst3::int32 type, vst3::int32 dir, vst3::int32 index,
                                              vst3::BusInfo* bus) override;
    vst3::tresult TOVERA_VST3_CALL getRoutingInfo(vst3::RoutingInfo* inInfo,
                                                  vst3::RoutingInfo* outInfo) override;
    vst3::tresult TOVERA_VST3_CALL activateBus(vst3::int32 type, vst3::int32 dir, vst3::int32 index,
                                               vst3::TBool state) override;
    // [host, suspended] Activation clears the filter state.
    vst3::tresult TOVERA_VST3_CALL setActive(vst3::TBool state) override;
    // [control] The component's and the controller's state are the same bank
    // chunk as the VST 2.x form's; a stream that is not exactly one valid
    // chunk is refused whole and changes nothing.
    vst3::tresult TOVERA_VST3_CALL setState(vst3::IBStream* state) override;
    vst3::tresult TOVERA_VST3_CALL getState(vst3::IBStream* state) override;

    // [host, suspended] The processor's set-up: stereo in, stereo out, 32 or
    // 64-bit samples, a rate the core accepts.
    vst3::tresult TOVERA_VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs,
                                                      vst3::int32 numIns,
                                                      vst3::SpeakerArrangement* outputs,
                                                      vst3::int32 numOuts) override;
    vst3::tresult TOVERA_VST3_CALL getBusArrangement(
        vst3::int32 dir, vst3::int32 index, vst3::SpeakerArrangement& arrangement) override;
    vst3::tresult TOVERA_VST3_CALL canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 TOVERA_VST3_CALL getLatencySamples() override { return 0; }
    vst3::tresult TOVERA_VST3_CALL setupProcessing(vst3::ProcessSetup& setup) override;
    vst3::tresult TOVERA_VST3_CALL setProcessing(vst3::TBool state) override;
    // [audio] Each parameter change in the input queues takes effect at its
    // sample offset: the block is processed in slices between the offsets.
    vst3::tresult TOVERA_VST3_CALL process(vst3::ProcessData& data) noexcept override;
    vst3::uint32 TOVERA_VST3_CALL getTailSamples() override { return 0; }

    // [control] The controller.
    vst3::tresult TOVERA_VST3_CALL setComponentState(vst3::IBStream* state) override;
    vst3::int32 TOVERA_VST3_CALL getParameterCount() override;
    vst3::tresult TOVERA_VST3_CALL getParameterInfo(vst3::int32 paramIndex,
                                                    vst3::ParameterInfo& info) override;
    vst3::tresult TOVERA_VST3_CALL getParamStringByValue(vst3::ParamID id,
                                                         vst3::ParamValue valueNormalized,
                                                         vst3::String128 string) override;
    vst3::tresult TOVERA_VST3_CALL getParamValueByString(
        vst3::ParamID id, vst3::char16* string, vst3::ParamValue& valueNormalized) override;
    vst3::ParamValue TOVERA_VST3_CALL
    normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
    vst3::ParamValue TOVERA_VST3_CALL plainParamToNormalized(vst3::ParamID id,
                                                             vst3::ParamValue plainValue) override;
    // [any thread]
    vst3::ParamValue TOVERA_VST3_CALL getParamNormalized(vst3::ParamID id) override;
    // [control] Sets the core's value at once (the program parameter switches
    // programs); a value that is not a finite number is refused.
    vst3::tresult TOVERA_VST3_CALL setParamNormalized(vst3::ParamID id,
                                                      vst3::ParamValue value) override;
    vst3::tresult TOVERA_VST3_CALL setComponentHandler(vst3::IComponentHandler* handler) override;
    // [editor] A new view of the editor, or null for another name or before
    // initialize.
    vst3::IPlugView* TOVERA_VST3_CALL createView(vst3::FIDString name) override;

    // [control] The program list: one root unit with the factory programs.
    vst3::int32 TOVERA_VST3_CALL getUnitCount() override { return 1; }
    vst3::tresult TOVERA_VST3_CALL getUnitInfo(vst3::int32 unitIndex,
                                               vst3::UnitInfo& info) override;
    vst3::int32 TOVERA_VST3_CALL getProgramListCount() override { return 1; }
    vst3::tresult TOVERA_VST3_CALL getProgramListInfo(vst3::int32 listIndex,
                                                      vst3::ProgramListInfo& info) override;
    vst3::tresult TOVERA_VST3_CALL getProgramName(vst3::ProgramListID listId,
                                                  vst3::int32 programIndex,
                                                  vst3::String128 name) override;
    vst3::tresult TOVERA_VST3_CALL getProgramInfo(vst3::ProgramListID, vst3::int32, const char*,
                                                  vst3::String128) override {
        return vst3::kResultFalse;
    }
    vst3::tresult TOVERA_VST3_CALL hasProgramPitchNames(vst3::ProgramListID, vst3::int32) override {
        return vst3::kResultFalse;
    }
    vst3::tresult TOVERA_VST3_CALL getProgramPitchName(vst3::ProgramListID, vst3::int32,
                                                       std::int16_t, vst3::String128) override {
        return vst3::kResultFalse;
    }
    vst3::UnitID TOVERA_VST3_CALL getSelectedUnit() override { return vst3::kRootUnitId; }
    vst3::tresult TOVERA_VST3_CALL selectUnit(vst3::UnitID unitId) override;
    vst3::tresult TOVERA_VST3_CALL getUnitByBus(vst3::int32, vst3::int32, vst3::int32, vst3::int32,
                                                vst3::UnitID& unitId) override;
    vst3::tresult TOVERA_VST3_CALL setUnitProgramData(vst3::int32, vst3::int32,
                                                      vst3::IBStream*) override {
        return vst3::kNotImplemented;
    }

    // The editor's side (EditedEffect): [any thread] values, [editor] edits
    // reported to the host's component handler.
    float getParameter(VstInt32 index) noexcept override;
    void setParameterValue(VstInt32 index, float value) noexcept override;
    void beginParameterEdit(VstInt32 index) noexcept override;
    void reportParameterEdit(VstInt32 index, float value) noexcept override;
    void endParameterEdit(VstInt32 index) noexcept override;

    // [editor] For the view: the editor while initialized, else null.
    FilterEditor* getEditor() const noexcept { return editor; }

private:
    ~Vst3Plugin();

    void parameterChanged(int index, float normalized) noexcept override;
    void programShown() noexcept override;
    void sampleRateChanged(float rate) noexcept override;

    void tearDown() noexcept;
    // [any thread] A core parameter's new normalized value, unless it is
    // the value already in force.
    void applyNormalized(int index, float normalized) noexcept;
    // [audio]
    void processSlice(vst3::ProcessData& data, int start, int frames) noexcept;

    std::atomic<vst3::uint32> references{1};
    int initializations = 0;
    FilterCore* core = nullptr;
    FilterEditor* editor = nullptr;
    vst3::IComponentHandler* handler = nullptr;
    bool active = false;
    float defaults[kParameterCount] = {};
};
