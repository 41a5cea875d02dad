// Instrumented shared objects for the tests: each counts its own deletion.
#pragma once

#include "params/LogFrequencyMapping.h"
#include "params/RefCounted.h"
#include "params/StepMapping.h"

// A bare shared object.
class DeletionProbe : public RefCounted {
public:
    explicit DeletionProbe(int& deletionCount) : deletions(deletionCount) {}

protected:
    ~DeletionProbe() override { ++deletions; }

private:
    int& deletions;
};

// The real mappings, counting their deletion.
template <class Mapping>
class ProbedMapping : public Mapping {
public:
    explicit ProbedMapping(int& deletionCount) : deletions(deletionCount) {}

protected:
    ~ProbedMapping() override { ++deletions; }

private:
    int& deletions;
};

using ProbedLogMapping = ProbedMapping<LogFrequencyMapping>;
using ProbedStepMapping = ProbedMapping<StepMapping>;
