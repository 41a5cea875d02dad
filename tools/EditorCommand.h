// tovera editor: the plug-in's editor as a picture, drawn by the module
// without a window.
#pragma once

#include <string>

#include "tools/EffectSettings.h"

struct EditorOptions {
    std::string module;
    EffectSettings settings;
    int sampleRate = 44100;
    std::string png;
};

// Throws ToolError.
void runEditor(const EditorOptions& options);
