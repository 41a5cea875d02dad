// ParamInfo: texts stored without letting an allocation failure escape.
#include "params/ParamInfo.h"

#include "params/TextField.h"

ParamInfo::~ParamInfo() = default;

bool ParamInfo::setName(const char* text) noexcept { return assignText(name, text); }

bool ParamInfo::setLabel(const char* text) noexcept { return assignText(label, text); }
