// Lv2Plugin: the core made at the host's rate, the ports connected, the
// control values handed to the core as plain values, and the audio run.
#include "formats/lv2/Lv2Plugin.h"

#include <algorithm>
#include <climits>
#include <new>

#include "base/UException.h"
#include "core/FilterCore.h"
#include "params/CutoffLimits.h"
#include "params/ParamIndex.h"

namespace {

// Blocks longer than an int are run in parts (a host never sends one).
constexpr std::uint32_t kLongestCall = 1u << 30;

}  // namespace

Lv2Plugin* Lv2Plugin::create(double rate) noexcept {
    // Checked in double first: a rate beyond float's range must not be
    // narrowed.
    if (!(rate >= kMinSampleRate && rate <= kMaxSampleRate)) {
        return nullptr;
    }
    FilterCore* core = new (std::nothrow) FilterCore();
    if (core == nullptr) {
        return nullptr;
    }
    try {
        core->init();
        core->setSampleRate(static_cast<float>(rate));  // false when it is the core's already
        core->resume(2, 2);
    } catch (...) {
        delete core;
        return nullptr;
    }
    Lv2Plugin* plugin = new (std::nothrow) Lv2Plugin(core);
    if (plugin == nullptr) {
        delete core;
        return nullptr;
    }
    return plugin;
}

Lv2Plugin::~Lv2Plugin() { delete core; }

void Lv2Plugin::connectPort(std::uint32_t port, void* data) noexcept {
    using namespace lv2_form;
    if (port <= kOutputRight) {
        audio[port] = static_cast<float*>(data);
    } else if (port <= kSlopePort) {
        controls[port - kLeftCutoffPort] = static_cast<const float*>(data);
    } else if (port == kPeakPort) {
        peak = static_cast<float*>(data);
    }
}

void Lv2Plugin::activate() noexcept {
    try {
        core->resume(2, 2);  // the same counts as before: nothing to allocate
    } catch (...) {
        // Counts of 2 are always accepted; the state stays as it was.
    }
}

void Lv2Plugin::takeControls() noexcept {
    for (int index = 0; index < kNumParams; ++index) {
        const float* port = controls[index];
        if (port == nullptr) continue;
        const float value = *port;
        // A NaN never equals what was seen: it is offered each time, and the
        // core ignores it each time.
        if (value == seen[index]) continue;
        seen[index] = value;
        const double plain = index == kSlope
                                 ? static_cast<double>(value) / lv2_form::kDecibelsPerOrder
                                 : static_cast<double>(value);
        core->setParameterPlain(index, plain);
    }
}

void Lv2Plugin::run(std::uint32_t frames) noexcept {
    takeControls();
    float* inputs[2] = {audio[lv2_form::kInputLeft], audio[lv2_form::kInputRight]};
    float* outputs[2] = {audio[lv2_form::kOutputLeft], audio[lv2_form::kOutputRight]};
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t part = std::min(frames - done, kLongestCall);
        float* in[2] = {inputs[0] != nullptr ? inputs[0] + done : nullptr,
                        inputs[1] != nullptr ? inputs[1] + done : nullptr};
        float* out[2] = {outputs[0] != nullptr ? outputs[0] + done : nullptr,
                         outputs[1] != nullptr ? outputs[1] + done : nullptr};
        core->processReplacing(in, out, static_cast<int>(part));
        done += part;
    }
    const float largest = core->getParameter(kPeakReadout);
    if (peak != nullptr) *peak = largest;
}
