// The two state chunk formats: a program chunk (version, then the three plain
// values of one program) and a bank chunk (version, then the values of the
// four programs in program order). Little-endian, packed, float32 values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace state_chunk {

constexpr std::int32_t kVersion = 1;
constexpr int kValuesPerProgram = 3;
constexpr int kBankPrograms = 4;
constexpr std::size_t kProgramSize = 4 + 4 * kValuesPerProgram;               // 16
constexpr std::size_t kBankSize = 4 + 4 * kValuesPerProgram * kBankPrograms;  // 52

// The state of the formats whose hosts keep no program number of their own:
// a bank chunk, then the current program as a little-endian int32.
constexpr std::size_t kStateSize = kBankSize + 4;  // 56

// Offset of value i of program p in a bank chunk (p = 0 in a program chunk).
constexpr std::size_t valueOffset(int program, int index) {
    return 4 + 4 * static_cast<std::size_t>(kValuesPerProgram * program + index);
}

void writeVersion(unsigned char* chunk) noexcept;
std::int32_t readVersion(const unsigned char* chunk) noexcept;
void writeValue(unsigned char* chunk, std::size_t offset, float value) noexcept;
float readValue(const unsigned char* chunk, std::size_t offset) noexcept;
void writeInt(unsigned char* chunk, std::size_t offset, std::int32_t value) noexcept;
std::int32_t readInt(const unsigned char* chunk, std::size_t offset) noexcept;

// True when the version is kVersion and each of the chunk's values is a finite number.
bool isAcceptable(const unsigned char* chunk, std::size_t size) noexcept;

}  // namespace state_chunk
