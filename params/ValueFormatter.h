// ValueFormatter: writes the text the host shows for a parameter's value.
#pragma once

#include "params/RefCounted.h"
#include "params/ValueText.h"

class ValueFormatter : public RefCounted {
public:
    virtual ValueText format(float value) const noexcept = 0;

protected:
    ~ValueFormatter() override;
};
