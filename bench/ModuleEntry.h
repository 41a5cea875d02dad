// The built module loaded as a host loads it (dlopen, VSTPluginMain), for the
// benchmarks that go through the exported entry.
#pragma once

#include "bench/EngineBlock.h"
#include "platform/vst2/AEffect.h"

// A new instance of the module (TOVERA_MODULE in the environment, or the
// module of this build), at 48 kHz, blockFrames a block, resumed, with every
// pin connected and the slope set to order (an order of the slope's steps).
AEffect* openEffect(int order, int blockFrames);
// The same, of the module at path.
AEffect* openEffectOf(const char* path, int order, int blockFrames);
// Suspends and closes it.
void closeEffect(AEffect* effect);

// One block through the entry's replacing call for its sample type.
inline void process(AEffect* effect, StereoBlock<float>& block, int frames) {
    effect->processReplacing(effect, block.ins, block.outs, frames);
}

inline void process(AEffect* effect, StereoBlock<double>& block, int frames) {
    effect->processDoubleReplacing(effect, block.ins, block.outs, frames);
}
