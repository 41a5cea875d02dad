// Benchmark helpers: stereo host buffers of reproducible noise in -0.5..0.5,
// and one block of them through the engine's replacing entry for their sample type.
#pragma once

#include <vector>

#include "dsp/CutFilterEngine.h"

template <typename Sample>
struct StereoBlock {
    explicit StereoBlock(int frames) : in0(frames), in1(frames), out0(frames), out1(frames) {
        unsigned seed = 12345;
        for (int i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            in0[i] = static_cast<Sample>(static_cast<double>(seed >> 8) / (1u << 24) - 0.5);
            in1[i] = -in0[i];
        }
    }
    std::vector<Sample> in0, in1, out0, out1;
    Sample* ins[2] = {in0.data(), in1.data()};
    Sample* outs[2] = {out0.data(), out1.data()};
};

inline void replace(CutFilterEngine& engine, StereoBlock<float>& block, int frames) {
    engine.processReplace(block.ins, block.outs, frames);
}

inline void replace(CutFilterEngine& engine, StereoBlock<double>& block, int frames) {
    engine.processReplaceDouble(block.ins, block.outs, frames);
}
