// The order a host restores a state in, and the read-back that shows it.
#include "tools/EffectSetup.h"

#include <cstdio>

#include "tools/EffectSettings.h"
#include "tools/HostedEffect.h"
#include "tools/PresetTransfer.h"
#include "tools/ProgramChunk.h"
#include "tools/ToolError.h"

namespace {

// Brings an effect to the requested state and reads back what it actually runs. Program and preset
// come first; given values are then merged into the resulting program chunk and sent back whole.
// The chunk is read again afterwards, so that notes can say where the effect departed from the
// request. The final state is read last and therefore reflects all of these steps.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string hertz(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g Hz", value);
    return text;
}

// Asks for the current program's chunk, not the bank's. An empty or undecodable chunk ends in an
// error, so callers can rely on having real values.
ProgramValues currentValues(HostedEffect& effect) {
    const auto values = ProgramChunk::decodeProgram(effect.chunk(true));
    if (!values) {
        throw ToolError("the plug-in's program chunk is not the 16-byte version 1 chunk");
    }
    return *values;
}

// Valid numbers run from 0 to numPrograms - 1: with 8 programs, 7 passes while 8 and -1 are
// refused.
void checkProgram(const HostedEffect& effect, int program) {
    const int count = effect.record().numPrograms;
    if (program < 0 || program >= count) {
        throw ToolError::usage("--program " + std::to_string(program) +
                               " does not exist; the plug-in has programs 0 to " +
                               std::to_string(count - 1));
    }
}

void loadPreset(HostedEffect& effect, const EffectSettings& settings) {
    const PresetFile preset = PresetTransfer::readFile(settings.preset);
    if (preset.kind == PresetKind::kProgram) {
        // A single-program preset is loaded with the requested program already current, so the
        // choice has to come before the load.
        if (settings.program) {
            effect.setProgram(*settings.program);
        }
        PresetTransfer::load(effect, preset, settings.preset);
        return;
    }
    PresetTransfer::load(effect, preset, settings.preset);
    // For a bank the choice follows the load, and without one the file's own current program is
    // used. The requested number was checked in apply, so the fallback to 0 serves an index from
    // the file that the effect does not have.
    int program = settings.program.value_or(preset.currentProgram);
    if (program < 0 || program >= effect.record().numPrograms) {
        program = 0;
    }
    effect.setProgram(program);
}

// A cut-off above the top of the plug-in's range at this rate (but below
// half the rate) is the plug-in's to handle; say what it did.
void noteAboveTop(const char* side, const std::optional<double>& asked, float top, float runs,
                  std::vector<std::string>& notes) {
    // The relative margin absorbs float rounding: with a top of 20000 Hz, a request up to 20000.02
    // Hz gives no note.
    if (!asked || *asked <= static_cast<double>(top) * (1.0 + 1e-6)) {
        return;
    }
    std::string note = std::string(side) + " cut-off " + hertz(*asked) +
                       " lies above the top of the plug-in's range at this rate (" +
                       hertz(static_cast<double>(top)) + "); ";
    // The request reached the effect as a float, so it is rounded the same way before comparing.
    // Otherwise a value such as 30000.1, which a float cannot hold exactly, would look changed.
    if (static_cast<double>(runs) == static_cast<double>(static_cast<float>(*asked))) {
        note += "the plug-in runs it as given";
    } else {
        note += "the plug-in clamps it to " + hertz(static_cast<double>(runs));
    }
    notes.push_back(note);
}

}  // namespace

std::string EffectState::describe() const {
    std::string text = "program " + std::to_string(program) + " \"" + programName + "\":";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ParameterText& p = parameters[i];
        text += (i == 0 ? " " : ", ") + p.name + " " + p.display;
        if (!p.label.empty()) {
            text += " " + p.label;
        }
    }
    return text;
}

EffectState EffectSetup::apply(HostedEffect& effect, const EffectSettings& settings) {
    // The program number is checked before anything is sent, so a bad one leaves the effect as it
    // was.
    if (settings.program) {
        checkProgram(effect, *settings.program);
    }
    if (!settings.preset.empty()) {
        loadPreset(effect, settings);
    } else if (settings.program) {
        effect.setProgram(*settings.program);
    }
    std::vector<std::string> notes;
    if (settings.setsValues()) {
        // Taken before the probe of the range below, which moves parameter 0. Values that were not
        // given on the command line are sent back from this copy.
        ProgramValues values = currentValues(effect);
        float top = 0.0f;
        if (settings.leftCutoff || settings.rightCutoff) {
            // Normalized 1 is the top of the cut-off range; the chunk below
            // sets all three values again.
            effect.setParameter(0, 1.0f);
            // The top of the range is learned from the effect itself, in hertz, because it depends
            // on the sample rate. The one reading serves the notes for both sides.
            top = currentValues(effect).leftCutoff;
        }
        if (settings.leftCutoff) {
            values.leftCutoff = static_cast<float>(*settings.leftCutoff);
        }
        if (settings.rightCutoff) {
            values.rightCutoff = static_cast<float>(*settings.rightCutoff);
        }
        if (settings.slope) {
            // A slope of 24 dB per octave becomes order 4.
            values.order = EffectSettings::orderForSlope(*settings.slope);
        }
        if (!effect.setChunk(ProgramChunk::encodeProgram(values), true)) {
            throw ToolError("the plug-in refused the program chunk with the given values");
        }
        // Accepting the chunk does not mean running its values unchanged, so they are read again
        // and compared with the request.
        const ProgramValues runs = currentValues(effect);
        noteAboveTop("left", settings.leftCutoff, top, runs.leftCutoff, notes);
        noteAboveTop("right", settings.rightCutoff, top, runs.rightCutoff, notes);
    }
    EffectState state = read(effect);
    state.notes = notes;
    return state;
}

EffectState EffectSetup::read(HostedEffect& effect) {
    EffectState state;
    state.program = effect.program();
    state.programName = effect.text(effGetProgramName);
    // Entries are added in parameter order, so an index into the list is also the parameter's
    // index.
    for (int i = 0; i < effect.record().numParams; ++i) {
        state.parameters.push_back({trimmed(effect.text(effGetParamName, i)),
                                    trimmed(effect.text(effGetParamDisplay, i)),
                                    trimmed(effect.text(effGetParamLabel, i))});
    }
    return state;
}
