// The three parameters as CLAP shows them, in plain units: the cut-offs in
// hertz and the slope as the index (0..9) of its step. Converts between these
// and the core's plain values, and writes and reads their texts.
#pragma once

#include <cstdint>

#include "platform/clap/ClapExtensions.h"

class FilterCore;

namespace clap_parameters {

constexpr std::uint32_t kCount = 3;
constexpr double kMinCutoff = 20.0;
// The declared cut-off range must not follow the rate (hosts keep it); it is
// the widest one, that of 192 kHz. The core limits a value for the rate.
constexpr double kMaxCutoff = 96000.0;
constexpr double kLastSlopeStep = 9.0;

// [any thread] True for the ids 0, 1, 2 (left, right cut-off, slope).
constexpr bool isParameter(clap_id id) { return id < kCount; }

// [main-thread] The host's record of parameter id; defaultValue is the value
// in the declared units. False for an unknown id.
bool describe(clap_id id, double defaultValue, clap_param_info_t& info) noexcept;

// [any thread] A CLAP value of id applied to the core (a slope value is cut to
// its step as CLAP's stepped values are); unknown ids and values that are not
// finite are ignored.
void apply(FilterCore& core, clap_id id, double value) noexcept;
// [any thread] The core's current value of id, in CLAP's units (0 for an
// unknown id).
double valueOf(const FilterCore& core, clap_id id) noexcept;

// [main-thread] value as text, "4000.000 Hz" or "24 dB/Oct"; false for an
// unknown id, a value that is not finite, or a buffer too small.
bool toText(const FilterCore& core, clap_id id, double value, char* text,
            std::uint32_t capacity) noexcept;
// [main-thread] A typed text back to a value; false for text the formatter
// cannot read or a value outside the declared range.
bool fromText(const FilterCore& core, clap_id id, const char* text, double& value) noexcept;

}  // namespace clap_parameters
