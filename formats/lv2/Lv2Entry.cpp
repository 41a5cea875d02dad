// The LV2 plug-in's entry: lv2_descriptor and the descriptor's functions,
// each handing the host's call to Lv2Plugin.
#include <lv2/core/lv2.h>

#include "formats/lv2/Lv2Plugin.h"

namespace {

// [host, suspended] Requires no feature: every one the host offers is
// optional to this plug-in.
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const*) {
    return Lv2Plugin::create(rate);
}

// [audio]
void connectPort(LV2_Handle instance, uint32_t port, void* data) {
    static_cast<Lv2Plugin*>(instance)->connectPort(port, data);
}

// [host, suspended]
void activate(LV2_Handle instance) { static_cast<Lv2Plugin*>(instance)->activate(); }

// [audio]
void run(LV2_Handle instance, uint32_t frames) { static_cast<Lv2Plugin*>(instance)->run(frames); }

// [host, suspended]
void deactivate(LV2_Handle) {}

// [host, suspended]
void cleanup(LV2_Handle instance) { delete static_cast<Lv2Plugin*>(instance); }

// [any thread] No extension interfaces.
const void* extensionData(const char*) { return nullptr; }

}  // namespace

// [any thread] The bundle's one plug-in at index 0.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    static const LV2_Descriptor descriptor = {
        lv2_form::kPluginUri, instantiate, connectPort,  activate, run,
        deactivate,           cleanup,     extensionData};
    return index == 0 ? &descriptor : nullptr;
}
