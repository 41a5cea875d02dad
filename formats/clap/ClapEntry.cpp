// The module's only exported name, clap_entry: the factory with its one
// plug-in, toVera, and its descriptor; and the preset discovery factory.
#include <cstring>
#include <new>

#include "formats/clap/ClapIdentity.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/ClapPresetDiscovery.h"

#if defined(_WIN32)
#define TOVERA_EXPORT __declspec(dllexport)
#else
#define TOVERA_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// The closing null marks the end of the list for the host.
const char* const kFeatures[] = {"audio-effect", "filter", "stereo", nullptr};

// Static, so the pointer handed to the host stays valid while the module is loaded.
const clap_plugin_descriptor_t kDescriptor = {
    kClapVersion,
    kClapPluginId,
    "Quenz toVera",
    "Quenz digital signal processing",
    "",
    "",
    "",
    "1.1.0",
    "Stereo high-pass filter with a cut-off per channel and one slope of 6 to 192 dB/Oct",
    kFeatures,
};

// Lambdas without captures convert to the plain function pointers that the C interface needs.
const clap_plugin_factory_t kFactory = {
    [](const clap_plugin_factory_t*) -> std::uint32_t { return 1; },
    [](const clap_plugin_factory_t*, std::uint32_t index) -> const clap_plugin_descriptor_t* {
        return index == 0 ? &kDescriptor : nullptr;
    },
    [](const clap_plugin_factory_t*, const clap_host_t* host,
       const char* pluginId) -> const clap_plugin_t* {
        // The null test on host must come first, because the last condition reads its version.
        if (host == nullptr || pluginId == nullptr || std::strcmp(pluginId, kClapPluginId) != 0 ||
            !isClapVersionCompatible(host->clap_version)) {
            return nullptr;
        }
        // A failed allocation becomes a null result, as no exception may cross into a C host.
        auto* plugin = new (std::nothrow) ClapPlugin(host, &kDescriptor);
        // The host receives only the C record inside the object; from here on the plug-in lives
        // until the host destroys it through that record.
        return plugin != nullptr ? plugin->record() : nullptr;
    },
};

}  // namespace

// The host looks this symbol up by name, then asks it for factories by id; an unknown id gets
// null.
extern "C" TOVERA_EXPORT const clap_plugin_entry_t clap_entry = {
    kClapVersion,
    [](const char*) { return true; },  // nothing to set up for the module
    []() {},
    [](const char* factoryId) -> const void* {
        if (factoryId == nullptr) return nullptr;
        if (std::strcmp(factoryId, kClapPluginFactoryId) == 0) return &kFactory;
        // Both ids lead to the same factory, so hosts that know only the compatibility id find the
        // presets too.
        if (std::strcmp(factoryId, kClapPresetDiscoveryFactoryId) == 0 ||
            std::strcmp(factoryId, kClapPresetDiscoveryFactoryIdCompat) == 0) {
            return presetDiscoveryFactory();
        }
        return nullptr;
    },
};
