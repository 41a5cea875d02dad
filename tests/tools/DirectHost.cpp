// dlopen, the entry, and the few opcodes a host needs to run audio.
#include "tests/tools/DirectHost.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

#include "tests/tools/ToolRunner.h"

DirectHost::DirectHost(float sampleRate, int blockSize) : blockSize_(blockSize) {
    library_ = dlopen(ToolRunner::modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        throw std::runtime_error(dlerror());
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(library_, "VSTPluginMain"));
    effect_ = entry != nullptr ? entry(&DirectHost::callback) : nullptr;
    if (effect_ == nullptr) {
        dlclose(library_);
        throw std::runtime_error("the module made no effect");
    }
    effect_->user = this;
    call(effOpen);
    call(effSetSampleRate, 0, 0, nullptr, sampleRate);
    call(effSetBlockSize, 0, blockSize);
}

DirectHost::~DirectHost() {
    call(effMainsChanged, 0, 0);
    call(effClose);
    dlclose(library_);
}

VstIntPtr DirectHost::call(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::array<float, 3> DirectHost::values() {
    void* data = nullptr;
    if (call(effGetChunk, 1, 0, &data) != 16) {
        throw std::runtime_error("no 16-byte program chunk");
    }
    // Little-endian floats, as this machine stores them.
    std::array<float, 3> values{};
    std::memcpy(values.data(), static_cast<const char*>(data) + 4, sizeof values);
    return values;
}

void DirectHost::setValues(std::optional<float> left, std::optional<float> right,
                           std::optional<float> order) {
    std::array<float, 3> v = values();
    v[0] = left.value_or(v[0]);
    v[1] = right.value_or(v[1]);
    v[2] = order.value_or(v[2]);
    unsigned char chunk[16] = {1, 0, 0, 0};
    std::memcpy(chunk + 4, v.data(), sizeof v);
    if (call(effSetChunk, 1, sizeof chunk, chunk) != 1) {
        throw std::runtime_error("program chunk refused");
    }
}

template <typename Sample>
std::vector<std::vector<Sample>> DirectHost::filter(const std::vector<std::vector<Sample>>& input) {
    connected_ = static_cast<int>(input.size());
    call(effMainsChanged, 0, 1);
    const std::size_t frames = input[0].size();
    std::vector<std::vector<Sample>> in = input;
    in.resize(2, std::vector<Sample>(frames));
    std::vector<std::vector<Sample>> out(2, std::vector<Sample>(frames));
    for (std::size_t at = 0; at < frames; at += static_cast<std::size_t>(blockSize_)) {
        const int n = static_cast<int>(std::min(frames - at, static_cast<std::size_t>(blockSize_)));
        Sample* inputs[2] = {in[0].data() + at, in[1].data() + at};
        Sample* outputs[2] = {out[0].data() + at, out[1].data() + at};
        if constexpr (std::is_same_v<Sample, float>) {
            effect_->processReplacing(effect_, inputs, outputs, n);
        } else {
            effect_->processDoubleReplacing(effect_, inputs, outputs, n);
        }
    }
    call(effMainsChanged, 0, 0);
    out.resize(input.size());
    return out;
}

template std::vector<std::vector<float>> DirectHost::filter(const std::vector<std::vector<float>>&);
template std::vector<std::vector<double>> DirectHost::filter(
    const std::vector<std::vector<double>>&);

VstIntPtr VST_CALL DirectHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void*, float) {
    if (opcode == audioMasterVersion) {
        return 2400;
    }
    if (opcode == audioMasterPinConnected && effect != nullptr && effect->user != nullptr) {
        (void)value;
        const int connected = static_cast<DirectHost*>(effect->user)->connected_;
        return index < connected ? 0 : 1;  // 0 means connected
    }
    return 0;
}
