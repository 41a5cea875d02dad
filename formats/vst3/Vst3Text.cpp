// UTF-16 fields and whole-stream reads and writes for the VST 3 adapter.
#include "formats/vst3/Vst3Text.h"

#include <climits>

void copyToUtf16(vst3::char16* field, std::size_t capacity, const char* text) noexcept {
    if (field == nullptr || capacity == 0) return;
    std::size_t length = 0;
    if (text != nullptr) {
        for (; length + 1 < capacity && text[length] != '\0'; ++length) {
            field[length] = static_cast<vst3::char16>(static_cast<unsigned char>(text[length]));
        }
    }
    field[length] = 0;
}

void copyToField(char* field, std::size_t capacity, const char* text) noexcept {
    if (field == nullptr || capacity == 0) return;
    std::size_t length = 0;
    if (text != nullptr) {
        for (; length + 1 < capacity && text[length] != '\0'; ++length)
            field[length] = text[length];
    }
    field[length] = '\0';
}

bool copyFromUtf16(char* buffer, std::size_t capacity, const vst3::char16* text) noexcept {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = '\0';
    if (text == nullptr) return false;
    for (std::size_t i = 0; i < capacity; ++i) {
        if (text[i] == 0) {
            buffer[i] = '\0';
            return true;
        }
        if (text[i] > 0xFF) break;
        buffer[i] = static_cast<char>(static_cast<unsigned char>(text[i]));
    }
    buffer[0] = '\0';
    return false;
}

bool writeAll(vst3::IBStream* stream, const void* data, std::size_t size) noexcept {
    if (stream == nullptr || size > static_cast<std::size_t>(INT32_MAX)) return false;
    vst3::int32 written = 0;
    const vst3::tresult result =
        stream->write(const_cast<void*>(data), static_cast<vst3::int32>(size), &written);
    return result == vst3::kResultOk && written == static_cast<vst3::int32>(size);
}

std::size_t readAll(vst3::IBStream* stream, unsigned char* buffer, std::size_t capacity) noexcept {
    if (stream == nullptr) return capacity + 1;
    std::size_t total = 0;
    // Each round reads at least one byte or ends, so it runs at most
    // capacity + 1 times; the last byte of room detects a longer stream.
    unsigned char spare = 0;
    for (;;) {
        unsigned char* target = total < capacity ? buffer + total : &spare;
        const std::size_t room = total < capacity ? capacity - total : 1;
        // Streams differ in what they answer at the end; the count decides.
        vst3::int32 got = 0;
        stream->read(target, static_cast<vst3::int32>(room), &got);
        if (got <= 0) return total;
        if (static_cast<std::size_t>(got) > room || total >= capacity) return capacity + 1;
        total += static_cast<std::size_t>(got);
    }
}
