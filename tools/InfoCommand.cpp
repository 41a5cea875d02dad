// Identity, pins, parameters and programs, each read through the dispatcher
// as a host reads them.
#include "tools/InfoCommand.h"

#include <cstdio>
#include <cstring>

#include "tools/EffectSession.h"
#include "tools/PresetFile.h"

namespace {

// Prints a report on one effect to standard output, with headings padded to 12 columns so that the
// values line up. A session is set up with the requested settings, and the report then mixes three
// sources: the effect's record, live dispatcher queries, and the texts read at the end of the
// set-up. Queries an effect may leave unanswered either shorten the output or are marked, and do
// not end the report. No audio is processed.
constexpr int kInfoBlockSize = 1024;

// The fixed-size text fields of the interface may be filled to the last byte without a terminator.
// N comes from the array's type, and the length search stops there.
template <std::size_t N>
std::string field(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
}

struct FlagName {
    VstInt32 bit;
    const char* name;
};

// Gives the raw number followed by the names of the bits that are set: if bits 1 and 4 are named
// "a" and "b", 5 becomes "5: a, b". A bit without a name shows up in the number alone, and 0
// prints as plain "0".
std::string flagNames(VstInt32 flags, std::initializer_list<FlagName> names) {
    std::string text = std::to_string(flags);
    // The first name found is introduced by a colon; after that the separator turns into a comma.
    const char* separator = ": ";
    for (const FlagName& entry : names) {
        if ((flags & entry.bit) != 0) {
            text += separator;
            text += entry.name;
            separator = ", ";
        }
    }
    return text;
}

void printPins(HostedEffect& effect, VstInt32 opcode, const char* heading, int count) {
    std::printf("%-12s %d\n", heading, count);
    for (int i = 0; i < count; ++i) {
        // Cleared for each pin, so that fields the effect does not fill in print as empty or 0
        // instead of leftovers from the previous pin.
        VstPinProperties pin{};
        // An answer of 0 means the effect does not describe this pin. The line is still printed,
        // so the list agrees with the count in the heading.
        if (effect.dispatch(opcode, i, 0, &pin) == 0) {
            std::printf("  %d  (no description)\n", i);
            continue;
        }
        const std::string flags = flagNames(pin.flags, {{kVstPinIsActive, "active"},
                                                        {kVstPinIsStereo, "stereo"},
                                                        {kVstPinUseSpeaker, "speaker"}});
        std::printf("  %d  \"%s\" (%s), flags %s\n", i, field(pin.label).c_str(),
                    field(pin.shortLabel).c_str(), flags.c_str());
    }
}

void printParameters(HostedEffect& effect, const EffectState& state) {
    std::printf("%-12s %d\n", "parameters", effect.record().numParams);
    for (int i = 0; i < effect.record().numParams; ++i) {
        // The list was filled by a loop over the same numParams, so each index here has its entry.
        // The texts date from the set-up, while the normalized value below is asked for now.
        const ParameterText& text = state.parameters[static_cast<std::size_t>(i)];
        const bool automatable = effect.dispatch(effCanBeAutomated, i) == 1;
        std::printf("  %d  %s = %s %s (normalized %g)%s\n", i, text.name.c_str(),
                    text.display.c_str(), text.label.c_str(),
                    static_cast<double>(effect.parameter(i)), automatable ? ", automatable" : "");
        VstParameterProperties p{};
        // Detailed properties are optional. The parameter's main line is already out by this
        // point, so an effect without them just gets no second line.
        if (effect.dispatch(effGetParameterProperties, i, 0, &p) != 1) {
            continue;
        }
        const std::string flags =
            flagNames(p.flags, {{kVstParameterIsSwitch, "switch"},
                                {kVstParameterUsesIntegerMinMax, "integer range"},
                                {kVstParameterUsesFloatStep, "float steps"},
                                {kVstParameterUsesIntStep, "integer steps"},
                                {kVstParameterSupportsDisplayIndex, "display index"},
                                {kVstParameterSupportsDisplayCategory, "category"},
                                {kVstParameterCanRamp, "can ramp"}});
        std::printf("     properties \"%s\" (%s), flags %s", field(p.label).c_str(),
                    field(p.shortLabel).c_str(), flags.c_str());
        // The integer limits and steps carry meaning when this flag is set, so they are left out
        // otherwise; the display index below is handled the same way.
        if ((p.flags & kVstParameterUsesIntegerMinMax) != 0) {
            std::printf(", integers %d to %d, step %d, large step %d",
                        static_cast<int>(p.minInteger), static_cast<int>(p.maxInteger),
                        static_cast<int>(p.stepInteger), static_cast<int>(p.largeStepInteger));
        }
        if ((p.flags & kVstParameterSupportsDisplayIndex) != 0) {
            std::printf(", display index %d", static_cast<int>(p.displayIndex));
        }
        std::printf("\n");
    }
}

void printPrograms(HostedEffect& effect) {
    std::printf("%-12s %d, current %d\n", "programs", effect.record().numPrograms,
                effect.program());
    for (int i = 0; i < effect.record().numPrograms; ++i) {
        char name[256] = {};
        // Names are asked for by index, with -1 for no particular category, instead of selecting
        // each program in turn, which would disturb the state set up for the report. A program
        // whose name is not supplied gets no line, though the count in the heading includes it.
        if (effect.dispatch(effGetProgramNameIndexed, i, -1, name) == 1) {
            name[sizeof name - 1] = '\0';
            std::printf("  %d  %s\n", i, name);
        }
    }
}

}  // namespace

void runInfo(const InfoOptions& options) {
    // Done before the session is made, since the session expects checked settings; a bad rate or
    // cut-off is thus reported without loading the module.
    options.settings.check(options.sampleRate);
    // The rate and block size matter even without audio: the cut-off range depends on the rate.
    // The last argument selects single precision.
    EffectSession session(options.module, options.settings, static_cast<float>(options.sampleRate),
                          kInfoBlockSize, false);
    HostedEffect& effect = session.effect();
    // A reference into the effect's own record, valid as long as the session lives.
    const AEffect& record = effect.record();
    std::printf("%-12s %s\n", "module", session.module().path().c_str());
    std::printf("%-12s %s\n", "effect", effect.text(effGetEffectName).c_str());
    std::printf("%-12s %s\n", "product", effect.text(effGetProductString).c_str());
    std::printf("%-12s %s, version %d\n", "vendor", effect.text(effGetVendorString).c_str(),
                static_cast<int>(effect.dispatch(effGetVendorVersion)));
    std::printf("%-12s %s, version %d\n", "unique ID", describePluginId(record.uniqueID).c_str(),
                static_cast<int>(record.version));
    std::printf("%-12s VST %d, category %d\n", "interface",
                static_cast<int>(effect.dispatch(effGetVstVersion)),
                static_cast<int>(effect.dispatch(effGetPlugCategory)));
    // Names the bits of the record's flags; others remain visible in the number printed in front.
    const std::string flags =
        flagNames(record.flags, {{effFlagsHasEditor, "editor"},
                                 {effFlagsCanMono, "mono"},
                                 {effFlagsCanReplacing, "replacing"},
                                 {effFlagsProgramChunks, "program chunks"},
                                 {effFlagsIsSynth, "synth"},
                                 {effFlagsNoSoundInStop, "no sound in stop"},
                                 {effFlagsCanDoubleReplacing, "double replacing"}});
    std::printf("%-12s %s\n", "flags", flags.c_str());
    std::printf("%-12s %d frames\n", "latency", static_cast<int>(record.initialDelay));
    printPins(effect, effGetInputProperties, "inputs", record.numInputs);
    printPins(effect, effGetOutputProperties, "outputs", record.numOutputs);
    printParameters(effect, session.state());
    // Notes appear next to the parameter values they explain, for example a cut-off that was
    // clamped.
    for (const std::string& note : session.state().notes) {
        std::printf("note: %s\n", note.c_str());
    }
    printPrograms(effect);
}
