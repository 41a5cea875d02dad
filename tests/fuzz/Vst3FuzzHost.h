// The VST 3 host objects of fuzz_vst3_host_sequence that misbehave as hosts
// do: a stream that reads and writes short or fails, event lists, a plug
// frame. Like the test host's objects they live on the stack and count
// references without owning, so the fuzzer can see every reference given back.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/vst3/Vst3View.h"
#include "tests/vst3/Vst3HostObjects.h"

namespace fuzz_vst3 {

using testing_vst3::HostObject;

// A stream over bytes in memory. Reads hand over at most readLimit bytes a
// call (0: no limit), writes take at most writeLimit; after failAfter calls
// of either kind every call fails with failure, telling a count of 0 or
// leaving the host's count untouched.
class FuzzStream final : public HostObject<vst3::IBStream> {
public:
    vst3::tresult TOVERA_VST3_CALL read(void* buffer, vst3::int32 numBytes,
                                        vst3::int32* numBytesRead) override {
        if (failing()) return fail(numBytesRead);
        if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
        std::size_t count = std::min(static_cast<std::size_t>(numBytes), bytes.size() - cursor);
        if (readLimit > 0) count = std::min(count, readLimit);
        if (count > 0) std::memcpy(buffer, bytes.data() + cursor, count);
        cursor += count;
        if (numBytesRead != nullptr) *numBytesRead = static_cast<vst3::int32>(count);
        return vst3::kResultOk;
    }
    vst3::tresult TOVERA_VST3_CALL write(void* buffer, vst3::int32 numBytes,
                                         vst3::int32* numBytesWritten) override {
        if (failing()) return fail(numBytesWritten);
        if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
        std::size_t count = static_cast<std::size_t>(numBytes);
        if (writeLimit > 0) count = std::min(count, writeLimit);
        const auto* data = static_cast<const unsigned char*>(buffer);
        if (cursor + count > bytes.size()) bytes.resize(cursor + count);
        std::copy(data, data + count, bytes.begin() + static_cast<std::ptrdiff_t>(cursor));
        cursor += count;
        if (numBytesWritten != nullptr) *numBytesWritten = static_cast<vst3::int32>(count);
        return vst3::kResultOk;
    }
    vst3::tresult TOVERA_VST3_CALL seek(vst3::int64 pos, vst3::int32 mode,
                                        vst3::int64* result) override {
        vst3::int64 base = 0;
        if (mode == kSeekCur) base = static_cast<vst3::int64>(cursor);
        if (mode == kSeekEnd) base = static_cast<vst3::int64>(bytes.size());
        if (mode < kSeekSet || mode > kSeekEnd || pos < -base ||
            pos > static_cast<vst3::int64>(bytes.size()) - base) {
            return vst3::kInvalidArgument;
        }
        cursor = static_cast<std::size_t>(base + pos);
        if (result != nullptr) *result = static_cast<vst3::int64>(cursor);
        return vst3::kResultOk;
    }
    vst3::tresult TOVERA_VST3_CALL tell(vst3::int64* pos) override {
        if (pos == nullptr) return vst3::kInvalidArgument;
        *pos = static_cast<vst3::int64>(cursor);
        return vst3::kResultOk;
    }

    std::vector<unsigned char> bytes;
    std::size_t cursor = 0;
    std::size_t readLimit = 0;
    std::size_t writeLimit = 0;
    int failAfter = -1;  // never
    vst3::tresult failure = vst3::kResultFalse;
    bool countOnFailure = true;

private:
    bool failing() { return failAfter >= 0 && calls++ >= failAfter; }
    vst3::tresult fail(vst3::int32* count) const {
        if (countOnFailure && count != nullptr) *count = 0;
        return failure;
    }

    int calls = 0;
};

// The events of one block, handed out as recorded; events the plug-in adds
// are kept up to a capacity, as a host's fixed list does.
class EventList final : public HostObject<vst3::IEventList> {
public:
    static constexpr std::size_t kCapacity = 64;

    vst3::int32 TOVERA_VST3_CALL getEventCount() override {
        return static_cast<vst3::int32>(events.size());
    }
    vst3::tresult TOVERA_VST3_CALL getEvent(vst3::int32 index, vst3::Event& event) override {
        if (index < 0 || index >= getEventCount()) return vst3::kInvalidArgument;
        event = events[static_cast<std::size_t>(index)];
        return vst3::kResultOk;
    }
    vst3::tresult TOVERA_VST3_CALL addEvent(vst3::Event& event) override {
        if (events.size() >= kCapacity) return vst3::kOutOfMemory;
        events.push_back(event);
        return vst3::kResultOk;
    }

    std::vector<vst3::Event> events;
};

// A frame that agrees to every size and offers no run loop.
class PlugFrame final : public HostObject<vst3::IPlugFrame> {
public:
    vst3::tresult TOVERA_VST3_CALL resizeView(vst3::IPlugView*, vst3::ViewRect*) override {
        ++resizes;
        return vst3::kResultOk;
    }
    int resizes = 0;
};

}  // namespace fuzz_vst3
