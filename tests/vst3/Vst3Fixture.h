// The test host's fixture: the bundle's module through its factory, one
// instance as component, processor, controller and unit info, initialized;
// stereo blocks of noise, and the VST 2.x module as the reference.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/ModuleHost.h"
#include "tests/vst3/Vst3HostObjects.h"

namespace testing_vst3 {

// Gives the VST 3 tests repeatable input, a running instance and a second implementation to
// compare with. A StereoBlock built twice with the same length holds the same noise, so one can go
// through Vst3Fixture::process and the other through Vst2Reference::process, and their outputs can
// be compared sample by sample. SetUp creates and initializes the instance, a test calls start
// before it processes, and TearDown undoes both. The four interface pointers are separate
// references to one object, and each is released once.
inline std::vector<double> noise(std::size_t frames, std::uint32_t seed) {
    std::vector<double> samples(frames);
    for (double& s : samples) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits become a value from -0.5 up to but not including 0.5. Seed 11 first
        // steps to 1032213998, whose shifted value 4032085 gives about -0.2597. Every result is a
        // multiple of 2^-24 that a float holds exactly, so 32-bit and 64-bit blocks carry equal
        // input.
        s = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    }
    return samples;
}

// Two channels in, two out, of noise in and a marker value out.
template <class Sample>
struct StereoBlock {
    // The outputs start at 9, far outside the noise range, so samples left unwritten stand out.
    // Different seeds per channel make swapped channels show as well.
    explicit StereoBlock(std::size_t frames)
        : inL(frames), inR(frames), outL(frames, Sample(9)), outR(frames, Sample(9)) {
        const auto left = noise(frames, 11), right = noise(frames, 29);
        for (std::size_t i = 0; i < frames; ++i) {
            inL[i] = static_cast<Sample>(left[i]);
            inR[i] = static_cast<Sample>(right[i]);
        }
    }
    int frames() const { return static_cast<int>(inL.size()); }

    std::vector<Sample> inL, inR, outL, outR;
    // These point into the vectors above, which must be declared first so that they already have
    // their storage. Resizing a vector would leave them dangling, and a copied block would still
    // point into the original, so pass blocks by reference.
    Sample* in[2] = {inL.data(), inR.data()};
    Sample* out[2] = {outL.data(), outR.data()};
};

class Vst3Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        component = module.create<vst3::IComponent>();
        ASSERT_NE(component, nullptr);
        processor = query<vst3::IAudioProcessor>(component);
        controller = query<vst3::IEditController>(component);
        units = query<vst3::IUnitInfo>(component);
        ASSERT_NE(processor, nullptr);
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(component->initialize(nullptr), vst3::kResultOk);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so there may be no
        // instance to release.
        if (component == nullptr) return;
        if (started) {
            processor->setProcessing(0);
            component->setActive(0);
        }
        // terminate comes while all references are still held. The module member outlives this
        // method, so the library is still loaded during the releases.
        component->terminate();
        units->release();
        controller->release();
        processor->release();
        component->release();
    }

    // setupProcessing, setActive and setProcessing, as hosts start.
    void start(vst3::int32 sampleSize, double rate = 44100.0) {
        vst3::ProcessSetup setup{0, sampleSize, 8192, rate};
        // A failed ASSERT returns from start only, not from the calling test, and leaves started
        // false, so TearDown skips the stop calls.
        ASSERT_EQ(processor->setupProcessing(setup), vst3::kResultOk);
        ASSERT_EQ(component->setActive(1), vst3::kResultOk);
        ASSERT_EQ(processor->setProcessing(1), vst3::kResultOk);
        started = true;
    }

    // One process call over frames of block from start, with changes.
    template <class Sample>
    vst3::tresult process(StereoBlock<Sample>& block, int start, int frames,
                          ParameterChanges* changes = nullptr) {
        // Shifts the channel pointers to the slice; start + frames must stay within the block.
        Sample* in[2] = {block.in[0] + start, block.in[1] + start};
        Sample* out[2] = {block.out[0] + start, block.out[1] + start};
        vst3::AudioBusBuffers inputs{}, outputs{};
        inputs.numChannels = outputs.numChannels = 2;
        setBuffers(inputs, in);
        setBuffers(outputs, out);
        // Value initialization leaves every field not set below at zero or null, so the processor
        // gets no optional data beyond the changes.
        vst3::ProcessData data{};
        data.symbolicSampleSize = sizeof(Sample) == 8 ? vst3::kSample64 : vst3::kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.inputParameterChanges = changes;
        return processor->process(data);
    }

    // The overloads pick the buffer field by sample type, which lets process stay a single
    // template.
    static void setBuffers(vst3::AudioBusBuffers& bus, float** channels) {
        bus.channelBuffers32 = channels;
    }
    static void setBuffers(vst3::AudioBusBuffers& bus, double** channels) {
        bus.channelBuffers64 = channels;
    }

    std::vector<unsigned char> state() {
        MemoryStream stream;
        EXPECT_EQ(component->getState(&stream), vst3::kResultOk);
        return stream.bytes;
    }

    Vst3Module module{TOVERA_VST3_MODULE_PATH};
    vst3::IComponent* component = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* controller = nullptr;
    vst3::IUnitInfo* units = nullptr;
    bool started = false;
};

// The VST 2.x module of the same build, opened and resumed at a rate.
struct Vst2Reference {
    // An ASSERT cannot be used in a constructor, so a failed open throws; the destructor then does
    // not run and close is never called on null.
    explicit Vst2Reference(float rate = 44100.0f) : effect(host.open()) {
        if (effect == nullptr) throw std::runtime_error("the VST 2.x module did not open");
        host.dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
        host.resume(effect);
    }
    ~Vst2Reference() { host.close(effect); }
    // A copy would close the same effect a second time.
    Vst2Reference(const Vst2Reference&) = delete;
    Vst2Reference& operator=(const Vst2Reference&) = delete;

    void setParameter(int index, float value) { effect->setParameter(effect, index, value); }
    void setProgram(int program) { host.dispatch(effect, effSetProgram, 0, program, nullptr); }
    void process(float** in, float** out, int frames) {
        effect->processReplacing(effect, in, out, frames);
    }
    void process(double** in, double** out, int frames) {
        effect->processDoubleReplacing(effect, in, out, frames);
    }
    std::string display(int index) {
        char text[64] = {};
        host.dispatch(effect, effGetParamDisplay, index, 0, text);
        return text;
    }
    std::vector<unsigned char> bankChunk() {
        void* data = nullptr;
        // Index 0 asks for the whole bank, where 1 would mean the current program. The effect owns
        // the returned memory, so the bytes are copied out before it can change them.
        const VstIntPtr size = host.dispatch(effect, effGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const unsigned char*>(data);
        return std::vector<unsigned char>(bytes, bytes + size);
    }

    // Must stay declared before effect, whose initializer calls host.open().
    ModuleHost host;
    AEffect* effect;
};

}  // namespace testing_vst3
