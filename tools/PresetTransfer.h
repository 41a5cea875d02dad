// Moving presets between files and a hosted effect, as hosts do it: chunk
// presets through the chunk opcodes, parameter lists through setParameter.
#pragma once

#include <string>

#include "tools/PresetFile.h"

class HostedEffect;

class PresetTransfer {
public:
    // Reads and parses a preset file; throws ToolError with the reason.
    static PresetFile readFile(const std::string& path);

    // The kind a file name asks for: .fxp a program, .fxb a bank; throws a
    // usage ToolError for any other name.
    static PresetKind kindForName(const std::string& path);

    // Throws ToolError when the preset belongs to another plug-in or is not
    // of the kind its file name says.
    static void checkFits(const HostedEffect& effect, const PresetFile& preset,
                          const std::string& path);

    // A program goes into the current program, a bank into all programs
    // (the current program is left for the caller to choose).
    static void load(HostedEffect& effect, const PresetFile& preset, const std::string& path);

    // The current program or the whole bank, in chunk form.
    static PresetFile capture(HostedEffect& effect, PresetKind kind);
};
