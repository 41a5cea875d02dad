// libFuzzer target: the program and bank chunk readers. The first byte picks
// the kind, the rest is the chunk, handed over in a guarded buffer of exactly
// its size. Whatever is taken, the parameters stay within [0, 1], the
// effect's own chunks are taken back, and audio stays finite.
#include <cmath>
#include <vector>

#include "shell/PluginEntry.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GuardedBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const VstInt32 kind = (data[0] & 1) != 0 ? 1 : 0;  // 1: program, 0: bank
    GuardedBuffer chunk(size - 1);
    for (std::size_t i = 1; i < size; ++i) chunk.data()[i - 1] = data[i];

    AEffect* effect = createEffectInstance(fuzzHostCallback);
    require(effect != nullptr, "an instance");
    dispatch(effect, effSetSampleRate, 0, 0, nullptr);
    dispatch(effect, effMainsChanged, 0, 1, nullptr);
    const VstIntPtr taken =
        dispatch(effect, effSetChunk, kind, static_cast<VstIntPtr>(chunk.size()), chunk.data());
    require(taken == 0 || taken == 1, "setChunk answers 0 or 1");
    require(chunk.guardsIntact(), "guard zones around the chunk");

    for (VstInt32 i = 0; i < 3; ++i) {
        const float value = effect->getParameter(effect, i);
        require(value >= 0.0f && value <= 1.0f, "getParameter of 0..2 within [0, 1]");
    }
    for (VstInt32 own = 0; own < 2; ++own) {
        void* ownData = nullptr;
        const VstIntPtr ownSize = dispatch(effect, effGetChunk, own, 0, &ownData);
        require(ownSize > 0 && ownData != nullptr, "getChunk answers a chunk");
        std::vector<unsigned char> copy(static_cast<unsigned char*>(ownData),
                                        static_cast<unsigned char*>(ownData) + ownSize);
        require(dispatch(effect, effSetChunk, own, ownSize, copy.data()) == 1,
                "the effect's own chunk is taken back");
    }

    std::vector<float> in(256, 0.25f), outL(256), outR(256);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    effect->processReplacing(effect, inputs, outputs, 256);
    for (std::size_t i = 0; i < in.size(); ++i) {
        require(std::isfinite(outL[i]) && std::isfinite(outR[i]), "finite output");
    }
    dispatch(effect, effClose, 0, 0, nullptr);
    return 0;
}
