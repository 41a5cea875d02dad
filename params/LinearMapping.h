// LinearMapping: plain = normalized x scale + offset; the default mapping of
// a parameter that is given none.
#pragma once

#include "params/ParamMapping.h"

class LinearMapping : public ParamMapping {
public:
    explicit LinearMapping(double scale = 1.0, double offset = 0.0) noexcept;

    double toPlain(double normalized) const noexcept override;
    // (plain - offset) / scale; with a scale of 0 every value reads as 0.
    double toNormalized(double plain) const noexcept override;

    double getScale() const noexcept { return scale; }
    double getOffset() const noexcept { return offset; }

protected:
    ~LinearMapping() override;

private:
    double scale;
    double offset;
};
