// Lv2Plugin: the LV2 adapter over FilterCore. The host's control ports are
// plain values (hertz, dB/Oct) taken before each run; the output peak goes to
// a control output for the UI's clip light.
//
// Thread tags as in core/FilterCore.h; LV2's classes map onto them:
// instantiation [host, suspended], audio [audio].
#pragma once

#include <cstdint>
#include <limits>

#include "formats/lv2/Lv2Ports.h"

class FilterCore;

class Lv2Plugin {
public:
    // [host, suspended] A plug-in at rate, or null: a rate the filter does
    // not support (not finite, below 1002 Hz, above 10 MHz), or no memory.
    static Lv2Plugin* create(double rate) noexcept;
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    // [audio] The host's buffer for port (null disconnects; other ports are
    // ignored).
    void connectPort(std::uint32_t port, void* data) noexcept;
    // [host, suspended] Cleared filter state, as after a new start.
    void activate() noexcept;
    // [audio] Takes the changed control values, filters frames, writes the
    // peak. Unconnected audio ports leave the outputs untouched.
    void run(std::uint32_t frames) noexcept;

private:
    explicit Lv2Plugin(FilterCore* filterCore) noexcept : core(filterCore) {}
    void takeControls() noexcept;

    FilterCore* core;
    float* audio[4] = {nullptr, nullptr, nullptr, nullptr};
    const float* controls[3] = {nullptr, nullptr, nullptr};
    float* peak = nullptr;
    // The control values last taken; NaN until the first run takes them.
    static constexpr float kUnseen = std::numeric_limits<float>::quiet_NaN();
    float seen[3] = {kUnseen, kUnseen, kUnseen};
};
