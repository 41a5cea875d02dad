// The VST 2.x module as the reference of the CLAP plug-in: the same plain
// values set the way the command-line host sets them (a program chunk), the
// same buffers processed in the same slices.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ModuleHost.h"

namespace testing_clap {

// The slope's orders by step, as the plug-in's enumeration counts them.
constexpr int kOrders[10] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};

struct PlainValues {
    double left = 4000.0;
    double right = 4000.0;
    int step = 3;  // program 0: order 4
};

class Vst2Reference {
public:
    explicit Vst2Reference(float rate) : effect(module.open()) {
        module.dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
        module.resume(effect);
    }
    ~Vst2Reference() { module.close(effect); }
    Vst2Reference(const Vst2Reference&) = delete;
    Vst2Reference& operator=(const Vst2Reference&) = delete;

    // A program chunk: version 1, then left Hz, right Hz, order as float32.
    bool set(const PlainValues& values) {
        std::uint8_t chunk[16];
        const std::int32_t version = 1;
        const float floats[3] = {static_cast<float>(values.left), static_cast<float>(values.right),
                                 static_cast<float>(kOrders[values.step])};
        std::memcpy(chunk, &version, 4);
        std::memcpy(chunk + 4, floats, 12);
        return module.dispatch(effect, effSetChunk, 1, sizeof chunk, chunk) == 1;
    }
    void process(float** in, float** out, int frames) {
        effect->processReplacing(effect, in, out, frames);
    }
    void process(double** in, double** out, int frames) {
        effect->processDoubleReplacing(effect, in, out, frames);
    }
    // The host's text of parameter index: display, a space, the label.
    std::string text(int index) {
        char display[64] = {}, label[64] = {};
        module.dispatch(effect, effGetParamDisplay, index, 0, display);
        module.dispatch(effect, effGetParamLabel, index, 0, label);
        return std::string(display) + " " + label;
    }
    float normalized(int index) { return effect->getParameter(effect, index); }
    // The editor as it would open now, drawn headless through the module's
    // private call: 316 x 146 pixels of 0x00RRGGBB, top row first.
    std::vector<std::uint32_t> editorPicture() {
        std::vector<std::uint32_t> pixels(316 * 146);
        const VstInt32 pictureIndex = 0x54764570;  // 'TvEp'
        const VstIntPtr pictureBytes = 316 * 146 * 4;
        if (module.dispatch(effect, effVendorSpecific, pictureIndex, pictureBytes, pixels.data()) !=
            1) {
            pixels.clear();
        }
        return pixels;
    }
    std::vector<std::uint8_t> bank() {
        void* data = nullptr;
        const auto size = module.dispatch(effect, effGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }

private:
    ModuleHost module;
    AEffect* effect;
};

}  // namespace testing_clap
