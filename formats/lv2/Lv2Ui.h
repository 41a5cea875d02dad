// Lv2Ui: the LV2 UI, the same editor as the VST 2.x form's in the host's X11
// window. It reaches the plug-in only through the port protocol: it writes
// the control ports (with touch gestures where the host offers them), hears
// changed values as port events and keeps the peak port's largest value for
// the clip light.
//
// Every operation runs on the host's UI thread ([editor] in the core's tags).
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>

#include "editor/EditedEffect.h"
#include "params/CountedRef.h"
#include "params/ParamMapping.h"

class FilterEditor;

class Lv2Ui final : public EditedEffect {
public:
    // [editor] The editor opened in the host's parent window, its window in
    // widget; null when the host lacks the parent window or the idle
    // interface, or the window cannot be made.
    static Lv2Ui* create(LV2UI_Write_Function write, LV2UI_Controller controller,
                         const LV2_Feature* const* features, LV2UI_Widget* widget) noexcept;
    ~Lv2Ui();
    Lv2Ui(const Lv2Ui&) = delete;
    Lv2Ui& operator=(const Lv2Ui&) = delete;

    // [editor] A port's value from the host: control values in their plain
    // units, the peak output. Anything else (other formats, sizes) is ignored.
    void portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                   const void* buffer) noexcept;
    // [editor] The host's idle call: window events and redraws. 0 while the
    // window is open, 1 once it is gone.
    int idle() noexcept;

    // EditedEffect, for the editor. [editor]
    float getParameter(VstInt32 index) noexcept override;
    void setParameterValue(VstInt32 index, float value) noexcept override;
    void beginParameterEdit(VstInt32 index) noexcept override;
    void reportParameterEdit(VstInt32 index, float value) noexcept override;
    void endParameterEdit(VstInt32 index) noexcept override;

private:
    struct HostFeatures;
    Lv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller,
          const HostFeatures& features) noexcept;
    void build(float rate);
    float toPlain(int index, float normalized) const noexcept;
    float toNormalized(int index, float plain) const noexcept;
    void touch(VstInt32 index, bool grabbed) noexcept;

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touchFeature;
    CountedRef<ParamMapping> cutoffMapping;
    CountedRef<ParamMapping> slopeMapping;
    FilterEditor* editor = nullptr;
    // Per parameter: the normalized value shown, and the plain value of the
    // port as last written or heard (a host's echo of a write is not news).
    float normalized[3] = {0.0f, 0.0f, 0.0f};
    float plain[3] = {0.0f, 0.0f, 0.0f};
    // The largest peak heard since the clip light last asked.
    float peakSince = 0.0f;
};
