// ValueFormatter: writes the text the host shows for a parameter's value.
#pragma once

#include "params/RefCounted.h"
#include "params/ValueText.h"

class ValueFormatter : public RefCounted {
public:
    virtual ValueText format(float value) const noexcept = 0;
    // The value a typed text stands for, the other way round from format;
    // false, not touching value, for a text this formatter cannot read.
    virtual bool parse(const char* text, double& value) const noexcept = 0;

protected:
    ~ValueFormatter() override;
};
