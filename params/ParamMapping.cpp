// ParamMapping: the default, rate-independent behaviour.
#include "params/ParamMapping.h"

ParamMapping::~ParamMapping() = default;

void ParamMapping::setSampleRate(float) noexcept {}
