// A loaded module with one effect instance set up for a run: sample rate,
// block size, sample precision, then the program, preset and values asked for.
#pragma once

#include <string>

#include "tools/EffectSetup.h"
#include "tools/HostedEffect.h"
#include "tools/PluginModule.h"

struct EffectSettings;

class EffectSession {
public:
    // Throws ToolError. The settings must have been checked for the rate.
    EffectSession(const std::string& moduleOption, const EffectSettings& settings, float sampleRate,
                  int blockSize, bool doublePrecision);

    HostedEffect& effect() { return hostedEffect; }
    const EffectState& state() const { return setupState; }
    const PluginModule& module() const { return loadedModule; }

    // The state line and any notes, for the user.
    void printState() const;

private:
    PluginModule loadedModule;  // declared first: unloaded after the effect is closed
    HostedEffect hostedEffect;
    EffectState setupState;
};
