// TripleBuffer: hands whole values from one writer thread to one reader thread.
// Neither side ever waits, however often the writer publishes.
#pragma once

#include <atomic>

// Three slots: the reader's, the writer's and a middle one that holds the newest
// published value (or the spare). Each side swaps its own slot with the middle
// one in a single atomic exchange, so a slot belongs to exactly one side at a
// time. Two slots would not do: a second publish would overwrite the slot being read.
template <typename T>
class TripleBuffer {
public:
    // Writer: the slot to fill. Only the writer touches it until publish().
    T& writeSlot() noexcept { return slots[writeIndex]; }

    // Writer: makes the filled slot the newest and takes the middle one as the next slot to fill.
    void publish() noexcept {
        writeIndex = middle.exchange(writeIndex | kFresh, std::memory_order_acq_rel) & kIndexMask;
    }

    // Reader: switches to the newest value if one was published since the last
    // switch; answers whether it did.
    bool adopt() noexcept {
        if ((middle.load(std::memory_order_relaxed) & kFresh) == 0) return false;
        readIndex = middle.exchange(readIndex, std::memory_order_acq_rel) & kIndexMask;
        return true;
    }

    // Reader: the value adopted last (a default value before the first adopt).
    const T& readSlot() const noexcept { return slots[readIndex]; }

private:
    static constexpr unsigned kIndexMask = 3;
    static constexpr unsigned kFresh = 4;  // the middle slot holds a value the reader has not seen

    T slots[3]{};
    unsigned writeIndex = 0;  // writer's side
    std::atomic<unsigned> middle{1};
    unsigned readIndex = 2;  // reader's side
};
