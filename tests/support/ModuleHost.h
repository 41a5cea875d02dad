// A small host for tests: loads the built module as a host does (dlopen, the
// exported entry), answers the effect's callbacks from settings a test
// chooses and records what the effect asked.
#pragma once

#include <array>
#include <vector>

#include "platform/vst2/AEffect.h"

class ModuleHost {
public:
    ModuleHost();
    ~ModuleHost();
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    // The module's entry under either exported name.
    VstPluginMainProc entry() const { return vstPluginMain; }
    VstPluginMainProc mainAlias() const { return mainEntry; }
    void* symbol(const char* name) const;

    // A new instance through the entry (or its alias main); null when refused.
    AEffect* open(bool throughMain = false);
    // effClose: the effect deletes itself.
    void close(AEffect* effect);

    VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) const;
    // effMainsChanged(1).
    void resume(AEffect* effect) const { dispatch(effect, effMainsChanged, 0, 1); }

    // What the callback answers.
    VstIntPtr versionAnswer = 2400;
    std::array<bool, 2> inputConnected{true, true};
    std::array<bool, 2> outputConnected{true, true};

    // What the effect asked.
    std::vector<VstInt32> opcodes;
    int count(VstInt32 opcode) const;

private:
    static VstIntPtr VST_CALL callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                       VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value);

    void* handle;
    VstPluginMainProc vstPluginMain;
    VstPluginMainProc mainEntry;
};
