// FrequencyRange: the cut-off range in hertz with the constants the
// logarithmic mapping needs, precomputed so a conversion costs one exp or log.
#pragma once

class FrequencyRange {
public:
    FrequencyRange(double minHz, double maxHz) noexcept;

    // The range's only change: a new maximum. The minimum never moves.
    void setMax(double maxHz) noexcept;

    double getMin() const noexcept { return min; }
    double getMax() const noexcept { return max; }
    double getLogRatio() const noexcept { return logRatio; }        // ln(max / min)
    double getInvLogRatio() const noexcept { return invLogRatio; }  // 1 / logRatio
    double getInvMin() const noexcept { return invMin; }            // 1 / min

private:
    double logRatio;
    double invLogRatio;
    double invMin;
    double min;
    double max;
};
