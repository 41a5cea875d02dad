// The reference the tests compare tovera with: the built module driven
// directly through its entry and dispatcher (by the effect tests' small
// host), with none of tovera's code.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "tests/support/ModuleHost.h"

class DirectHost {
public:
    DirectHost(float sampleRate, int blockSize);
    ~DirectHost();

    DirectHost(const DirectHost&) = delete;
    DirectHost& operator=(const DirectHost&) = delete;

    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f);

    // As a host applying a parameter-list preset.
    void setNormalized(VstInt32 index, float value) {
        instance->setParameter(instance, index, value);
    }

    // The current program's plain values (cut-offs in Hz, filter order),
    // read from and written through its 16-byte program chunk.
    std::array<float, 3> values();
    void setValues(std::optional<float> left, std::optional<float> right,
                   std::optional<float> order);

    // Filters one or two channels in blocks of the block size, as
    // processReplacing (float) or processDoubleReplacing (double).
    template <typename Sample>
    std::vector<std::vector<Sample>> filter(const std::vector<std::vector<Sample>>& input);

private:
    ModuleHost moduleHost;
    AEffect* instance = nullptr;
    int framesPerBlock;
};
