// EditEventQueue: the editor's edits on their way to the host, which takes
// them as output events of the next process or flush call. One producer (the
// main thread) and one consumer at a time (the audio thread, or the main
// thread while the plug-in is inactive); neither waits.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/clap/ClapCore.h"

struct EditEvent {
    std::uint16_t type = 0;  // gesture begin, value, gesture end
    clap_id paramId = 0;
    double value = 0.0;  // for a value
};

class EditEventQueue {
public:
    static constexpr std::size_t kCapacity = 1024;

    // [main-thread] False when full: the event is dropped and the consumer is
    // told to send every parameter's current value once it has caught up.
    bool push(const EditEvent& event) noexcept {
        const std::size_t tail = writeIndex.load(std::memory_order_relaxed);
        if (tail - readIndex.load(std::memory_order_acquire) == kCapacity) {
            overflowed.store(true, std::memory_order_release);
            return false;
        }
        slots[tail % kCapacity] = event;
        writeIndex.store(tail + 1, std::memory_order_release);
        return true;
    }

    // [consumer] The oldest waiting event, or null; it stays until pop.
    const EditEvent* front() const noexcept {
        const std::size_t head = readIndex.load(std::memory_order_relaxed);
        if (head == writeIndex.load(std::memory_order_acquire)) return nullptr;
        return &slots[head % kCapacity];
    }
    // [consumer] Drops the event front answered.
    void pop() noexcept {
        readIndex.store(readIndex.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    // [consumer] Whether events were dropped since the last call.
    bool takeOverflow() noexcept { return overflowed.exchange(false, std::memory_order_acq_rel); }

private:
    std::array<EditEvent, kCapacity> slots{};
    std::atomic<std::size_t> writeIndex{0};
    std::atomic<std::size_t> readIndex{0};
    std::atomic<bool> overflowed{false};
};
