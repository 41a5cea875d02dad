// ModuleHost: loading the module and the host callback of the tests.
#include "tests/support/ModuleHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
// Loads the module, looks up its two entry names and hands an effect a static callback that finds
// its ModuleHost through this file-wide pointer. The constructor sets the pointer and the
// destructor clears it, so callbacks reach the host constructed last. Requests are logged in
// opcodes before they are answered, and count reads that log.
ModuleHost* gCurrentHost = nullptr;  // the callback has no user data of its own
}

ModuleHost::ModuleHost() : handle(dlopen(TOVERA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (handle == nullptr) {
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    }
    vstPluginMain = reinterpret_cast<VstPluginMainProc>(dlsym(handle, "VSTPluginMain"));
    mainEntry = reinterpret_cast<VstPluginMainProc>(dlsym(handle, "main"));
    gCurrentHost = this;
}

ModuleHost::~ModuleHost() {
    // Cleared before dlclose, so a callback made during unloading gets 0 instead of reaching a
    // host that is being destroyed.
    gCurrentHost = nullptr;
    dlclose(handle);
}

void* ModuleHost::symbol(const char* name) const { return dlsym(handle, name); }

AEffect* ModuleHost::open(bool throughMain) {
    return (throughMain ? mainEntry : vstPluginMain)(callback);
}

void ModuleHost::close(AEffect* effect) { dispatch(effect, effClose); }

VstIntPtr ModuleHost::dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                               void* ptr, float opt) const {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

int ModuleHost::count(VstInt32 opcode) const {
    return static_cast<int>(std::count(opcodes.begin(), opcodes.end(), opcode));
}

VstIntPtr VST_CALL ModuleHost::callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                        void*, float) {
    return gCurrentHost == nullptr ? 0 : gCurrentHost->answer(opcode, index, value);
}

VstIntPtr ModuleHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
    // Logged ahead of the switch, so opcodes that fall to the default answer are counted too.
    opcodes.push_back(opcode);
    switch (opcode) {
        case audioMasterVersion:
            return versionAnswer;
        case audioMasterPinConnected: {
            // The answer is inverted: 0 means connected. With inputConnected {true, false}, index
            // 1 and value 0 give 1; index 2 has no array entry and also gives 1.
            if (index < 0 || index > 1) return 1;
            const bool connected = value == 0 ? inputConnected[static_cast<std::size_t>(index)]
                                              : outputConnected[static_cast<std::size_t>(index)];
            return connected ? 0 : 1;
        }
        default:
            return 0;
    }
}
