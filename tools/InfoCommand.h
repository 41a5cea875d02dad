// tovera info: what the plug-in says about itself.
#pragma once

#include <string>

#include "tools/EffectSettings.h"

struct InfoOptions {
    std::string module;
    EffectSettings settings;
    int sampleRate = 44100;
};

// Throws ToolError.
void runInfo(const InfoOptions& options);
