// Loading the module once per run and opening instances of it, or of another module.
#include "bench/ModuleEntry.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Gives benchmarks plug-in instances through the exported entry, as a host would get them. A
// module path is resolved to its entry, which is called with this minimal callback; the instance
// is then configured and switched on before the caller receives it. The caller ends it with
// closeEffect.
VstIntPtr VST_CALL hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;  // every pin connected
}

VstPluginMainProc entryOf(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "cannot load the module: %s\n", dlerror());
        std::abort();
    }
    return reinterpret_cast<VstPluginMainProc>(dlsym(handle, "VSTPluginMain"));
}

VstPluginMainProc moduleEntry() {
    // The environment is read only on the first call; later calls reuse the same entry.
    static VstPluginMainProc entry = [] {
        const char* path = std::getenv("TOVERA_MODULE");
        return entryOf(path != nullptr ? path : TOVERA_MODULE_PATH);
    }();
    return entry;
}

// The slope's normalized value for an order of the step table.
float slopeFor(int order) {
    static constexpr int kOrders[10] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    for (int k = 0; k < 10; ++k) {
        // The position is spread over 0..1: order 8 is at index 5, giving 5/9, about 0.556.
        if (kOrders[k] == order) return static_cast<float>(k) / 9.0f;
    }
    // An order outside the table gets the same value as order 1.
    return 0.0f;
}

AEffect* opened(AEffect* effect, int order, int blockFrames) {
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, blockFrames, nullptr, 0.0f);
    // Rate and block size are set before processing is switched on.
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    effect->setParameter(effect, 2, slopeFor(order));
    return effect;
}

}  // namespace

AEffect* openEffect(int order, int blockFrames) {
    return opened(moduleEntry()(hostCallback), order, blockFrames);
}

AEffect* openEffectOf(const char* path, int order, int blockFrames) {
    return opened(entryOf(path)(hostCallback), order, blockFrames);
}

void closeEffect(AEffect* effect) {
    // Processing is switched off before effClose, after which the pointer must not be used.
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}
