// EffectBase: the host callback check, the vendor string, the precisions and
// the pin report of a resume.
#include "shell/EffectBase.h"

#include "base/UException.h"
#include "shell/HostText.h"

namespace {

constexpr std::size_t kVendorBound = 64;  // terminating zero included

}  // namespace

// A null master is rejected in the body, after AudioEffectX has already been constructed with it.
// The throw then unwinds that base, while ~EffectBase does not run.
EffectBase::EffectBase(audioMasterCallback master, VstInt32 programCount, VstInt32 paramCount)
    : AudioEffectX(master, programCount, paramCount), singleInput(false), singleOutput(false) {
    if (master == nullptr) {
        throw UException(UException::kMissingCollaborator);
    }
}

EffectBase::~EffectBase() = default;

bool EffectBase::setProcessPrecision(VstInt32 precision) {
    return precision == kVstProcessPrecision32 || precision == kVstProcessPrecision64;
}

bool EffectBase::getVendorString(char* text) {
    copyHostText(text, kVendor, kVendorBound);
    return true;
}

void EffectBase::checkConnections() {
    // Both flags start as single and are cleared only when both pins of a side are connected, so
    // one connected pin and no connected pin are both recorded as single.
    singleInput = true;
    singleOutput = true;
    // Each answer is stored before the test, so the && below cannot skip the question about the
    // second pin.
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
