// tovera preset save and tovera preset show.
#pragma once

#include <string>

#include "tools/EffectSettings.h"

struct PresetSaveOptions {
    std::string file;  // .fxp for the current program, .fxb for the bank
    std::string module;
    EffectSettings settings;
    int sampleRate = 44100;
};

// Throw ToolError.
void runPresetSave(const PresetSaveOptions& options);
void runPresetShow(const std::string& file);
