// The module's only exported names: VSTPluginMain and, for older hosts, the
// same function as main. Everything else in the module is hidden.
#include "shell/PluginEntry.h"

#if defined(_WIN32)
#define TOVERA_EXPORT __declspec(dllexport)
#else
#define TOVERA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TOVERA_EXPORT AEffect* VST_CALL VSTPluginMain(audioMasterCallback host) {
    return createEffectInstance(host);
}

#if defined(__ELF__)
// A C++ function cannot be called main, so the second name is an assembler
// alias of the first (the version script exports both).
__asm__(".globl main\n\t.type main, @function\n\t.set main, VSTPluginMain\n");
#endif
