// The test host's VST 3 objects and the module loader.
#include "tests/vst3/Vst3HostObjects.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace testing_vst3 {

// Plays the host's side of the VST 3 calls in memory, so tests can feed the module and inspect
// what it did. State bytes pass through MemoryStream, where one cursor serves both reads and
// writes and never passes the end of bytes. Parameter changes enter through ParameterChanges::add,
// which finds or creates the queue for an id and appends a point; the reader gets them back
// through getParameterData and getPoint. RecordingHandler keeps the controller's calls in order
// for later checks.
vst3::tresult MemoryStream::read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) {
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
    // Relies on cursor never exceeding the size, or the unsigned subtraction would wrap. With 10
    // bytes and the cursor at 8, a request for 4 yields 2. At the end it yields 0 and still
    // returns kResultOk, so callers must look at the count.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(numBytes), bytes.size() - cursor);
    if (count > 0) std::memcpy(buffer, bytes.data() + cursor, count);
    cursor += count;
    if (numBytesRead != nullptr) *numBytesRead = static_cast<vst3::int32>(count);
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::write(void* buffer, vst3::int32 numBytes,
                                  vst3::int32* numBytesWritten) {
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
    const auto* data = static_cast<const unsigned char*>(buffer);
    // Grows only when the write passes the end: 4 bytes at cursor 8 of 10 make it 12. A write
    // further inside overwrites and keeps the tail.
    if (cursor + static_cast<std::size_t>(numBytes) > bytes.size())
        bytes.resize(cursor + static_cast<std::size_t>(numBytes));
    std::copy(data, data + numBytes, bytes.begin() + static_cast<std::ptrdiff_t>(cursor));
    cursor += static_cast<std::size_t>(numBytes);
    if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) {
    // Base 0 serves seeking from the start, and also any mode not recognized below.
    vst3::int64 base = 0;
    if (mode == vst3::IBStream::kSeekCur) base = static_cast<vst3::int64>(cursor);
    if (mode == vst3::IBStream::kSeekEnd) base = static_cast<vst3::int64>(bytes.size());
    const vst3::int64 target = base + pos;
    // The end itself is a valid position, anything past it is not: with 10 bytes, 10 is accepted
    // and 11 refused. A refusal leaves the cursor and *result unchanged.
    if (target < 0 || target > static_cast<vst3::int64>(bytes.size())) return vst3::kResultFalse;
    cursor = static_cast<std::size_t>(target);
    if (result != nullptr) *result = target;
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::tell(vst3::int64* pos) {
    if (pos == nullptr) return vst3::kInvalidArgument;
    *pos = static_cast<vst3::int64>(cursor);
    return vst3::kResultOk;
}

vst3::tresult ValueQueue::getPoint(vst3::int32 index, vst3::int32* sampleOffset,
                                   vst3::ParamValue* value) {
    if (index < 0 || index >= getPointCount() || sampleOffset == nullptr || value == nullptr)
        return vst3::kInvalidArgument;
    *sampleOffset = points[static_cast<std::size_t>(index)].first;
    *value = points[static_cast<std::size_t>(index)].second;
    return vst3::kResultOk;
}

vst3::tresult ValueQueue::addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                                   vst3::int32* index) {
    // Points keep the order of the calls and are neither sorted nor checked, so tests can pass
    // negative offsets, duplicates or NaN through to the processor.
    points.emplace_back(sampleOffset, value);
    if (index != nullptr) *index = getPointCount() - 1;
    return vst3::kResultOk;
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(vst3::int32 index) {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return &queues[static_cast<std::size_t>(index)];
}

vst3::IParamValueQueue* ParameterChanges::addParameterData(const vst3::ParamID& id,
                                                           vst3::int32& index) {
    // One queue per id: adding parameter 2 at offsets 10 and 600 gives one queue with two points.
    for (std::size_t i = 0; i < queues.size(); ++i) {
        if (queues[i].parameterId == id) {
            index = static_cast<vst3::int32>(i);
            return &queues[i];
        }
    }
    // Growth would move the queues and invalidate pointers already handed out, so the reserved
    // capacity is a hard limit.
    if (queues.size() == queues.capacity()) return nullptr;  // queues stay in place
    queues.emplace_back(id);
    index = getParameterCount() - 1;
    return &queues.back();
}

void ParameterChanges::add(vst3::ParamID id, vst3::int32 offset, double value) {
    vst3::int32 index = 0;
    vst3::IParamValueQueue* queue = addParameterData(id, index);
    if (queue == nullptr) throw std::runtime_error("too many parameter queues");
    // index held the queue's position and is reused here for the point's; neither is needed
    // afterwards.
    queue->addPoint(offset, value, &index);
}

vst3::tresult RecordingHandler::beginEdit(vst3::ParamID id) {
    calls.push_back("begin " + std::to_string(id));
    return vst3::kResultOk;
}

vst3::tresult RecordingHandler::performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) {
    calls.push_back("perform " + std::to_string(id));
    // Values are kept apart from the text log, in the same order as its "perform" entries.
    performedValues.push_back(valueNormalized);
    return vst3::kResultOk;
}

vst3::tresult RecordingHandler::endEdit(vst3::ParamID id) {
    calls.push_back("end " + std::to_string(id));
    return vst3::kResultOk;
}

vst3::tresult RecordingHandler::restartComponent(vst3::int32) {
    ++restarts;
    return vst3::kResultOk;
}

std::string narrow(const vst3::char16* text) {
    std::string result;
    // Keeps one byte per character, so only text within that range survives. A null pointer gives
    // an empty string.
    for (; text != nullptr && *text != 0; ++text) result.push_back(static_cast<char>(*text));
    return result;
}

std::u16string widen(const std::string& text) {
    std::u16string result;
    // The unsigned type stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (unsigned char c : text) result.push_back(c);
    return result;
}

}  // namespace testing_vst3
