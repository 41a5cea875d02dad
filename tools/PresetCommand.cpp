// Saving goes through the plug-in (its chunk, its IDs); showing reads the
// file alone, so it also describes presets of other plug-ins.
#include "tools/PresetCommand.h"

#include <cstdio>

#include "params/CutoffLimits.h"
#include "tools/EffectSession.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/PresetTransfer.h"
#include "tools/ProgramChunk.h"

namespace {

constexpr int kSaveBlockSize = 1024;

// The slope is 6 dB/Oct for each order: order 4 prints as 24 dB/Oct.
void printValues(const char* lead, const ProgramValues& values) {
    std::printf("%sleft %g Hz, right %g Hz, slope %g dB/Oct (order %g)\n", lead,
                static_cast<double>(values.leftCutoff), static_cast<double>(values.rightCutoff),
                static_cast<double>(values.order) * 6.0, static_cast<double>(values.order));
}

void printParameters(const char* lead, const PresetFile& program) {
    std::printf("%s\"%s\", %zu normalized values:", lead, program.name.c_str(),
                program.parameters.size());
    for (float value : program.parameters) {
        std::printf(" %g", static_cast<double>(value));
    }
    std::printf("\n");
}

// A chunk that does not decode is no error: a program then shows only its name, and a bank shows
// no further lines.
void printChunk(const PresetFile& preset) {
    if (preset.kind == PresetKind::kProgram) {
        std::printf("program \"%s\"\n", preset.name.c_str());
        if (const auto values = ProgramChunk::decodeProgram(preset.chunk)) {
            printValues("  ", *values);
        }
        return;
    }
    if (const auto bank = ProgramChunk::decodeBank(preset.chunk)) {
        for (std::size_t p = 0; p < bank->size(); ++p) {
            std::printf("  program %zu: ", p);
            printValues("", (*bank)[p]);
        }
    }
}

}  // namespace

// The file name, the sample rate and a clash between input and output are checked before a plug-in
// instance is made, and the output is opened only once the preset is captured. A failure in any of
// these steps therefore leaves an existing file as it was.
void runPresetSave(const PresetSaveOptions& options) {
    const PresetKind kind = PresetTransfer::kindForName(options.file);
    options.settings.check(options.sampleRate);
    // The preset named in the settings is an input of this command, so it may not also be the file
    // written.
    if (!options.settings.preset.empty()) {
        OutputFile::refuseInput(options.settings.preset, options.file);
    }
    // This instance runs at the rate asked for and serves only to print the state there. The file
    // is made from the second one below, so a cut-off printed here can be lower than the one
    // saved.
    EffectSession session(options.module, options.settings, static_cast<float>(options.sampleRate),
                          kSaveBlockSize, false);
    session.printState();
    // Setting a rate clamps the current program's cut-offs to it; the file
    // is made by an instance at the highest rate the plug-in serves, so it
    // keeps the values given, and the factory's where none were.
    EffectSession keeper(options.module, options.settings, kMaxSampleRate, kSaveBlockSize, false);
    const PresetFile preset = PresetTransfer::capture(keeper.effect(), kind);
    Interruption::check();
    OutputFile output(options.file);
    output.write(preset.serialize());
    output.commit();
    std::printf("wrote %s (%s):\n", options.file.c_str(),
                kind == PresetKind::kBank ? "the bank" : "the current program");
    // Decodes the captured chunk again instead of echoing the options, so the lines show what was
    // stored.
    printChunk(preset);
}

// No plug-in is loaded and PresetTransfer::checkFits is not called, so a foreign plug-in ID is
// simply printed.
void runPresetShow(const std::string& file) {
    const PresetFile preset = PresetTransfer::readFile(file);
    const bool chunk = preset.form == PresetForm::kChunk;
    const bool bank = preset.kind == PresetKind::kBank;
    std::printf("%s: %s, %s, format version %d\n", file.c_str(),
                bank ? "bank (.fxb)" : "program (.fxp)", chunk ? "opaque chunk" : "parameter list",
                static_cast<int>(preset.formatVersion));
    std::printf("plug-in ID %s, plug-in version %d\n", describePluginId(preset.pluginId).c_str(),
                static_cast<int>(preset.pluginVersion));
    // For a bank in chunk form the program count is the header's own figure, which nothing
    // compares with the chunk. A bank of format version 1 shows current program 0.
    if (bank) {
        std::printf("%d programs, current program %d\n", static_cast<int>(preset.count),
                    static_cast<int>(preset.currentProgram));
    }
    if (chunk) {
        std::printf("chunk of %zu bytes\n", preset.chunk.size());
        printChunk(preset);
    } else if (bank) {
        for (std::size_t p = 0; p < preset.programs.size(); ++p) {
            std::printf("  program %zu: ", p);
            printParameters("", preset.programs[p]);
        }
    } else {
        printParameters("program ", preset);
    }
}
