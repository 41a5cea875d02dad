// Parameter: one value of one program, kept as a normalized and a plain value
// of which one is the master, with its shared mapping, formatter and info.
#pragma once

#include <memory>
#include <string>

#include "params/CountedRef.h"
#include "params/ParamInfo.h"
#include "params/ParamMapping.h"
#include "params/ParameterProperties.h"
#include "params/ValueFormatter.h"

class Parameter {
public:
    // A parameter with its defaults: plain master, both values 0, a new
    // ParamInfo, NumberFormatter and LinearMapping of its own. Throws
    // UException(kAllocationFailed) when a default cannot be created.
    Parameter();
    ~Parameter();
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    // The master value is answered as stored; the other one is derived
    // through the mapping at each read, so a range that moved is followed.
    double getNormalized() const noexcept;
    void setNormalized(double normalized) noexcept;
    double getPlain() const noexcept;
    void setPlain(double plain) noexcept;

    // The stored plain value, in single precision, through the formatter.
    ValueText getDisplay() const noexcept;
    const std::string& getName() const noexcept { return info->getName(); }
    const std::string& getLabel() const noexcept { return info->getLabel(); }
    ParameterProperties getProperties() const noexcept { return info->getProperties(); }

    bool isNormalizedMaster() const noexcept { return normalizedIsMaster; }
    ParamInfo* getInfo() const noexcept { return info.get(); }
    ValueFormatter* getFormatter() const noexcept { return formatter.get(); }
    ParamMapping* getMapping() const noexcept { return mapping.get(); }

private:
    friend std::unique_ptr<Parameter> makeParameter(ParamMapping*, ParamInfo*, ValueFormatter*,
                                                    double, bool);

    bool normalizedIsMaster = false;
    double normalized = 0.0;
    double plain = 0.0;
    CountedRef<ParamInfo> info;
    CountedRef<ValueFormatter> formatter;
    CountedRef<ParamMapping> mapping;
};

// Builds a parameter from its defaults, replacing each default for which an
// object is given (null keeps the default) and retaining what it installs;
// replaced defaults are released at once. value is the normalized value when
// valueIsNormalized, which also makes the normalized value the master,
// otherwise the plain one. Throws UException(kAllocationFailed).
std::unique_ptr<Parameter> makeParameter(ParamMapping* mapping, ParamInfo* info,
                                         ValueFormatter* formatter, double value,
                                         bool valueIsNormalized);
