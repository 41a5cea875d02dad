// tovera process: filters an audio file through the plug-in.
#pragma once

#include <string>

#include "tools/EffectSettings.h"

struct ProcessOptions {
    std::string input;
    std::string output;
    std::string module;
    std::string type;    // container, as an extension; empty: the output's name, else the input's
    std::string format;  // sample encoding of the output; empty: the input's or the nearest
    EffectSettings settings;
    bool doublePrecision = false;
    int blockSize = 1024;
};

// Throws ToolError; the output exists only when the run succeeded.
void runProcess(const ProcessOptions& options);
