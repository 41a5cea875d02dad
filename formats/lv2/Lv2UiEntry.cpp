// The LV2 UI's entry: lv2ui_descriptor, its functions handed to Lv2Ui, and
// the idle interface the host drives the editor with.
#include <lv2/ui/ui.h>

#include <cstring>

#include "formats/lv2/Lv2Ports.h"
#include "formats/lv2/Lv2Ui.h"

namespace {

// [editor]
LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    if (pluginUri == nullptr || std::strcmp(pluginUri, lv2_form::kPluginUri) != 0) {
        return nullptr;
    }
    return Lv2Ui::create(write, controller, features, widget);
}

// [editor]
void cleanup(LV2UI_Handle ui) { delete static_cast<Lv2Ui*>(ui); }

// [editor]
void portEvent(LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    static_cast<Lv2Ui*>(ui)->portEvent(port, size, format, buffer);
}

// [editor]
int idle(LV2UI_Handle ui) { return static_cast<Lv2Ui*>(ui)->idle(); }

// [editor]
const void* extensionData(const char* uri) {
    static const LV2UI_Idle_Interface idleInterface = {idle};
    if (uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
    return nullptr;
}

}  // namespace

// [any thread] The bundle's one UI at index 0.
LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    static const LV2UI_Descriptor descriptor = {lv2_form::kUiUri, instantiate, cleanup, portEvent,
                                                extensionData};
    return index == 0 ? &descriptor : nullptr;
}
