// tovera, the command-line host of the toVera plug-in: parses the command
// line and runs one command; every failure ends as one line on stderr.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/AudioFormat.h"
#include "tools/EditorCommand.h"
#include "tools/InfoCommand.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/PresetCommand.h"
#include "tools/ProcessCommand.h"
#include "tools/ResponseCommand.h"
#include "tools/ToolError.h"

namespace {

// Like the helpers below, this binds an option to the caller's variable by reference. The variable
// must live until parsing is done, and it keeps its default when the option is not given.
void addModuleOption(CLI::App* command, std::string& module) {
    command->add_option("--module", module,
                        "plug-in module to load (default: $TOVERA_MODULE, or the built one)");
}

// Kept apart from addSettingsAndRateOptions because the process command takes these and the value
// options without --rate.
void addProgramOptions(CLI::App* command, EffectSettings& settings) {
    command->add_option("--program", settings.program, "program to start from (0 to 3)");
    command->add_option("--preset", settings.preset, "apply a preset file (.fxp or .fxb)");
}

void addValueOptions(CLI::App* command, EffectSettings& settings) {
    command->add_option("--left", settings.leftCutoff, "left cut-off in Hz");
    command->add_option("--right", settings.rightCutoff, "right cut-off in Hz");
    command->add_option("--slope", settings.slope,
                        "slope in dB/Oct: 6, 12, 18, 24, 36, 48, 72, 96, 144 or 192");
}

// What every command that runs the plug-in without an audio file takes.
void addSettingsAndRateOptions(CLI::App* command, EffectSettings& settings, int& rate) {
    addProgramOptions(command, settings);
    addValueOptions(command, settings);
    // Shows the variable's present value as the default in the help, so the default has to be set
    // before this call.
    command->add_option("--rate", rate, "sample rate the plug-in runs at")->capture_default_str();
}

// Ends a run whose text went to stdout: what did not get there (a full disk,
// a closed file) fails the run, which would otherwise look like one that
// printed all it should. When stdout is kept for audio, the text goes to
// stderr instead, and the audio's own writes are checked where they happen.
int finishStandardOutput(int status) {
    if (OutputFile::standardOutputReserved()) {
        std::fflush(stdout);
        return status;
    }
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    if (closed && !failedBefore) {
        return status;
    }
    // errno is 0 when the failed write was earlier and nothing was left.
    const int reason = closed ? 0 : errno;
    std::fprintf(stderr, "tovera: cannot write standard output%s%s\n", reason != 0 ? ": " : "",
                 reason != 0 ? std::strerror(reason) : "");
    return ToolError::kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    Interruption::install();
    CLI::App app{"The toVera high-pass filter plug-in on the command line.", "tovera"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("tovera ") + TOVERA_VERSION);

    ProcessOptions process;
    CLI::App* processCommand = app.add_subcommand("process", "filter an audio file");
    // IN... OUT: CLI11 gives one vector to positionals of any count, so OUT
    // is taken from its end after parsing.
    std::vector<std::string> processFiles;
    processCommand
        ->add_option("IN... OUT", processFiles,
                     "IN: audio file to filter, - for standard input; or several files or "
                     "folders, each file filtered into the output folder. OUT: filtered file "
                     "to write, - for standard output (a device or FIFO is written in place); "
                     "for several inputs, the folder to write into")
        ->required();
    addProgramOptions(processCommand, process.settings);
    addValueOptions(processCommand, process.settings);
    processCommand->add_flag("--double", process.doublePrecision,
                             "64-bit host buffers through the 64-bit process callback");
    processCommand->add_option("--block", process.blockSize, "host block size in frames")
        ->capture_default_str()
        ->check(CLI::Range(1, 1 << 20));
    processCommand->add_option("--type", process.type,
                               "output container as an extension (wav, flac, ogg, au...), for - "
                               "or a name without one (default: the name's, else the input's)");
    processCommand->add_option("--format", process.format,
                               "output sample encoding: " + AudioFormat::encodingNames() +
                                   " (default: the input's, or the nearest the container holds)");
    processCommand->add_flag("--overwrite", process.overwrite,
                             "with several inputs: replace outputs that exist (default: such a "
                             "file fails)");
    processCommand
        ->add_option("--jobs", process.jobs, "with several inputs: files at once (default: cores)")
        ->check(CLI::Range(1, 1024));
    addModuleOption(processCommand, process.module);

    InfoOptions info;
    CLI::App* infoCommand = app.add_subcommand("info", "what the plug-in says about itself");
    addSettingsAndRateOptions(infoCommand, info.settings, info.sampleRate);
    addModuleOption(infoCommand, info.module);

    CLI::App* presetCommand = app.add_subcommand("preset", "write or show .fxp and .fxb files");
    presetCommand->require_subcommand(1);
    PresetSaveOptions save;
    CLI::App* saveCommand = presetCommand->add_subcommand(
        "save", "write the current program (.fxp) or the bank (.fxb)");
    saveCommand->add_option("FILE", save.file, "preset file to write")->required();
    addSettingsAndRateOptions(saveCommand, save.settings, save.sampleRate);
    addModuleOption(saveCommand, save.module);
    std::string showFile;
    CLI::App* showCommand = presetCommand->add_subcommand("show", "print what a preset holds");
    showCommand->add_option("FILE", showFile, "preset file to read")->required();

    ResponseOptions response;
    CLI::App* responseCommand =
        app.add_subcommand("response", "plot the magnitude response measured through the plug-in");
    addSettingsAndRateOptions(responseCommand, response.settings, response.sampleRate);
    responseCommand->add_option("--png", response.png, "write the plot as PNG");
    responseCommand->add_option("--svg", response.svg, "write the plot as SVG");
    responseCommand->add_option("--csv", response.csv, "write the measured curve as CSV");
    addModuleOption(responseCommand, response.module);

    EditorOptions editor;
    CLI::App* editorCommand =
        app.add_subcommand("editor", "draw the plug-in's editor, without a window, as PNG");
    addSettingsAndRateOptions(editorCommand, editor.settings, editor.sampleRate);
    editorCommand->add_option("--png", editor.png, "write the picture as PNG")->required();
    addModuleOption(editorCommand, editor.module);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            // --help, --version. CLI11 flushes std::cout line by line, and
            // the reason of a failed flush is gone by the end: the text goes
            // to stdout in one piece, whose failure keeps its errno.
            std::ostringstream text;
            const int status = app.exit(e, text);
            std::fputs(text.str().c_str(), stdout);
            return finishStandardOutput(status);
        }
        std::fprintf(stderr, "tovera: %s\n", e.what());
        return ToolError::kUsage;
    }

    try {
        if (*processCommand) {
            if (processFiles.size() < 2) {
                throw ToolError::usage("OUT is required");
            }
            process.output = processFiles.back();
            processFiles.pop_back();
            process.inputs = processFiles;
            runProcess(process);
        } else if (*infoCommand) {
            runInfo(info);
        } else if (*saveCommand) {
            runPresetSave(save);
        } else if (*showCommand) {
            runPresetShow(showFile);
        } else if (*responseCommand) {
            runResponse(response);
        } else if (*editorCommand) {
            runEditor(editor);
        }
    } catch (const ToolError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "tovera: %s\n", e.what());
        return e.exitCode();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "tovera: %s\n", e.what());
        return ToolError::kFailure;
    }
    return finishStandardOutput(0);
}
