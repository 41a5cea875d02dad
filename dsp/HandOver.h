// HandOver: the mark by which any number of writer threads tell the audio
// thread that values changed, and the check that it read no group of values
// in part. The values themselves live in atomics of the owner's.
#pragma once

#include <atomic>

// A writer stores a value in its atomic, then marks. A group of values that
// must be taken whole (a program switch, a chunk) is stored between
// beginGroup and endGroup. The reader clears the mark, reads every value,
// and keeps what it read only when no group began or ended meanwhile;
// otherwise the mark is set again and a later take reads the whole set. A
// value stored after the clear marks again, so the newest values are always
// taken by some later call: no update is lost. Nobody waits: writers never
// wait for the reader or for each other, the reader never waits for a writer.
// Values are stored with release order and read with acquire order: a read
// that sees a value of a group also sees that the group began.
class HandOver {
public:
    // [any thread] After storing a value, with release order or stronger.
    // Every change of the mark is a read-modify-write, so a take's clear reads
    // from a chain of them that holds every mark before it: the clear
    // synchronizes with each, and the take's reads see their values. A mark
    // after the clear stays for the next take.
    void markChanged() noexcept { changed.exchange(true, std::memory_order_release); }
    // [any thread] Around the stores of a group.
    void beginGroup() noexcept { groupWriters.fetch_add(1); }
    void endGroup() noexcept {
        groupsEnded.fetch_add(1);
        groupWriters.fetch_sub(1);
        markChanged();
    }

    // [audio] When marked, calls read() and answers true when what it read
    // was whole; false when nothing changed or a group was under way.
    template <typename Read>
    bool take(Read read) noexcept {
        if (!changed.load(std::memory_order_relaxed)) return false;
        const unsigned ended = groupsEnded.load();
        if (groupWriters.load() != 0) return false;
        changed.exchange(false, std::memory_order_acquire);
        read();
        if (groupWriters.load() != 0 || groupsEnded.load() != ended) {
            markChanged();
            return false;
        }
        return true;
    }

    // [any thread] Whether a change waits to be taken.
    bool isMarked() const noexcept { return changed.load(); }

private:
    std::atomic<bool> changed{false};
    std::atomic<unsigned> groupWriters{0};  // groups under way
    std::atomic<unsigned> groupsEnded{0};   // groups finished, ever
};
