// Measures once, then writes each asked-for file whole.
#include "tools/ResponseCommand.h"

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "tools/EffectSession.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/ProgramChunk.h"
#include "tools/ResponseMeasurement.h"
#include "tools/ResponsePlot.h"
#include "tools/ToolError.h"

namespace {

// Used both to open the session and to feed the measurement, so the plug-in gets no block longer
// than the size it was opened with. At 44100 Hz the first 262144 samples take 64 blocks.
constexpr int kMeasureBlockSize = 4096;

PlotMarks marksFor(HostedEffect& effect, const EffectState& state, int sampleRate) {
    PlotMarks marks;
    marks.title = "toVera " + state.describe() + ", at " + std::to_string(sampleRate) + " Hz";
    // The cut-offs come from the plug-in's own state, not from the options, so they also hold when
    // a program or preset set them. If the chunk does not decode, both marks stay empty.
    if (const auto values = ProgramChunk::decodeProgram(effect.chunk(true))) {
        marks.leftCutoff = static_cast<double>(values->leftCutoff);
        marks.rightCutoff = static_cast<double>(values->rightCutoff);
    }
    return marks;
}

// One asked-for output and how to fill it.
struct Output {
    // Refers to a string in the caller's options, which must outlive this entry.
    const std::string& path;
    std::function<void(OutputFile&)> fill;
};

// Two outputs into one file would both report it written, and the one
// committed last would be all it holds.
void refuseSharedFiles(const ResponseOptions& options) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--png", &options.png}, {"--svg", &options.svg}, {"--csv", &options.csv}};
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        // Starting at i + 1 compares each pair once: png with svg, png with csv, svg with csv.
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            const std::string& a = *outputs[i].second;
            const std::string& b = *outputs[j].second;
            if (!a.empty() && !b.empty() && a != OutputFile::kStandardOutput &&
                OutputFile::resolvedPath(a) == OutputFile::resolvedPath(b)) {
                throw ToolError::usage(std::string(outputs[i].first) + " and " + outputs[j].first +
                                       " name the same file " + b +
                                       "; each output needs a file of its own");
            }
        }
    }
}

}  // namespace

// Cheap checks of the options come first, so a bad command line fails before the plug-in is opened
// and measured.
void runResponse(const ResponseOptions& options) {
    if (options.png.empty() && options.svg.empty() && options.csv.empty()) {
        throw ToolError::usage("response needs an output: --png, --svg or --csv");
    }
    // Has to precede printState and the later printf: once standard output is kept for a picture
    // or the data, text must not mix into it.
    OutputFile::reserveStandardOutput({options.png, options.svg, options.csv});
    refuseSharedFiles(options);
    options.settings.check(options.sampleRate);
    EffectSession session(options.module, options.settings, static_cast<float>(options.sampleRate),
                          kMeasureBlockSize, true);
    session.printState();
    HostedEffect& effect = session.effect();
    // The measurement requires an effect already resumed with two inputs and two outputs.
    effect.resume(2, 2);
    const ResponseCurve curve =
        ResponseMeasurement::measure(effect, options.sampleRate, kMeasureBlockSize);
    effect.suspend();
    const PlotMarks marks = marksFor(effect, session.state(), options.sampleRate);
    Interruption::check();

    // All outputs are opened before any is written and committed only when
    // all are written: a bad name leaves none of them behind.
    const Output outputs[] = {
        {options.png, [&](OutputFile& file) { ResponsePlot::writePng(curve, marks, file); }},
        {options.svg, [&](OutputFile& file) { ResponsePlot::writeSvg(curve, marks, file); }},
        {options.csv, [&](OutputFile& file) {
             const std::string text = curve.toCsv();
             file.write(text.data(), text.size());
         }}};
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const Output& output : outputs) {
        // An output not asked for still gets a null entry, so files[i] keeps matching outputs[i]
        // in the loops below.
        files.push_back(output.path.empty() ? nullptr : std::make_unique<OutputFile>(output.path));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i]) {
            outputs[i].fill(*files[i]);
        }
    }
    // The last check before the commits; none is made between them, so an interruption noticed
    // here leaves no output committed.
    Interruption::check();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i]) {
            files[i]->commit();
            // Reached only once commit has returned, so a commit that throws is not reported as
            // written.
            std::printf("wrote %s\n", outputs[i].path.c_str());
        }
    }
}
