// Reads, filters and writes block by block, in the sample width the host
// gives the plug-in; mono files run on a one-input, one-output configuration.
#include "tools/ProcessCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "tools/AudioFile.h"
#include "tools/AudioFormat.h"
#include "tools/EffectSession.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/ProgressBar.h"
#include "tools/Report.h"
#include "tools/ToolError.h"

namespace {

// Runs the command for a single file, or hands several inputs or a folder to runBatch, whose
// workers come back into processFile once per job. processFile settles everything that may refuse
// the run before it opens the output, then lets filter move the audio from reader to effect to
// writer. The totals gathered here on the way are what printSummary turns into the closing lines
// and warnings. The output gets its final name only after the writer is closed, so an exception on
// the way leaves no half-made regular file.
struct RunTotals {
    std::int64_t frames = 0;
    double peak = 0.0;  // of the finite output samples
    std::int64_t beyondFullScale = 0;
    std::int64_t nonFiniteInput = 0;
    std::int64_t nonFiniteOutput = 0;
};

// Host buffers of one sample width; channel 1 exists even for mono files,
// since the plug-in declares two of each.
//
// With clipped set (every encoding but float and double PCM), a non-finite
// output sample is written as 0 and the others within full scale: libsndfile
// clips integers itself, but hands lossy encoders what it gets, and they turn
// a NaN or a huge value into noise in both channels, or abort.
template <typename Sample>
RunTotals filter(AudioReader& reader, AudioWriter& writer, HostedEffect& effect, int blockSize,
                 bool clipped, const FileProgress& progress) {
    // Must be 1 or 2, as processFile has checked: it indexes the two-element buffer arrays below.
    const auto channels = static_cast<std::size_t>(reader.channels());
    const auto block = static_cast<std::size_t>(blockSize);
    std::vector<Sample> interleaved(block * channels);
    // The vectors start as zeros, and a mono file never writes in[1], so the second input stays
    // silent.
    std::vector<Sample> in[2] = {std::vector<Sample>(block), std::vector<Sample>(block)};
    std::vector<Sample> out[2] = {std::vector<Sample>(block), std::vector<Sample>(block)};
    Sample* inputs[2] = {in[0].data(), in[1].data()};
    Sample* outputs[2] = {out[0].data(), out[1].data()};
    RunTotals totals;
    for (;;) {
        // The last block may be short. From here on the count read is used, not blockSize, so
        // stale samples from the block before are not written.
        const auto frames = static_cast<std::size_t>(reader.read(interleaved.data(), blockSize));
        if (frames == 0) {
            break;
        }
        for (std::size_t i = 0; i < frames; ++i) {
            for (std::size_t c = 0; c < channels; ++c) {
                const Sample x = interleaved[i * channels + c];
                // Counted only: the plug-in still gets the value as it stands in the file.
                totals.nonFiniteInput += std::isfinite(x) ? 0 : 1;
                in[c][i] = x;
            }
        }
        effect.process(inputs, outputs, static_cast<int>(frames));
        for (std::size_t i = 0; i < frames; ++i) {
            for (std::size_t c = 0; c < channels; ++c) {
                Sample y = out[c][i];
                if (!std::isfinite(y)) {
                    ++totals.nonFiniteOutput;
                    interleaved[i * channels + c] = clipped ? Sample(0) : y;
                    // Skips the statistics, since one infinity would otherwise remain the peak for
                    // the rest of the file.
                    continue;
                }
                // Peak and overshoot are taken before clamping, so the summary tells how far the
                // signal went: a sample of 1.5 is written as 1.0 in a clipped format, yet counts
                // as beyond full scale and gives a peak of +3.5 dBFS. Exactly 1.0 does not count.
                const double magnitude = std::fabs(static_cast<double>(y));
                totals.peak = std::max(totals.peak, magnitude);
                totals.beyondFullScale += magnitude > 1.0 ? 1 : 0;
                interleaved[i * channels + c] = clipped ? std::clamp(y, Sample(-1), Sample(1)) : y;
            }
        }
        writer.write(interleaved.data(), static_cast<std::int64_t>(frames));
        totals.frames += static_cast<std::int64_t>(frames);
        // Passes the running total, not the size of this block: three full blocks of 512 report
        // 512, 1024 and 1536. The batch relies on this when it subtracts what it has already
        // counted.
        progress(totals.frames);
        Interruption::check();
    }
    return totals;
}

// Full scale, 1.0, gives "+0.0 dBFS" and 0.5 gives "-6.0 dBFS". Silence or no frames at all is
// handled apart, since the logarithm of 0 is minus infinity.
std::string decibels(double peak) {
    if (peak <= 0.0) {
        return "-inf dBFS";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20.0 * std::log10(peak));
    return text;
}

std::string samples(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " sample" : " samples");
}

// For example, 441000 frames at 44100 Hz are 10 s of audio; done in 0.5 s, that is 20x real time.
// A measured time of zero shows as 0x instead of dividing by it.
void printSummary(const RunTotals& totals, double sampleRate, double seconds, int format) {
    const double audioSeconds = static_cast<double>(totals.frames) / sampleRate;
    const double speed = seconds > 0.0 ? audioSeconds / seconds : 0.0;
    report("%lld %s (%.2f s of audio) in %.2f s, %.0fx real time, output peak %s\n",
           static_cast<long long>(totals.frames), totals.frames == 1 ? "frame" : "frames",
           audioSeconds, seconds, speed, decibels(totals.peak).c_str());
    // Either count alone brings the warning, so the input part may read "0 samples" when only the
    // output went bad.
    if (totals.nonFiniteInput > 0 || totals.nonFiniteOutput > 0) {
        report("warning: the input holds %s that %s not finite (NaN or infinity); ",
               samples(totals.nonFiniteInput).c_str(), totals.nonFiniteInput == 1 ? "is" : "are");
        if (AudioFormat::clipsAtFullScale(format)) {
            report("%s of the output, not finite either, were written as 0\n",
                   samples(totals.nonFiniteOutput).c_str());
        } else {
            report("%s of the output are not finite either\n",
                   samples(totals.nonFiniteOutput).c_str());
        }
    }
    if (totals.beyondFullScale == 0) {
        return;
    }
    // Asks the same question that set clipped for filter, so the wording matches what was done to
    // the samples.
    if (AudioFormat::clipsAtFullScale(format)) {
        report("warning: the output clipped: %lld samples beyond full scale were clipped\n",
               static_cast<long long>(totals.beyondFullScale));
    } else {
        report(
            "warning: the output peaks above full scale; it will clip when converted "
            "to integers\n");
    }
}

bool isPipe(const std::string& path) {
    if (path == OutputFile::kStandardOutput) {
        return OutputFile::isPipe(STDOUT_FILENO);
    }
    struct stat status {};
    // A name that does not exist yet fails stat and counts as no pipe: a regular file will be made
    // there.
    return stat(path.c_str(), &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

// An output that holds no bytes is no audio file: some containers (FLAC)
// write nothing at all for no frames.
void refuseEmpty(const OutputFile& output, const std::string& input, int format) {
    struct stat status {};
    // A stream is exempt, as its size says nothing about what was sent through it.
    if (!output.isStream() && fstat(output.descriptor(), &status) == 0 && status.st_size == 0) {
        throw ToolError(input + " holds no audio frames, and " + AudioFormat::describe(format) +
                        " has no form for an empty file; nothing was written");
    }
}

}  // namespace

void processFile(const ProcessOptions& options, const std::string& input,
                 const std::string& outputPath, const FileProgress& onProgress) {
    // Asked before reserveStandardOutput, after which stdout is stderr and the answer would
    // concern the wrong descriptor.
    const bool pipeOutput = isPipe(outputPath);
    OutputFile::reserveStandardOutput({outputPath});
    AudioReader reader(input);
    const int channels = reader.channels();
    if (channels < 1 || channels > 2) {
        throw ToolError(input + " has " + std::to_string(channels) +
                        " channels; the plug-in filters mono or stereo files");
    }
    options.settings.check(reader.sampleRate());
    // Has to come before the OutputFile is made, while the input is still untouched.
    OutputFile::refuseInput(input, outputPath);
    const OutputFormat chosen = AudioFormat::chooseOutput(
        reader.format(), channels, reader.sampleRate(), outputPath, options.type, options.format);
    const int format = chosen.format;
    if (pipeOutput && !AudioFormat::canStream(format)) {
        throw ToolError::usage(AudioFormat::describe(format) +
                               " cannot be written into a pipe; these types can: " +
                               AudioFormat::streamableTypes() + " (choose one with --type)");
    }

    // Loading the plug-in before opening the output means a module that fails leaves no file
    // behind.
    EffectSession session(options.module, options.settings, static_cast<float>(reader.sampleRate()),
                          options.blockSize, options.doublePrecision);
    HostedEffect& effect = session.effect();
    if (options.doublePrecision && !effect.hasDoubleProcess()) {
        throw ToolError("the plug-in offers no 64-bit process callback");
    }
    session.printState();
    if (channels == 1) {
        report("mono input: the plug-in runs one channel with the left settings\n");
    }

    OutputFile output(outputPath);
    // Declared after output, so it is destroyed first when an exception unwinds, while the
    // OutputFile it was given still exists.
    AudioWriter writer(output, outputPath, format, channels, reader.sampleRate());
    effect.resume(channels, channels);
    // Without a caller's progress, the file has a bar of its own.
    std::optional<ProgressBar> bar;
    if (!onProgress) {
        bar.emplace(reader.frames(), reader.sampleRate());
    }
    // Holds bar by reference and is used only where a bar was made; both live until the end of
    // this function.
    const FileProgress progress =
        onProgress ? onProgress : [&](std::int64_t done) { bar->update(done); };
    auto finishBar = [&] {
        if (bar) {
            bar->finish();
        }
    };
    // The time covers filtering and closing the file, not loading the plug-in.
    const auto start = std::chrono::steady_clock::now();
    const bool clipped = AudioFormat::clipsAtFullScale(format);
    RunTotals totals;
    try {
        totals = options.doublePrecision
                     ? filter<double>(reader, writer, effect, options.blockSize, clipped, progress)
                     : filter<float>(reader, writer, effect, options.blockSize, clipped, progress);
    } catch (...) {
        // Ends the bar before the error travels on to whoever prints it.
        finishBar();
        throw;
    }
    finishBar();
    effect.suspend();
    // Closed before the size is looked at and before the commit, so both see the finished file.
    writer.close();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Last chance to stop: an interruption noticed here leaves the temporary file uncommitted, and
    // the destructor of output removes it.
    Interruption::check();
    if (totals.frames == 0) {
        refuseEmpty(output, input, format);
    }
    output.commit();
    // Printed only after the commit, so a failed rename never claims a written file.
    report("wrote %s (%s)\n",
           outputPath == OutputFile::kStandardOutput ? "standard output" : outputPath.c_str(),
           AudioFormat::describe(format).c_str());
    if (!chosen.substitution.empty()) {
        report("note: %s\n", chosen.substitution.c_str());
    }
    printSummary(totals, reader.sampleRate(), elapsed.count(), format);
}

void runProcess(const ProcessOptions& options) {
    if (options.isBatch()) {
        runBatch(options);
        return;
    }
    // Exactly one input is left here, since isBatch is true for any other number, none included.
    // The null callback gives the file its own progress bar.
    processFile(options, options.inputs.front(), options.output, nullptr);
}
