// The VST 3 module's exported names: the factory, and the load and unload
// calls of Linux (ModuleEntry, ModuleExit) and Windows (InitDll, ExitDll).
#include "formats/vst3/Vst3Factory.h"

#if defined(_WIN32)
#define TOVERA_EXPORT __declspec(dllexport)
#else
#define TOVERA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

TOVERA_EXPORT vst3::IPluginFactory* TOVERA_VST3_CALL GetPluginFactory() {
    return &Vst3Factory::instance();
}

#if defined(_WIN32)
TOVERA_EXPORT bool InitDll() { return true; }
TOVERA_EXPORT bool ExitDll() { return true; }
#else
TOVERA_EXPORT bool ModuleEntry(void*) { return true; }
TOVERA_EXPORT bool ModuleExit() { return true; }
#endif
}
