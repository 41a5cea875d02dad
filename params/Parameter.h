// Parameter: one value of one program, kept as its master value (normalized
// or plain), with its shared mapping, formatter and info.
#pragma once

#include <atomic>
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

    // [any thread] The master value is answered as stored; the other one is
    // derived through the mapping at each read, so a range that moved is
    // followed. The master value is one atomic: a reader gets one writer's
    // value whole, and the last store wins. It is stored with release order
    // and read with acquire order, as the core's hand-over needs. (The mapping
    // itself changes only with the sample rate: [host, suspended].)
    double getNormalized() const noexcept;
    void setNormalized(double normalized) noexcept;
    double getPlain() const noexcept;
    void setPlain(double plain) noexcept;
    // [any thread] The plain value becomes limit(plain) in one atomic step: a
    // value another thread stores meanwhile is limited in turn, never lost.
    template <typename Limit>
    void updatePlain(Limit limit) noexcept {
        double seen = master.load();
        for (;;) {
            const double plainNow = normalizedIsMaster ? mapping->toPlain(seen) : seen;
            const double wanted = masterFrom(limit(plainNow), false);
            if (wanted == seen || master.compare_exchange_weak(seen, wanted)) return;
        }
    }

    // [any thread] The plain value, in single precision, through the formatter.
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

    // The value a setter converts to the master: the plain value (as given)
    // or, for a normalized master, the normalized value.
    double masterFrom(double value, bool valueIsNormalized) const noexcept;

    bool normalizedIsMaster = false;
    std::atomic<double> master{0.0};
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
