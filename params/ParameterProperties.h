// ParameterProperties: the host's parameter-properties record, laid out byte
// for byte as VST 2.x hosts expect it (152 bytes), so it can be copied whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Describes one parameter to the host: step sizes, integer range, labels and display grouping. The
// bits in flags tell the host which of the optional fields hold meaningful data, so a field and
// its bit have to be set together. The assertions below pin the size and field offsets, so a
// change that shifts the layout stops the build.
struct ParameterProperties {
    // Bits of flags.
    static constexpr std::int32_t kIsSwitch = 1;
    // Covers minInteger and maxInteger.
    static constexpr std::int32_t kUsesIntegerMinMax = 2;
    // Covers the three float steps.
    static constexpr std::int32_t kUsesFloatStep = 4;
    // Covers stepInteger and largeStepInteger.
    static constexpr std::int32_t kUsesIntStep = 8;
    // Covers displayIndex.
    static constexpr std::int32_t kSupportsDisplayIndex = 16;
    // Covers category, numParametersInCategory and categoryLabel.
    static constexpr std::int32_t kSupportsDisplayCategory = 32;
    static constexpr std::int32_t kCanRamp = 64;

    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    // Three 4-byte floats put this at 12, and 12 + 64 = 76 is a multiple of 4, so flags follows
    // without padding.
    char label[64];
    std::int32_t flags;
    std::int32_t minInteger;
    std::int32_t maxInteger;
    std::int32_t stepInteger;
    std::int32_t largeStepInteger;
    char shortLabel[8];
    // Four 2-byte fields fill 104 to 111, so categoryLabel starts at 112.
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

// Trivial copying is what makes a byte copy valid, and standard layout is what offsetof relies on.
static_assert(std::is_standard_layout<ParameterProperties>::value &&
                  std::is_trivially_copyable<ParameterProperties>::value,
              "the record is copied byte for byte to and from the host");
static_assert(sizeof(ParameterProperties) == 152, "host record size");
static_assert(offsetof(ParameterProperties, stepFloat) == 0, "host layout");
static_assert(offsetof(ParameterProperties, smallStepFloat) == 4, "host layout");
static_assert(offsetof(ParameterProperties, largeStepFloat) == 8, "host layout");
static_assert(offsetof(ParameterProperties, label) == 12, "host layout");
static_assert(offsetof(ParameterProperties, flags) == 76, "host layout");
static_assert(offsetof(ParameterProperties, minInteger) == 80, "host layout");
static_assert(offsetof(ParameterProperties, maxInteger) == 84, "host layout");
static_assert(offsetof(ParameterProperties, stepInteger) == 88, "host layout");
static_assert(offsetof(ParameterProperties, largeStepInteger) == 92, "host layout");
static_assert(offsetof(ParameterProperties, shortLabel) == 96, "host layout");
static_assert(offsetof(ParameterProperties, displayIndex) == 104, "host layout");
static_assert(offsetof(ParameterProperties, category) == 106, "host layout");
static_assert(offsetof(ParameterProperties, numParametersInCategory) == 108, "host layout");
static_assert(offsetof(ParameterProperties, reserved) == 110, "host layout");
static_assert(offsetof(ParameterProperties, categoryLabel) == 112, "host layout");
static_assert(offsetof(ParameterProperties, future) == 136, "host layout");
