// The LV2 form's identity and ports, shared by the plug-in and its UI: the
// URIs and port indices the bundle's Turtle declares, and the slope's unit.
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
    kSlopePort = 6,        // dB/Oct: the order times kDecibelsPerOrder
    kPeakPort = 7,         // output: the larger output peak of the last run
    kPortCount = 8
};

// The slope port's enumeration is the engine's ten orders in dB/Oct.
constexpr double kDecibelsPerOrder = 6.0;

// The control port of parameter index (0 left, 1 right, 2 slope), or
// kPortCount for none.
constexpr std::uint32_t controlPortOf(int index) noexcept {
    return index >= 0 && index < 3 ? kLeftCutoffPort + static_cast<std::uint32_t>(index)
                                   : kPortCount;
}

}  // namespace lv2_form
