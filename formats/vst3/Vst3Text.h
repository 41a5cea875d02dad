// Texts between the effect's 8-bit strings and the host's UTF-16 fields, and
// the effect's state chunk through a host's stream.
#pragma once

#include <cstddef>

#include "platform/vst3/Vst3Base.h"

// Copies text into a field of capacity UTF-16 units, cut to fit and always
// terminated; bytes above 0x7F are taken as Latin-1.
void copyToUtf16(vst3::char16* field, std::size_t capacity, const char* text) noexcept;
// Copies text into an 8-bit field of capacity bytes, cut and terminated.
void copyToField(char* field, std::size_t capacity, const char* text) noexcept;
// The host's UTF-16 text as 8-bit characters in a buffer of capacity bytes;
// false for a null text, one longer than the buffer or with a character
// beyond Latin-1, leaving the buffer an empty string.
bool copyFromUtf16(char* buffer, std::size_t capacity, const vst3::char16* text) noexcept;

// Writes size bytes whole to the stream; false when the stream took less.
bool writeAll(vst3::IBStream* stream, const void* data, std::size_t size) noexcept;
// Reads the stream to its end into buffer; answers the bytes read, or
// capacity + 1 when the stream holds more than capacity bytes or fails.
std::size_t readAll(vst3::IBStream* stream, unsigned char* buffer, std::size_t capacity) noexcept;
