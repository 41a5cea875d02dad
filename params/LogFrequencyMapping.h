// LogFrequencyMapping: the cut-off mapping, exponential from 20 Hz to a
// maximum that follows the sample rate; shared by both cut-offs of every
// program and by the editor.
#pragma once

#include "params/FrequencyRange.h"
#include "params/ParamMapping.h"

class LogFrequencyMapping : public ParamMapping {
public:
    static constexpr double kMinHz = 20.0;
    static constexpr double kInitialMaxHz = 22000.0;  // maxCutoffForRate(44100)

    LogFrequencyMapping() noexcept;

    // min * (max / min)^x, kept within min..max.
    double toPlain(double normalized) const noexcept override;
    // ln(f / min) / ln(max / min), kept within 0..1; every frequency at or
    // below 20 Hz, negative ones included, reads as 0. A NaN stays NaN.
    double toNormalized(double plain) const noexcept override;
    // Moves the maximum to maxCutoffForRate(rate). A rate the range cannot
    // follow (see isSupportedSampleRate) leaves it unchanged, so that
    // min < max always holds.
    void setSampleRate(float rate) noexcept override;

    const FrequencyRange& getRange() const noexcept { return range; }

protected:
    ~LogFrequencyMapping() override;

private:
    FrequencyRange range;
};
