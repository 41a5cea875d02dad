// Reading and writing .fxp and .fxb files, every read bounds-checked against
// the file's length.
#include "tools/PresetFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/vst2/AEffect.h"

namespace {

// The last byte is kept for the terminator, which leaves 27 for the name.
constexpr std::size_t kNameSize = 28;
// Seven 4-byte integers and the name: 28 + 28 = 56.
constexpr std::size_t kProgramHeader = 56;  // up to the parameters or the chunk size
// Seven integers, the current program at offset 28, then filler written as zeros: 28 + 4 + 124 =
// 156.
constexpr std::size_t kBankHeader = 156;    // up to the programs or the chunk size

// The index is not checked here: callers make sure that offset + 4 bytes exist. Each byte is
// widened to unsigned before the shift, because a byte of 0x80 or more shifted by 24 would not fit
// a signed int. The bytes 00 00 01 02 give 258.
std::uint32_t readBig32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// FF FF FF FF gives -1, so counts and sizes can come out negative and need a test before they are
// cast to size_t.
std::int32_t readInt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(readBig32(bytes, offset));
}

// Copies the bit pattern instead of converting the number: 3F 80 00 00 gives 1.0.
float readFloat(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    const std::uint32_t bits = readBig32(bytes, offset);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The shifts put the highest byte first whatever the machine's own byte order: 258 is written as
// 00 00 01 02.
void writeInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void writeFloat(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    writeInt(out, static_cast<std::int32_t>(bits));
}

void writeBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A chunk size field followed by that many bytes, all within the file.
bool readSizedChunk(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                    std::vector<std::uint8_t>& chunk, std::size_t& end, std::string& error) {
    // This check must come first: without it the subtraction for room below could wrap around to a
    // huge number.
    if (bytes.size() < offset + 4) {
        error = "truncated: the chunk size is missing";
        return false;
    }
    const std::int32_t size = readInt(bytes, offset);
    const std::size_t room = bytes.size() - offset - 4;
    // The sign is tested before the cast, which would turn -1 into a huge size. A size equal to
    // room is accepted, and so is 0, which gives an empty chunk.
    if (size < 0 || static_cast<std::size_t>(size) > room) {
        error = "truncated: a chunk of " + std::to_string(size) + " bytes announced, " +
                std::to_string(room) + " bytes left";
        return false;
    }
    chunk.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4 + std::size_t(size)));
    // The first byte after the chunk, where parseBank looks for its next program.
    end = offset + 4 + static_cast<std::size_t>(size);
    return true;
}

// One program laid out as a .fxp file, at offset (also used inside banks).
bool parseProgram(const std::vector<std::uint8_t>& bytes, std::size_t offset, PresetFile& out,
                  std::size_t& end, std::string& error) {
    if (bytes.size() < offset + kProgramHeader) {
        error = "truncated: the program header is incomplete";
        return false;
    }
    // PresetFile::parse has tested this for the start of the file, but each program inside a bank
    // carries a header of its own.
    if (readInt(bytes, offset) != kCcnKMagic) {
        error = "not a preset file (no CcnK header)";
        return false;
    }
    const std::int32_t magic = readInt(bytes, offset + 8);
    out.kind = PresetKind::kProgram;
    out.formatVersion = readInt(bytes, offset + 12);
    out.pluginId = readInt(bytes, offset + 16);
    out.pluginVersion = readInt(bytes, offset + 20);
    out.count = readInt(bytes, offset + 24);
    const char* name = reinterpret_cast<const char*>(bytes.data() + offset + 28);
    // strnlen stops after 27 bytes, so a name field without a terminator is cut and never read
    // beyond its end.
    out.name.assign(name, strnlen(name, kNameSize - 1));
    if (magic == kFxProgramChunkMagic) {
        out.form = PresetForm::kChunk;
        return readSizedChunk(bytes, offset + kProgramHeader, out.chunk, end, error);
    }
    if (magic != kFxProgramParamsMagic) {
        error = "not a program (" + describePluginId(magic) + " where FxCk or FPCh belongs)";
        return false;
    }
    out.form = PresetForm::kParameters;
    // Counts the whole 4-byte values left after the header: a lone program of 64 bytes has room
    // for (64 - 56) / 4 = 2, so a count of 3 is refused. Checking before the loop keeps each
    // readFloat within the bytes and a false count from growing the list.
    const std::size_t room = (bytes.size() - offset - kProgramHeader) / 4;
    if (out.count < 0 || static_cast<std::size_t>(out.count) > room) {
        error = "truncated: " + std::to_string(out.count) + " parameters announced, room for " +
                std::to_string(room);
        return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(out.count); ++i) {
        out.parameters.push_back(readFloat(bytes, offset + kProgramHeader + 4 * i));
    }
    end = offset + kProgramHeader + 4 * out.parameters.size();
    return true;
}

// Relies on PresetFile::parse having matched one of the two bank magics, so whatever is not the
// chunk form is taken as a list of programs.
bool parseBank(const std::vector<std::uint8_t>& bytes, PresetFile& out, std::string& error) {
    if (bytes.size() < kBankHeader) {
        error = "truncated: the bank header is incomplete";
        return false;
    }
    const std::int32_t magic = readInt(bytes, 8);
    out.kind = PresetKind::kBank;
    out.formatVersion = readInt(bytes, 12);
    out.pluginId = readInt(bytes, 16);
    out.pluginVersion = readInt(bytes, 20);
    out.count = readInt(bytes, 24);
    out.currentProgram = out.formatVersion >= 2 ? readInt(bytes, 28) : 0;
    std::size_t end = 0;
    if (magic == kFxBankChunkMagic) {
        out.form = PresetForm::kChunk;
        return readSizedChunk(bytes, kBankHeader, out.chunk, end, error);
    }
    out.form = PresetForm::kParameters;
    // A program takes at least its 56-byte header, so 268 bytes have room for (268 - 156) / 56 =
    // 2. This is only an upper limit that stops absurd counts early; parseProgram checks the real
    // length of each one.
    const std::size_t room = (bytes.size() - kBankHeader) / kProgramHeader;
    if (out.count < 0 || static_cast<std::size_t>(out.count) > room) {
        error = "truncated: " + std::to_string(out.count) + " programs announced, room for " +
                std::to_string(room);
        return false;
    }
    std::size_t offset = kBankHeader;
    for (std::int32_t p = 0; p < out.count; ++p) {
        PresetFile program;
        // offset is passed twice, by value as the start and by reference as the end, so each pass
        // begins where the last program stopped. Programs of 3 parameters start at 156, 224 and
        // 292.
        if (!parseProgram(bytes, offset, program, offset, error)) {
            error = "program " + std::to_string(p) + " of the bank: " + error;
            return false;
        }
        out.programs.push_back(std::move(program));
    }
    return true;
}

// The fields both kinds start with; byteSize is patched in when the rest is known.
void writeHeader(const PresetFile& preset, std::int32_t chunkMagic, std::int32_t listMagic,
                 std::int32_t listCount, std::vector<std::uint8_t>& out) {
    // Writes seven fields, 28 bytes. In list form the count comes from the list itself, so it
    // matches what follows; a chunk is opaque, so there the stored count is used.
    const bool chunk = preset.form == PresetForm::kChunk;
    writeInt(out, kCcnKMagic);
    writeInt(out, 0);
    writeInt(out, chunk ? chunkMagic : listMagic);
    writeInt(out, preset.formatVersion);
    writeInt(out, preset.pluginId);
    writeInt(out, preset.pluginVersion);
    writeInt(out, chunk ? preset.count : listCount);
}

// byteSize leaves out the first two fields, 8 bytes. A program with a 10-byte chunk is 56 + 4 + 10
// = 70 bytes long and gets 62. Call it only after the last byte of that program or bank has been
// appended.
void patchByteSize(std::size_t start, std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> byteSize;
    writeInt(byteSize, static_cast<std::int32_t>(out.size() - start - 8));
    std::copy(byteSize.begin(), byteSize.end(),
              out.begin() + static_cast<std::ptrdiff_t>(start + 4));
}

void serializeProgram(const PresetFile& program, std::vector<std::uint8_t>& out) {
    // Inside a bank, out already holds the bank header and earlier programs, so the place to patch
    // is relative to this start.
    const std::size_t start = out.size();
    writeHeader(program, kFxProgramChunkMagic, kFxProgramParamsMagic,
                static_cast<std::int32_t>(program.parameters.size()), out);
    char name[kNameSize] = {};
    // The array is zeroed and at most 27 bytes are copied, so the field always ends in a zero and
    // a longer name is cut.
    std::memcpy(name, program.name.data(), std::min(program.name.size(), kNameSize - 1));
    out.insert(out.end(), name, name + kNameSize);
    if (program.form == PresetForm::kChunk) {
        writeInt(out, static_cast<std::int32_t>(program.chunk.size()));
        writeBytes(out, program.chunk);
    } else {
        for (float value : program.parameters) {
            writeFloat(out, value);
        }
    }
    patchByteSize(start, out);
}

// Needs an empty out, as PresetFile::serialize passes it: the resize and the patch below count
// from the start of the vector.
void serializeBank(const PresetFile& bank, std::vector<std::uint8_t>& out) {
    writeHeader(bank, kFxBankChunkMagic, kFxBankParamsMagic,
                static_cast<std::int32_t>(bank.programs.size()), out);
    writeInt(out, bank.formatVersion >= 2 ? bank.currentProgram : 0);
    // 32 bytes are written so far; this adds 124 zeros so that the chunk size or the first program
    // lands at 156.
    out.resize(kBankHeader, 0);
    if (bank.form == PresetForm::kChunk) {
        writeInt(out, static_cast<std::int32_t>(bank.chunk.size()));
        writeBytes(out, bank.chunk);
    } else {
        for (const PresetFile& program : bank.programs) {
            serializeProgram(program, out);
        }
    }
    patchByteSize(0, out);
}

}  // namespace

std::optional<PresetFile> PresetFile::parse(const std::vector<std::uint8_t>& bytes,
                                            std::string& error) {
    // 12 bytes are the least needed to read the second magic at offset 8; the two parsers check
    // the rest of their headers. Every path that returns nullopt has set error.
    if (bytes.size() < 12 || readInt(bytes, 0) != kCcnKMagic) {
        error = "not a preset file (no CcnK header)";
        return std::nullopt;
    }
    PresetFile preset;
    const std::int32_t magic = readInt(bytes, 8);
    bool ok = false;
    if (magic == kFxBankChunkMagic || magic == kFxBankParamsMagic) {
        ok = parseBank(bytes, preset, error);
    } else {
        // An unknown magic also comes here, and parseProgram names it in its error.
        std::size_t end = 0;
        ok = parseProgram(bytes, 0, preset, end, error);
    }
    if (!ok) {
        return std::nullopt;
    }
    return preset;
}

std::vector<std::uint8_t> PresetFile::serialize() const {
    std::vector<std::uint8_t> out;
    if (kind == PresetKind::kBank) {
        serializeBank(*this, out);
    } else {
        serializeProgram(*this, out);
    }
    return out;
}

// 0x54767231 gives 'Tvr1' (0x54767231). One unprintable byte is enough to give the hexadecimal
// form alone, as for 0x00000001, so stray control bytes never reach the terminal.
std::string describePluginId(std::int32_t id) {
    const auto v = static_cast<std::uint32_t>(id);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(v));
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(v >> shift);
        if (!std::isprint(c)) {
            return hex;
        }
        code.push_back(static_cast<char>(c));
    }
    return "'" + code + "' (" + hex + ")";
}
