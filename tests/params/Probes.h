// Instrumented shared objects for the tests: each counts its own deletion.
#pragma once

#include "params/LogFrequencyMapping.h"
#include "params/RefCounted.h"
#include "params/StepMapping.h"

template <class Shared>
class Probed : public Shared {
public:
    explicit Probed(int& deletionCount) : deletions(deletionCount) {}

protected:
    ~Probed() override { ++deletions; }

private:
    int& deletions;
};

using DeletionProbe = Probed<RefCounted>;  // a bare shared object
using ProbedLogMapping = Probed<LogFrequencyMapping>;
using ProbedStepMapping = Probed<StepMapping>;
