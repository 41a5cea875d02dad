// libFuzzer target: tovera's .fxp/.fxb reader. The input is a whole file.
// Whatever parses writes back to a file that parses to the same bytes again,
// and goes into an effect the way tovera loads a preset (chunks through
// setChunk, parameter lists through setParameter), after which the
// parameters stay within [0, 1].
#include <string>
#include <vector>

#include "shell/PluginEntry.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/PresetFile.h"

namespace {

void loadProgram(AEffect* effect, const PresetFile& program) {
    if (program.form == PresetForm::kChunk) {
        std::vector<std::uint8_t> chunk = program.chunk;
        dispatch(effect, effSetChunk, 1, static_cast<VstIntPtr>(chunk.size()), chunk.data());
        return;
    }
    for (std::size_t i = 0; i < program.parameters.size() && i < 3; ++i) {
        effect->setParameter(effect, static_cast<VstInt32>(i), program.parameters[i]);
    }
}

void load(AEffect* effect, const PresetFile& preset) {
    if (preset.kind == PresetKind::kProgram) {
        loadProgram(effect, preset);
    } else if (preset.form == PresetForm::kChunk) {
        std::vector<std::uint8_t> chunk = preset.chunk;
        dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data());
    } else {
        for (std::size_t p = 0; p < preset.programs.size() && p < 4; ++p) {
            dispatch(effect, effSetProgram, 0, static_cast<VstIntPtr>(p), nullptr);
            loadProgram(effect, preset.programs[p]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const std::optional<PresetFile> preset = PresetFile::parse(bytes, error);
    if (!preset) {
        require(!error.empty(), "a refused file has a reason");
        return 0;
    }

    const std::vector<std::uint8_t> written = preset->serialize();
    std::string againError;
    const std::optional<PresetFile> again = PresetFile::parse(written, againError);
    require(again.has_value(), "a written preset parses");
    require(again->serialize() == written, "a written preset reads back to the same bytes");

    AEffect* effect = createEffectInstance(fuzzHostCallback);
    require(effect != nullptr, "an instance");
    dispatch(effect, effMainsChanged, 0, 1, nullptr);
    load(effect, *preset);
    for (VstInt32 i = 0; i < 3; ++i) {
        const float value = effect->getParameter(effect, i);
        require(value >= 0.0f && value <= 1.0f, "getParameter of 0..2 within [0, 1]");
    }
    dispatch(effect, effClose, 0, 0, nullptr);
    return 0;
}
