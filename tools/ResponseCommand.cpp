// Measures once, then writes each asked-for file whole.
#include "tools/ResponseCommand.h"

#include <cstdio>
#include <functional>

#include "tools/EffectSession.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/ProgramChunk.h"
#include "tools/ResponseMeasurement.h"
#include "tools/ResponsePlot.h"
#include "tools/ToolError.h"

namespace {

constexpr int kMeasureBlockSize = 4096;

PlotMarks marksFor(HostedEffect& effect, const EffectState& state, int sampleRate) {
    PlotMarks marks;
    marks.title = "toVera " + state.describe() + ", at " + std::to_string(sampleRate) + " Hz";
    if (const auto values = ProgramChunk::decodeProgram(effect.chunk(true))) {
        marks.leftCutoff = static_cast<double>(values->leftCutoff);
        marks.rightCutoff = static_cast<double>(values->rightCutoff);
    }
    return marks;
}

// Nothing to do for an output that was not asked for.
void writeOutput(const std::string& path, const std::function<void(OutputFile&)>& fill) {
    if (path.empty()) {
        return;
    }
    OutputFile file(path);
    fill(file);
    file.commit();
    std::printf("wrote %s\n", path.c_str());
}

}  // namespace

void runResponse(const ResponseOptions& options) {
    if (options.png.empty() && options.svg.empty() && options.csv.empty()) {
        throw ToolError::usage("response needs an output: --png, --svg or --csv");
    }
    options.settings.check(options.sampleRate);
    EffectSession session(options.module, options.settings, static_cast<float>(options.sampleRate),
                          kMeasureBlockSize, true);
    session.printState();
    HostedEffect& effect = session.effect();
    effect.resume(2, 2);
    const ResponseCurve curve =
        ResponseMeasurement::measure(effect, options.sampleRate, kMeasureBlockSize);
    effect.suspend();
    const PlotMarks marks = marksFor(effect, session.state(), options.sampleRate);
    Interruption::check();

    writeOutput(options.png, [&](OutputFile& file) { ResponsePlot::writePng(curve, marks, file); });
    writeOutput(options.svg, [&](OutputFile& file) { ResponsePlot::writeSvg(curve, marks, file); });
    writeOutput(options.csv, [&](OutputFile& file) {
        const std::string text = curve.toCsv();
        file.write(text.data(), text.size());
    });
}
