// tovera response: the measured magnitude response as a plot and its data.
#pragma once

#include <string>

#include "tools/EffectSettings.h"

struct ResponseOptions {
    std::string module;
    EffectSettings settings;
    int sampleRate = 44100;
    std::string png;
    std::string svg;
    std::string csv;  // the data behind the plot
};

// Throws ToolError.
void runResponse(const ResponseOptions& options);
