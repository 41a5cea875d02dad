// EffectBase: the VST 2.x host-facing side that knows nothing of the filter:
// the host callback check, the pin-connection state, the vendor string and
// the process precisions.
#pragma once

#include "platform/vst2/AudioEffectX.h"

class EffectBase : public AudioEffectX {
public:
    static constexpr const char* kVendor = "Quenz digital signal processing";

    // Throws UException(kMissingCollaborator) for a missing host callback.
    EffectBase(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    ~EffectBase() override;

    // [any thread]
    bool setProcessPrecision(VstInt32 precision) override;
    bool getVendorString(char* text) override;

    // [host, suspended] From resume only: asks all four pins and records
    // whether both inputs and both outputs are connected.
    void checkConnections();

    // [host, suspended]
    bool isSingleInput() const noexcept { return singleInput; }
    bool isSingleOutput() const noexcept { return singleOutput; }

protected:
    bool singleInput;
    bool singleOutput;
};
