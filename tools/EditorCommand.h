// tovera editor: the plug-in's editor drawn without a window, as a PNG file.
#pragma once

#include <string>

#include "tools/EffectSettings.h"

struct EditorOptions {
    std::string module;
    EffectSettings settings;
    std::string png;
};

// Throws ToolError.
void runEditor(const EditorOptions& options);
