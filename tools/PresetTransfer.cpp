// File reading with a size cap, identity checks, and the two load paths.
#include "tools/PresetTransfer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/HostedEffect.h"
#include "tools/ToolError.h"

namespace {

// Far beyond any preset; keeps a wrong file from being read whole.
constexpr std::streamoff kLargestPreset = 16 * 1024 * 1024;

// Gives the last four characters in lower case, so "Lead.FXP" gives ".fxp"; a shorter path gives
// an empty string. The lambda takes unsigned char because tolower is undefined for negative
// values.
std::string lowerSuffix(const std::string& path) {
    std::string suffix = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix;
}

const char* kindName(PresetKind kind) { return kind == PresetKind::kBank ? "a bank" : "a program"; }

// Writes into whichever program the effect has selected, so for a bank the caller selects one
// first.
void loadProgram(HostedEffect& effect, const PresetFile& program, const std::string& path) {
    if (program.form == PresetForm::kChunk) {
        if (!effect.setChunk(program.chunk, true)) {
            throw ToolError("the plug-in refused the program chunk of " + path);
        }
    } else {
        // Takes the smaller of the two counts: surplus values in the file are ignored, and
        // parameters the file does not cover are not set.
        const auto count = std::min<std::size_t>(
            program.parameters.size(), static_cast<std::size_t>(effect.record().numParams));
        for (std::size_t i = 0; i < count; ++i) {
            effect.setParameter(static_cast<int>(i), program.parameters[i]);
        }
    }
    // An empty name is not sent. The copy is there because dispatch takes a pointer to writable
    // characters, which the const preset cannot give.
    if (!program.name.empty()) {
        std::string name = program.name;
        effect.dispatch(effSetProgramName, 0, 0, name.data());
    }
}

}  // namespace

PresetFile PresetTransfer::readFile(const std::string& path) {
    // Opened at the end so that tellg gives the size, which is checked before any memory is set
    // aside for the contents.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        throw ToolError("cannot open preset " + path + ": " + std::strerror(errno));
    }
    const std::streamoff size = in.tellg();
    // tellg returns -1 on failure, which must not reach the cast to size_t below.
    if (size < 0 || size > kLargestPreset) {
        throw ToolError("cannot read preset " + path + ": not a preset file (too large)");
    }
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Fewer bytes than measured, as when the file shrinks meanwhile, count as a failure. An empty
    // file gets past this and is refused by the parser.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw ToolError("cannot read preset " + path);
    }
    std::string error;
    std::optional<PresetFile> preset = PresetFile::parse(bytes, error);
    if (!preset) {
        throw ToolError("cannot read preset " + path + ": " + error);
    }
    return *preset;
}

// Only the name is looked at, so it also works for a file not written yet. Capitals are accepted.
PresetKind PresetTransfer::kindForName(const std::string& path) {
    const std::string suffix = lowerSuffix(path);
    if (suffix == ".fxp") {
        return PresetKind::kProgram;
    }
    if (suffix == ".fxb") {
        return PresetKind::kBank;
    }
    throw ToolError::usage("a preset file name ends in .fxp (a program) or .fxb (a bank): " + path);
}

// Only reads the effect's record, so a preset that does not fit is refused with the plug-in
// unchanged.
void PresetTransfer::checkFits(const HostedEffect& effect, const PresetFile& preset,
                               const std::string& path) {
    if (preset.pluginId != effect.record().uniqueID) {
        throw ToolError(path + " is a preset for another plug-in (ID " +
                        describePluginId(preset.pluginId) + ", this one is " +
                        describePluginId(effect.record().uniqueID) + ")");
    }
    const std::string suffix = lowerSuffix(path);
    // kindForName throws for any other suffix, so it is asked only when the suffix is one of the
    // two. A file under another name is judged by its contents alone.
    const bool named = suffix == ".fxp" || suffix == ".fxb";
    if (named && kindForName(path) != preset.kind) {
        throw ToolError(path + " holds " + kindName(preset.kind) + ", not " +
                        kindName(kindForName(path)));
    }
    if (preset.form == PresetForm::kChunk && (effect.record().flags & effFlagsProgramChunks) == 0) {
        throw ToolError(path + " holds a chunk, but the plug-in keeps no chunks");
    }
}

void PresetTransfer::load(HostedEffect& effect, const PresetFile& preset, const std::string& path) {
    checkFits(effect, preset, path);
    if (preset.kind == PresetKind::kProgram) {
        loadProgram(effect, preset, path);
        return;
    }
    // The chunk carries the whole bank in one call; false marks it as a bank, where loadProgram
    // passes true.
    if (preset.form == PresetForm::kChunk) {
        if (!effect.setChunk(preset.chunk, false)) {
            throw ToolError("the plug-in refused the bank chunk of " + path);
        }
        return;
    }
    // A bank of 3 programs loaded into a plug-in with 2 fills both and leaves the third out.
    const auto count = std::min<std::size_t>(preset.programs.size(),
                                             static_cast<std::size_t>(effect.record().numPrograms));
    for (std::size_t p = 0; p < count; ++p) {
        // Must come before loadProgram, which has no program number and would otherwise write
        // every entry into the same program.
        effect.setProgram(static_cast<int>(p));
        loadProgram(effect, preset.programs[p], path);
    }
}

// Takes the state as the effect holds it now: the selected program or the whole bank. The result
// is ready for serialize, with the ID and version that checkFits and a reader look at.
PresetFile PresetTransfer::capture(HostedEffect& effect, PresetKind kind) {
    if ((effect.record().flags & effFlagsProgramChunks) == 0) {
        throw ToolError("the plug-in keeps no chunks; tovera writes chunk presets only");
    }
    PresetFile preset;
    preset.kind = kind;
    preset.form = PresetForm::kChunk;
    preset.pluginId = effect.record().uniqueID;
    preset.pluginVersion = effect.record().version;
    if (kind == PresetKind::kProgram) {
        // The parameter count is stored though the values are in the chunk, since writeHeader
        // writes this field unchanged in chunk form.
        preset.count = effect.record().numParams;
        preset.name = effect.text(effGetProgramName);
        preset.chunk = effect.chunk(true);
    } else {
        // serializeBank writes the current program only from version 2 on; with the default of 1
        // it would be saved as 0.
        preset.formatVersion = 2;
        preset.count = effect.record().numPrograms;
        preset.currentProgram = effect.program();
        preset.chunk = effect.chunk(false);
    }
    // An empty chunk would still serialize to a well-formed file, but one without any settings in
    // it.
    if (preset.chunk.empty()) {
        throw ToolError("the plug-in handed out no chunk");
    }
    return preset;
}
