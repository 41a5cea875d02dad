// Bringing a hosted effect into the state the command line asks for, and
// reading back, in the plug-in's own texts, what it now runs.
#pragma once

#include <string>
#include <vector>

class HostedEffect;
struct EffectSettings;

struct ParameterText {
    std::string name;
    std::string display;
    std::string label;
};

struct EffectState {
    int program = 0;
    std::string programName;
    std::vector<ParameterText> parameters;
    std::vector<std::string> notes;  // what the plug-in made of the values given

    // For example: program 3 "100 Hz Brickwall": L. Cut 100.0000 Hz, ...
    std::string describe() const;
};

class EffectSetup {
public:
    // The program, then the preset (a bank before the program choice, a
    // program after it), then the given values as a program chunk on top.
    // The settings are checked and the sample rate set before. Throws
    // ToolError.
    static EffectState apply(HostedEffect& effect, const EffectSettings& settings);

    static EffectState read(HostedEffect& effect);
};
