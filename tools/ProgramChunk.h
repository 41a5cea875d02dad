// The plug-in's state chunks as plain values: the 16-byte program chunk and
// the 52-byte bank chunk (version 1, little-endian, float32 plain values).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One program's plain values: cut-offs in hertz and the filter order.
struct ProgramValues {
    float leftCutoff = 0.0f;
    float rightCutoff = 0.0f;
    float order = 0.0f;
};

class ProgramChunk {
public:
    static constexpr std::size_t kProgramSize = 16;
    static constexpr std::size_t kBankSize = 52;
    static constexpr int kBankPrograms = 4;
    static constexpr std::int32_t kVersion = 1;

    static std::vector<std::uint8_t> encodeProgram(const ProgramValues& values);
    static std::vector<std::uint8_t> encodeBank(
        const std::array<ProgramValues, kBankPrograms>& bank);

    // Nothing when the bytes are not a chunk of that kind and version.
    static std::optional<ProgramValues> decodeProgram(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::array<ProgramValues, kBankPrograms>> decodeBank(
        const std::vector<std::uint8_t>& bytes);
};
