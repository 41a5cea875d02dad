// One process call of fuzz_vst3_host_sequence decoded from the input: buses
// of any count and channel count in guarded buffers, sometimes without the
// bus array, the channel array or a channel, in place or apart; ordinary and
// extreme samples; parameter queues with any ids, points out of order or
// beyond the block and any values; event lists. Host objects are counted.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/Vst3FuzzHost.h"
#include "tests/fuzz/Vst3FuzzInput.h"

namespace fuzz_vst3 {

constexpr int kMaxFrames = 8192;
// Input up to this size leaves the filter headroom before float overflow.
constexpr double kSaneLevel = 1e30;

template <typename Sample>
class FuzzBlock {
public:
    // frames: the buffers' length; numSamples may still be negative.
    FuzzBlock(FuzzedDataProvider& in, vst3::int32 sampleSize, int length)
        : frames(length), bytes(static_cast<std::size_t>(length) * sizeof(Sample)) {
        data.symbolicSampleSize = sampleSize;
        data.processMode = pick(in, kModes);
        const bool negative = in.ConsumeIntegralInRange<int>(0, 15) == 15;
        data.numSamples = negative ? -1 - frames : frames;
        decodeBuses(in, inputs, data.numInputs);
        decodeBuses(in, outputs, data.numOutputs);
        for (GuardedBuffer& channel : inputs.channels) {
            if (frames > 0) sane = fill(in, channel) && sane;
            inputCopy.emplace_back(channel.data(), channel.data() + channel.size());
        }
        inPlace = in.ConsumeBool();
        if (inPlace) placeOutputsOnInputs();
        data.inputs = inputs.array();
        data.outputs = outputs.array();
        if (in.ConsumeBool()) {
            decodeChanges(in);
            data.inputParameterChanges = &changes;
        }
        if (in.ConsumeBool()) data.outputParameterChanges = &outputChanges;
        if (in.ConsumeBool()) {
            decodeEvents(in);
            data.inputEvents = static_cast<vst3::IEventList*>(&inputEvents);
        }
        if (in.ConsumeBool()) data.outputEvents = static_cast<vst3::IEventList*>(&outputEvents);
        trace("process %d of %d frames, size %d, %d in %d out, %s, %s, %d queues\n",
              data.numSamples, frames, sampleSize, data.numInputs, data.numOutputs,
              sane ? "sane" : "extreme", inPlace ? "in place" : "apart",
              changes.getParameterCount());
    }
    FuzzBlock(const FuzzBlock&) = delete;
    FuzzBlock& operator=(const FuzzBlock&) = delete;

    bool guardsIntact() const { return inputs.guardsIntact() && outputs.guardsIntact(); }

    bool inputsUnchanged() {
        if (inPlace) return true;
        for (std::size_t c = 0; c < inputCopy.size(); ++c) {
            const std::vector<unsigned char>& copy = inputCopy[c];
            if (!copy.empty() && std::memcmp(inputs.channels[c].data(), copy.data(), copy.size()))
                return false;
        }
        return true;
    }

    // Every buffer the host handed over, outputs and (in place) inputs.
    bool allFinite() { return finite(inputs.channels) && finite(outputs.channels); }

    // The host objects hold their own reference only, once the call is over.
    bool referencesGivenBack() const {
        for (const auto& queue : changes.queues) {
            if (queue.references != 1) return false;
        }
        return changes.references == 1 && outputChanges.references == 1 &&
               inputEvents.references == 1 && outputEvents.references == 1;
    }

    // Whether the block could have reached the filter: stereo main buses
    // with all four channels, of a sample size there is.
    bool reachesFilter() {
        return data.numSamples > 0 && isStereo(inputs, data.numInputs) &&
               isStereo(outputs, data.numOutputs) &&
               (data.symbolicSampleSize == vst3::kSample32 ||
                data.symbolicSampleSize == vst3::kSample64);
    }

    vst3::ProcessData data{};
    bool sane = true;  // no input beyond kSaneLevel

private:
    struct BusSet {
        int count = 0;
        bool nullArray = false;
        GuardedBuffer records{0};
        std::vector<GuardedBuffer> pointerArrays;  // Sample*[numChannels] per bus
        std::vector<GuardedBuffer> channels;

        vst3::AudioBusBuffers* array() {
            return nullArray ? nullptr : reinterpret_cast<vst3::AudioBusBuffers*>(records.data());
        }
        const vst3::AudioBusBuffers* bus(int index) {
            return reinterpret_cast<const vst3::AudioBusBuffers*>(records.data()) + index;
        }
        bool guardsIntact() const {
            bool intact = records.guardsIntact();
            for (const auto& buffer : pointerArrays) intact = intact && buffer.guardsIntact();
            for (const auto& buffer : channels) intact = intact && buffer.guardsIntact();
            return intact;
        }
    };

    static bool isStereo(BusSet& set, vst3::int32 count) {
        if (count < 1 || set.nullArray || set.count < 1) return false;
        const vst3::AudioBusBuffers* bus = set.bus(0);
        if (bus->numChannels < 2 || bus->channelBuffers32 == nullptr) return false;
        return bus->channelBuffers32[0] != nullptr && bus->channelBuffers32[1] != nullptr;
    }

    // Zero, one or two buses (or one without the array); each stereo, mono,
    // empty, of three channels, without its channel array or with a
    // missing channel.
    void decodeBuses(FuzzedDataProvider& in, BusSet& set, vst3::int32& count) {
        const int plan = in.ConsumeIntegralInRange<int>(0, 3);
        set.count = plan == 1 ? 0 : plan == 2 ? 2 : 1;
        set.nullArray = plan == 1 || plan == 3;
        count = set.count;
        set.records =
            GuardedBuffer(static_cast<std::size_t>(set.count) * sizeof(vst3::AudioBusBuffers));
        set.pointerArrays.reserve(static_cast<std::size_t>(set.count));
        set.channels.reserve(static_cast<std::size_t>(set.count) * 3);
        for (int b = 0; b < set.count; ++b) {
            static const int kChannels[] = {2, 1, 0, 3, 2, 2};
            const int shape = in.ConsumeIntegralInRange<int>(0, 5);
            vst3::AudioBusBuffers bus{};
            bus.numChannels = kChannels[shape];
            bus.silenceFlags = in.ConsumeBool() ? in.ConsumeIntegral<std::uint64_t>() : 0;
            set.pointerArrays.emplace_back(static_cast<std::size_t>(bus.numChannels) *
                                           sizeof(Sample*));
            auto** pointers = reinterpret_cast<Sample**>(set.pointerArrays.back().data());
            for (int c = 0; c < bus.numChannels; ++c) {
                set.channels.emplace_back(bytes);
                pointers[c] = shape == 5 && c == 1
                                  ? nullptr
                                  : reinterpret_cast<Sample*>(set.channels.back().data());
            }
            setChannels(bus, shape == 4 ? nullptr : pointers);
            std::memcpy(set.records.data() + b * sizeof bus, &bus, sizeof bus);
        }
    }

    static void setChannels(vst3::AudioBusBuffers& bus, float** channels) {
        bus.channelBuffers32 = channels;
    }
    static void setChannels(vst3::AudioBusBuffers& bus, double** channels) {
        bus.channelBuffers64 = channels;
    }

    // The first output bus's channels become the first input bus's.
    void placeOutputsOnInputs() {
        if (inputs.count < 1 || outputs.count < 1) return;
        auto** from = reinterpret_cast<Sample**>(inputs.pointerArrays[0].data());
        auto** to = reinterpret_cast<Sample**>(outputs.pointerArrays[0].data());
        const int shared = std::min(inputs.bus(0)->numChannels, outputs.bus(0)->numChannels);
        for (int c = 0; c < shared; ++c) to[c] = from[c];
    }

    // One channel's samples: a level, alternating, one special sample at
    // some place, or all special.
    bool fill(FuzzedDataProvider& in, GuardedBuffer& channel) {
        const int mode = in.ConsumeIntegralInRange<int>(0, 3);
        const Sample level = Sample(in.ConsumeFloatingPointInRange<float>(-1.0f, 1.0f));
        const Sample special = in.PickValueInArray(kSpecialSamples<Sample>);
        const auto where = static_cast<int>(in.ConsumeIntegralInRange<unsigned>(0, 65535));
        auto* samples = reinterpret_cast<Sample*>(channel.data());
        bool within = true;
        for (int i = 0; i < frames; ++i) {
            Sample s = special;
            if (mode == 0 || (mode == 2 && i != where % frames)) s = level;
            if (mode == 1) s = (i & 1) != 0 ? level : -level;
            samples[i] = s;
            within = within && std::fabs(static_cast<double>(s)) <= kSaneLevel;
        }
        return within;
    }

    // Offsets at the block's edges and beyond, or any offset.
    vst3::int32 pickOffset(FuzzedDataProvider& in) const {
        const vst3::int32 offsets[] = {0,          frames / 2, frames - 1, frames,
                                       frames + 1, -1,         kMaxInt,    kMinInt};
        return pick(in, offsets);
    }

    void decodeChanges(FuzzedDataProvider& in) {
        const int queues = in.ConsumeIntegralInRange<int>(0, 12);
        for (int q = 0; q < queues; ++q) {
            const vst3::ParamID id = pick(in, kParamIds);
            const int points = in.ConsumeIntegralInRange<int>(0, 8);
            if (points == 0) {
                vst3::int32 index = 0;
                changes.addParameterData(id, index);
            }
            for (int p = 0; p < points; ++p) {
                const vst3::int32 offset = pickOffset(in);
                changes.add(id, offset, pickDouble(in, kValues));
            }
        }
    }

    // Notes on and off: their records hold no pointers, which a host could
    // not make up.
    void decodeEvents(FuzzedDataProvider& in) {
        const int count = in.ConsumeIntegralInRange<int>(0, 4);
        for (int e = 0; e < count; ++e) {
            vst3::Event event{};
            event.busIndex = in.ConsumeIntegralInRange<vst3::int32>(-1, 1);
            event.sampleOffset = pickOffset(in);
            event.type = in.ConsumeBool() ? vst3::Event::kNoteOffEvent : vst3::Event::kNoteOnEvent;
            const auto record = in.ConsumeBytes<unsigned char>(sizeof event.record);
            if (!record.empty()) std::memcpy(event.record, record.data(), record.size());
            inputEvents.events.push_back(event);
        }
    }

    bool finite(std::vector<GuardedBuffer>& channels) const {
        for (GuardedBuffer& channel : channels) {
            const auto* samples = reinterpret_cast<const Sample*>(channel.data());
            for (int i = 0; i < frames; ++i) {
                if (!std::isfinite(static_cast<double>(samples[i]))) return false;
            }
        }
        return true;
    }

    const int frames;
    const std::size_t bytes;
    BusSet inputs, outputs;
    std::vector<std::vector<unsigned char>> inputCopy;
    bool inPlace = false;
    testing_vst3::ParameterChanges changes, outputChanges;
    EventList inputEvents, outputEvents;
};

}  // namespace fuzz_vst3
