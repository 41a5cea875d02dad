// ParamInfo: a parameter's name, unit label and host properties record,
// shared by the same parameter of every program.
#pragma once

#include <string>

#include "params/ParameterProperties.h"
#include "params/RefCounted.h"

class ParamInfo : public RefCounted {
public:
    ParamInfo() = default;

    // The setters answer false and keep the old text when it cannot be
    // stored (out of memory); a null text stores an empty one.
    bool setName(const char* text) noexcept;
    const std::string& getName() const noexcept { return name; }
    bool setLabel(const char* text) noexcept;
    const std::string& getLabel() const noexcept { return label; }

    void setProperties(const ParameterProperties& record) noexcept { properties = record; }
    ParameterProperties getProperties() const noexcept { return properties; }

protected:
    ~ParamInfo() override;

private:
    std::string name = "untitled";
    std::string label;
    ParameterProperties properties{};  // all bytes zero
};
