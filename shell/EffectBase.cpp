// EffectBase: program and parameter texts, parameter properties, program
// copies and the pin report of a resume.
#include "shell/EffectBase.h"

#include <cstring>

#include "base/UException.h"
#include "dsp/FloatEnvironment.h"
#include "params/Parameter.h"
#include "shell/HostText.h"

namespace {

// Bounds of the texts handed to the host, terminating zero included.
constexpr std::size_t kParamNameBound = 8;
constexpr std::size_t kParamLabelBound = 8;
constexpr std::size_t kParamDisplayBound = 32;
constexpr std::size_t kProgramNameBound = 24;
constexpr std::size_t kVendorBound = 64;

static_assert(sizeof(ParameterProperties) == sizeof(VstParameterProperties),
              "the parameter side's record is the host's record");

}  // namespace

EffectBase::EffectBase(audioMasterCallback master, VstInt32 programCount, VstInt32 paramCount)
    : AudioEffectX(master, programCount, paramCount),
      programs(),
      singleInput(false),
      singleOutput(false) {
    if (master == nullptr) {
        throw UException(UException::kMissingCollaborator);
    }
}

EffectBase::~EffectBase() { ProgramList().swap(programs); }

Program* EffectBase::currentProgram() const noexcept {
    if (curProgram < 0 || static_cast<std::size_t>(curProgram) >= programs.size()) {
        return nullptr;
    }
    return programs[static_cast<std::size_t>(curProgram)].get();
}

Parameter* EffectBase::currentParameter(VstInt32 index) const noexcept {
    Program* program = currentProgram();
    return program == nullptr ? nullptr : program->getParameter(index);
}

float EffectBase::getParameter(VstInt32 index) noexcept {
    const Parameter* parameter = currentParameter(index);
    if (parameter == nullptr) {
        return 0.0f;
    }
    const ScopedFloatEnvironment environment;
    return static_cast<float>(parameter->getNormalized());
}

void EffectBase::setProgramName(char* name) {
    if (Program* program = currentProgram()) {
        program->setName(name);  // out of memory keeps the old name
    }
}

void EffectBase::getProgramName(char* name) {
    if (const Program* program = currentProgram()) {
        copyHostText(name, program->getName().c_str(), kProgramNameBound);
    }
}

void EffectBase::getParameterLabel(VstInt32 index, char* label) {
    if (const Parameter* parameter = currentParameter(index)) {
        copyHostText(label, parameter->getLabel().c_str(), kParamLabelBound);
    }
}

void EffectBase::getParameterDisplay(VstInt32 index, char* text) {
    if (const Parameter* parameter = currentParameter(index)) {
        copyHostText(text, parameter->getDisplay().c_str(), kParamDisplayBound);
    }
}

void EffectBase::getParameterName(VstInt32 index, char* text) {
    if (const Parameter* parameter = currentParameter(index)) {
        copyHostText(text, parameter->getName().c_str(), kParamNameBound);
    }
}

bool EffectBase::getParameterProperties(VstInt32 index, VstParameterProperties* properties) {
    std::memset(properties, 0, sizeof *properties);
    const Parameter* parameter = currentParameter(index);
    if (parameter == nullptr) {
        return false;
    }
    const ParameterProperties record = parameter->getProperties();
    std::memcpy(properties, &record, sizeof record);
    return true;
}

bool EffectBase::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
    if (index < 0 || index >= numPrograms || static_cast<std::size_t>(index) >= programs.size()) {
        return false;
    }
    copyHostText(text, programs[static_cast<std::size_t>(index)]->getName().c_str(),
                 kProgramNameBound);
    return true;
}

bool EffectBase::setProcessPrecision(VstInt32 precision) {
    return precision == kVstProcessPrecision32 || precision == kVstProcessPrecision64;
}

bool EffectBase::getVendorString(char* text) {
    copyHostText(text, kVendor, kVendorBound);
    return true;
}

bool EffectBase::copyProgram(VstInt32 destination) {
    const Program* current = currentProgram();
    if (current == nullptr || destination < 0 || destination >= numPrograms ||
        destination == curProgram || static_cast<std::size_t>(destination) >= programs.size()) {
        return false;
    }
    const ScopedFloatEnvironment environment;
    return programs[static_cast<std::size_t>(destination)]->assignFrom(*current);
}

void EffectBase::checkConnections() {
    singleInput = true;
    singleOutput = true;
    const bool input0 = isInputConnected(0);
    const bool input1 = isInputConnected(1);
    if (input0 && input1) {
        singleInput = false;
    }
    const bool output0 = isOutputConnected(0);
    const bool output1 = isOutputConnected(1);
    if (output0 && output1) {
        singleOutput = false;
    }
}
