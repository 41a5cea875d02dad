// The factory presets: three shared infos, one shared slope formatter, and
// per program a name and three parameters built with makeParameter.
#include "params/FactoryPresets.h"

#include <cstdint>

#include "base/Allocate.h"
#include "params/IntegerFormatter.h"
#include "params/ParamIndex.h"
#include "params/ParamInfo.h"
#include "params/TextField.h"

namespace {

// Builds the factory programs from two constant tables, one row per parameter and one per program.
// The infos and the slope formatter are created first, then handed to the parameters of the
// programs filled, so programs share them instead of owning copies. Local counted references hold
// these objects meanwhile, so an exception part-way releases them.
struct InfoPreset {
    const char* name;
    const char* label;
    const char* propertiesLabel;
    const char* shortLabel;
    std::int32_t flags;
    std::int16_t displayIndex;
    std::int32_t minInteger;
    std::int32_t maxInteger;
    std::int32_t stepInteger;
    std::int32_t largeStepInteger;
};

// Rows are looked up by parameter index, so their order must follow those constants. The integer
// bounds are in displayed units: 6 to 192 dB/Oct is order 1 to 32 at 6 per order. The cut-offs
// leave them at 0 and do not set kUsesIntegerMinMax.
constexpr InfoPreset kInfoPresets[kNumParams] = {
    {"L. Cut", "Hz", "Left Cut Frequency", "L.Cut", ParameterProperties::kSupportsDisplayIndex,
     kLeftCutoff, 0, 0, 0, 0},
    {"R. Cut", "Hz", "Right Cut Frequency", "R.Cut", ParameterProperties::kSupportsDisplayIndex,
     kRightCutoff, 0, 0, 0, 0},
    {"Slope", "dB/Oct", "Slope", "Slope",
     ParameterProperties::kUsesIntegerMinMax | ParameterProperties::kSupportsDisplayIndex, kSlope,
     6, 192, 6, 12},
};

struct ProgramPreset {
    const char* name;
    double leftHz;
    double rightHz;
    int order;
};

// Rows pair with programs by position. Order 4 shows as 24 dB/Oct, and order 32 as 192, the top of
// the slope's range.
constexpr ProgramPreset kProgramPresets[kNumPrograms] = {
    {"4 kHz", 4000.0, 4000.0, 4},
    {"8 kHz", 8000.0, 8000.0, 4},
    {"800 Hz L 1 kHz R", 800.0, 1000.0, 4},
    {"100 Hz Brickwall", 100.0, 100.0, 32},
};

constexpr double kSlopeTextScale = 6.0;  // an order shows as its dB/Oct

// Bounds of the record's texts: the label at most 63 characters, the short
// label at most 6 (its eighth byte stays zero).
constexpr std::size_t kPropertiesLabelSize = 64;
constexpr std::size_t kShortLabelSize = 7;

CountedRef<ParamInfo> makeInfo(const InfoPreset& preset) {
    CountedRef<ParamInfo> info(allocate<ParamInfo>());
    // A false return is treated as running out of memory; the throw drops the half-filled info
    // through its counted reference.
    if (!info->setName(preset.name) || !info->setLabel(preset.label)) {
        throw UException(UException::kAllocationFailed);
    }
    ParameterProperties properties{};
    copyTextField(properties.label, kPropertiesLabelSize, preset.propertiesLabel);
    copyTextField(properties.shortLabel, kShortLabelSize, preset.shortLabel);
    properties.flags = preset.flags;
    properties.displayIndex = preset.displayIndex;
    properties.minInteger = preset.minInteger;
    properties.maxInteger = preset.maxInteger;
    properties.stepInteger = preset.stepInteger;
    properties.largeStepInteger = preset.largeStepInteger;
    info->setProperties(properties);
    return info;
}

}  // namespace

void fillFactoryPresets(const ProgramList& programs, ParamMapping& cutoffMapping,
                        ParamMapping& slopeMapping) {
    // Our own first references; dropped on return, normal or not.
    CountedRef<ParamInfo> infos[kNumParams] = {
        makeInfo(kInfoPresets[kLeftCutoff]),
        makeInfo(kInfoPresets[kRightCutoff]),
        makeInfo(kInfoPresets[kSlope]),
    };
    CountedRef<IntegerFormatter> slopeFormatter(allocate<IntegerFormatter>());
    slopeFormatter->setScale(kSlopeTextScale);

    // Bounded by both the list and the table, so a short list is filled as far as it goes and
    // extra programs stay untouched.
    for (std::size_t p = 0; p < programs.size() && p < kNumPrograms; ++p) {
        Program* const program = programs[p].get();
        if (program == nullptr) {
            continue;
        }
        const ProgramPreset& preset = kProgramPresets[p];
        if (!program->setName(preset.name)) {
            throw UException(UException::kAllocationFailed);
        }
        // Cut-offs go in as plain hertz with a final false; the slope below goes in already
        // normalized with true. Value and flag must change together.
        program->addParameter(
            makeParameter(&cutoffMapping, infos[kLeftCutoff].get(), nullptr, preset.leftHz, false));
        program->addParameter(makeParameter(&cutoffMapping, infos[kRightCutoff].get(), nullptr,
                                            preset.rightHz, false));
        program->addParameter(makeParameter(&slopeMapping, infos[kSlope].get(),
                                            slopeFormatter.get(),
                                            slopeMapping.toNormalized(preset.order), true));
    }
}
