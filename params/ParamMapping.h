// ParamMapping: converts a parameter between its normalized value (0..1, as
// the host and the editor see it) and its plain value (as the engine uses it).
#pragma once

#include "params/RefCounted.h"

class ParamMapping : public RefCounted {
public:
    virtual double toPlain(double normalized) const noexcept = 0;
    virtual double toNormalized(double plain) const noexcept = 0;
    // Follows a new sample rate; most mappings do not depend on it.
    virtual void setSampleRate(float rate) noexcept;

protected:
    ~ParamMapping() override;
};
