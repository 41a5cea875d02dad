// The few opcodes a host needs to run audio, on top of the test host.
#include "tests/tools/DirectHost.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

// Drives one effect through raw opcodes: the constructor opens it and sets rate and block size,
// filter resumes it, runs the blocks and suspends it again, and the destructor suspends and closes
// it. The plain values travel separately, as a program chunk that values reads and setValues
// rewrites.
DirectHost::DirectHost(float sampleRate, int blockSize) : framesPerBlock(blockSize) {
    instance = moduleHost.open();
    if (instance == nullptr) {
        throw std::runtime_error("the module made no effect");
    }
    call(effOpen);
    call(effSetSampleRate, 0, 0, nullptr, sampleRate);
    call(effSetBlockSize, 0, blockSize);
}

DirectHost::~DirectHost() {
    call(effMainsChanged, 0, 0);
    moduleHost.close(instance);
}

VstIntPtr DirectHost::call(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return moduleHost.dispatch(instance, opcode, index, value, ptr, opt);
}

std::array<float, 3> DirectHost::values() {
    void* data = nullptr;
    // Index 1 asks for the current program, not the whole bank. The result is the chunk's size in
    // bytes, and data is set to memory the effect provides, so the floats are copied out at once.
    if (call(effGetChunk, 1, 0, &data) != 16) {
        throw std::runtime_error("no 16-byte program chunk");
    }
    // Little-endian floats, as this machine stores them.
    std::array<float, 3> values{};
    // Skips the 4 leading bytes; the three floats fill the other 12 of the 16.
    std::memcpy(values.data(), static_cast<const char*>(data) + 4, sizeof values);
    return values;
}

void DirectHost::setValues(std::optional<float> left, std::optional<float> right,
                           std::optional<float> order) {
    // Starts from the current values, so an absent argument keeps its value: setValues(100,
    // nullopt, nullopt) changes only v[0].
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
    // A mono file runs on one connected input and one connected output.
    const bool mono = input.size() == 1;
    // Set before resume, so an effect that asks about its pins while resuming already sees this
    // layout.
    moduleHost.inputConnected = {true, !mono};
    moduleHost.outputConnected = {true, !mono};
    moduleHost.resume(instance);
    // Needs at least one channel; the first one's length is used for all buffers.
    const std::size_t frames = input[0].size();
    std::vector<std::vector<Sample>> in = input;
    // The effect is handed two channels even for mono, so a missing second one is filled with
    // silence.
    in.resize(2, std::vector<Sample>(frames));
    std::vector<std::vector<Sample>> out(2, std::vector<Sample>(frames));
    for (std::size_t at = 0; at < frames; at += static_cast<std::size_t>(framesPerBlock)) {
        // The last block may be short: 1000 frames in blocks of 512 run as 512 and 488. The block
        // size must be above 0, or the loop would not advance.
        const int n =
            static_cast<int>(std::min(frames - at, static_cast<std::size_t>(framesPerBlock)));
        Sample* inputs[2] = {in[0].data() + at, in[1].data() + at};
        Sample* outputs[2] = {out[0].data() + at, out[1].data() + at};
        if constexpr (std::is_same_v<Sample, float>) {
            instance->processReplacing(instance, inputs, outputs, n);
        } else {
            instance->processDoubleReplacing(instance, inputs, outputs, n);
        }
    }
    call(effMainsChanged, 0, 0);
    // Drops the second output of a mono run, so the result has as many channels as the input.
    out.resize(input.size());
    return out;
}

// The template's body is in this source file, so other files can link only to the instantiations
// named here.
template std::vector<std::vector<float>> DirectHost::filter(const std::vector<std::vector<float>>&);
template std::vector<std::vector<double>> DirectHost::filter(
    const std::vector<std::vector<double>>&);
