// What the command line asks of the effect: a program, a preset file, and
// plain values for the cut-offs and the slope to put on top of them.
#pragma once

#include <optional>
#include <string>

struct EffectSettings {
    static constexpr double kLowestCutoff = 20.0;

    std::optional<int> program;
    std::optional<double> leftCutoff;   // hertz
    std::optional<double> rightCutoff;  // hertz
    std::optional<double> slope;        // dB per octave, one of the ten steps
    std::string preset;                 // .fxp or .fxb file, empty for none

    bool setsValues() const { return leftCutoff || rightCutoff || slope; }

    // Throws a usage ToolError for a rate the plug-in does not serve (its
    // own limits, from the plug-in's header of them), a
    // slope that is not a step, or a cut-off below 20 Hz or at or above half
    // the rate.
    void check(double sampleRate) const;

    // The filter order of a slope step (6 dB/Oct per order).
    static float orderForSlope(double slope) { return static_cast<float>(slope / 6.0); }
};
