// GuardedBuffer: a host buffer of the fuzz targets with a guard zone of a
// known pattern on each side, so a write past either end is seen even where
// it stays inside the allocation.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

class GuardedBuffer {
public:
    static constexpr std::size_t kGuard = 32;
    static constexpr unsigned char kPattern = 0xA5;

    explicit GuardedBuffer(std::size_t size) : bytes(size + 2 * kGuard, kPattern), length(size) {
        std::memset(data(), 0, size);
    }

    unsigned char* data() { return bytes.data() + kGuard; }
    char* text() { return reinterpret_cast<char*>(data()); }
    std::size_t size() const { return length; }

    // True when both guard zones still hold the pattern.
    bool guardsIntact() const {
        for (std::size_t i = 0; i < kGuard; ++i) {
            if (bytes[i] != kPattern || bytes[kGuard + length + i] != kPattern) return false;
        }
        return true;
    }

    // True when a zero terminates the text within the first `bound` bytes.
    bool terminatedWithin(std::size_t bound) const {
        const unsigned char* begin = bytes.data() + kGuard;
        return std::memchr(begin, 0, bound < length ? bound : length) != nullptr;
    }

private:
    std::vector<unsigned char> bytes;
    std::size_t length;
};
