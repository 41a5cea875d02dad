// The preset files hosts exchange: .fxp (one program) and .fxb (a bank), each
// either as a list of normalized parameter values or as the plug-in's opaque
// chunk. Headers are big-endian; a chunk is kept as the plug-in gave it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class PresetKind { kProgram, kBank };
enum class PresetForm { kParameters, kChunk };

struct PresetFile {
    PresetKind kind = PresetKind::kProgram;
    PresetForm form = PresetForm::kChunk;
    std::int32_t formatVersion = 1;  // a bank of version 2 names its current program
    std::int32_t pluginId = 0;
    std::int32_t pluginVersion = 0;
    std::int32_t count = 0;            // parameters of a program, programs of a bank
    std::int32_t currentProgram = 0;   // banks only
    std::string name;                  // programs only; at most 27 characters are kept
    std::vector<float> parameters;     // a program in parameter form
    std::vector<std::uint8_t> chunk;   // either kind in chunk form
    std::vector<PresetFile> programs;  // a bank in parameter form: its programs

    // Reads a whole file's bytes. The sizes inside the file (parameter count,
    // chunk size, program count) are checked against the bytes there are;
    // the header's byteSize is not trusted, since writers disagree on it.
    static std::optional<PresetFile> parse(const std::vector<std::uint8_t>& bytes,
                                           std::string& error);

    std::vector<std::uint8_t> serialize() const;
};

// "Tvr1" for a printable code, otherwise the number in hexadecimal.
std::string describePluginId(std::int32_t id);
