// The LV2 form's identity and ports, shared by the plug-in, its UI and the
// Turtle the build writes: URIs, port indices, and the slope's dB/Oct steps.
#pragma once

#include <cstdint>

namespace lv2_form {

constexpr const char* kPluginUri = "urn:quenz:tovera";
constexpr const char* kUiUri = "urn:quenz:tovera#ui";

// Port indices, in the order the plug-in's Turtle declares them.
enum Port : std::uint32_t {
    kInputLeft = 0,
    kInputRight = 1,
    kOutputLeft = 2,
    kOutputRight = 3,
    kLeftCutoffPort = 4,   // hertz
    kRightCutoffPort = 5,  // hertz
    kSlopePort = 6,        // dB/Oct, one of kSlopeSteps
    kPeakPort = 7,         // output: the larger output peak of the last run
    kPortCount = 8
};

// The slope's enumeration: the engine's ten orders as dB/Oct (order times 6).
constexpr int kSlopeStepCount = 10;
constexpr int kSlopeSteps[kSlopeStepCount] = {6, 12, 18, 24, 36, 48, 72, 96, 144, 192};
constexpr double kDecibelsPerOrder = 6.0;

// The control port of parameter index (0 left, 1 right, 2 slope), or
// kPortCount for none.
constexpr std::uint32_t controlPortOf(int index) noexcept {
    return index >= 0 && index < 3 ? kLeftCutoffPort + static_cast<std::uint32_t>(index)
                                   : kPortCount;
}

}  // namespace lv2_form
