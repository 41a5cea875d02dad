// The frame's stages and slice loop. Every configuration-dependent choice is a
// stage pointer picked here once, so the per-block code is a fixed call sequence.
#include "dsp/ProcessFrame.h"

#include <algorithm>
#include <cmath>

#include "base/UException.h"
#include "dsp/FloatEnvironment.h"
#include "dsp/SampleLoops.h"

// Host blocks become 64-bit samples in two scratch channels, pass through input gain, input peak,
// core, output gain and output peak, and are then written or added to the host's outputs. Each
// step is called through a pointer; configure and reconfigure set them all from the channel counts
// and host sample width, and the four switches set again those that depend on them. Where no input
// stage is on and the layout allows it, processReplace skips part of this route and works on the
// host buffers directly. Stage pointers are plain members, so they may change only while audio is
// suspended; the peaks are atomics because readPeaks may run beside the audio thread.
static_assert(std::atomic<double>::is_always_lock_free, "peaks need lock-free atomics");

namespace {

// The sample loops for either host sample type.
void widen(const float* from, double* to, int frames) noexcept { widenSamples(from, to, frames); }
// The same name serves both sample types, so readHost compiles for either and the overload decides
// between converting and copying.
void widen(const double* from, double* to, int frames) noexcept { copySamples(from, to, frames); }
void narrow(const double* from, float* to, int frames) noexcept { roundSamples(from, to, frames); }
void narrow(const double* from, double* to, int frames) noexcept { copySamples(from, to, frames); }

// Host buffers of the sliced entries arrive as float pointers; with a 64-bit
// host they point at doubles.
template <typename Sample>
Sample* hostChannel(float* const* host, int channel, int offset) noexcept {
    // The cast comes before the addition so that offset counts real samples: offset 1024 is 4096
    // bytes into a float buffer but 8192 bytes into a double one.
    return reinterpret_cast<Sample*>(host[channel]) + offset;
}

// Only the host side moves by offset; each slice fills the scratch channels from their start.
template <typename Sample, int kChannels>
void readHost(float* const* host, double* const* scratch, int offset, int frames) noexcept {
    for (int c = 0; c < kChannels; ++c)
        widen(hostChannel<Sample>(host, c, offset), scratch[c], frames);
}

template <int kChannels>
void readDouble(double* const* host, double* const* scratch, int offset, int frames) noexcept {
    for (int c = 0; c < kChannels; ++c) widen(host[c] + offset, scratch[c], frames);
}

template <typename Sample, int kChannels>
void replaceHost(const double* const* scratch, float* const* host, int offset,
                 int frames) noexcept {
    for (int c = 0; c < kChannels; ++c)
        narrow(scratch[c], hostChannel<Sample>(host, c, offset), frames);
}

// Adds to what the host buffer already holds, so the caller's earlier content stays in the mix.
template <typename Sample, int kChannels>
void accumulateHost(const double* const* scratch, float* const* host, int offset,
                    int frames) noexcept {
    for (int c = 0; c < kChannels; ++c)
        accumulateSamples(scratch[c], hostChannel<Sample>(host, c, offset), frames);
}

template <int kChannels>
void accumulateDouble(const double* const* scratch, double* const* host, int offset,
                      int frames) noexcept {
    for (int c = 0; c < kChannels; ++c) accumulateSamples(scratch[c], host[c] + offset, frames);
}

// These stand in until configure has run, so the slice loop can call its reader and writer without
// a null test.
void ignoreHostInput(float* const*, double* const*, int, int) noexcept {}
void ignoreDoubleInput(double* const*, double* const*, int, int) noexcept {}
void ignoreHostOutput(const double* const*, float* const*, int, int) noexcept {}
void ignoreDoubleOutput(const double* const*, double* const*, int, int) noexcept {}

// Tables indexed [hostDouble][channels - 1].
constexpr ProcessFrame::HostReader kInputReaders[2][2] = {
    {readHost<float, 1>, readHost<float, 2>}, {readHost<double, 1>, readHost<double, 2>}};
constexpr ProcessFrame::HostWriter kReplaceWriters[2][2] = {
    {replaceHost<float, 1>, replaceHost<float, 2>},
    {replaceHost<double, 1>, replaceHost<double, 2>}};
constexpr ProcessFrame::HostWriter kAccumulateWriters[2][2] = {
    {accumulateHost<float, 1>, accumulateHost<float, 2>},
    {accumulateHost<double, 1>, accumulateHost<double, 2>}};

// Raises the shared maximum to sliceMax unless it is already as high. The only
// other writer is readPeaks, and it writes only 0.0: after one failed exchange
// the value seen is 0.0 and stays so until this thread writes, so the second
// attempt cannot fail and the loop is bounded.
void mergePeak(std::atomic<double>& peak, double sliceMax) noexcept {
    // Relaxed order is enough because the peak is a lone number that announces no other data.
    double seen = peak.load(std::memory_order_relaxed);
    for (int attempt = 0; attempt < 2 && sliceMax > seen; ++attempt) {
        // A failed exchange loads the current value into seen. Example: the peak is 0.5 and
        // sliceMax 0.8; readPeaks swaps in 0.0 after the load, the exchange fails with seen at
        // 0.0, and the second attempt stores 0.8.
        if (peak.compare_exchange_strong(seen, sliceMax, std::memory_order_relaxed)) return;
    }
}

}  // namespace

ProcessFrame::ProcessFrame() noexcept
    : inputReader(ignoreHostInput),
      doubleReader(ignoreDoubleInput),
      accumulateWriter(ignoreHostOutput),
      replaceWriter(ignoreHostOutput),
      doubleAccumulateWriter(ignoreDoubleOutput),
      inputGainStage(&ProcessFrame::noStage),
      outputGainStage(&ProcessFrame::noStage),
      inputPeakStage(&ProcessFrame::noStage),
      outputPeakStage(&ProcessFrame::noStage),
      coreStage(&ProcessFrame::noCore),
      replaceEntry(&ProcessFrame::replaceThroughScratch) {}

ProcessFrame::~ProcessFrame() = default;

// Runs before anything is stored, so a throw leaves the previous counts and stages in force.
void ProcessFrame::checkCounts(int inputs, int outputs) {
    if (inputs < 1 || inputs > kMaxChannels || outputs < 1 || outputs > kMaxChannels) {
        throw UException(UException::kChannelCount);
    }
}

// The stage switches are left as they are, so a stage enabled before this call is picked up by
// chooseStages.
void ProcessFrame::configure(int inputs, int outputs) {
    checkCounts(inputs, outputs);
    numInputs.store(inputs);
    numOutputs.store(outputs);
    for (int c = 0; c < kMaxChannels; ++c) {
        inputGains[c] = 1.0;
        outputGains[c] = 1.0;
        inputPeaks[c].store(0.0);
        outputPeaks[c].store(0.0);
    }
    // Must follow the stores above, because the stages are chosen from the stored counts.
    chooseStages();
}

void ProcessFrame::reconfigure(int inputs, int outputs) {
    checkCounts(inputs, outputs);
    numInputs.store(inputs);
    numOutputs.store(outputs);
    // Also the point where a setHostDouble call made since the last choice takes effect.
    chooseStages();
}

void ProcessFrame::chooseStages() noexcept {
    const int inputs = numInputs.load();
    const int outputs = numOutputs.load();
    // hostDouble may be stored from any thread at any time. It is read once here and remembered,
    // so that readers, writers and the replace entry, even when a switch chooses the latter again
    // later, agree on one sample width.
    hostDoubleChosen = hostDouble.load();
    const int sampleWidth = hostDoubleChosen ? 1 : 0;
    // The tables have two columns, so the counts must already be 1 or 2; both callers check them
    // first. Two inputs on a 32-bit host pick [0][1], readHost<float, 2>.
    inputReader = kInputReaders[sampleWidth][inputs - 1];
    doubleReader = inputs == 1 ? readDouble<1> : readDouble<2>;
    replaceWriter = kReplaceWriters[sampleWidth][outputs - 1];
    accumulateWriter = kAccumulateWriters[sampleWidth][outputs - 1];
    doubleAccumulateWriter = outputs == 1 ? accumulateDouble<1> : accumulateDouble<2>;
    // Two inputs take the stereo core even with one output: it fills both scratch channels and the
    // one-channel writer passes on channel 0 alone.
    if (inputs == 2) {
        coreStage = &ProcessFrame::processStereo;
    } else {
        coreStage = outputs == 1 ? &ProcessFrame::processMono : &ProcessFrame::processMonoToStereo;
    }
    chooseGainStages();
    choosePeakStages();
    chooseReplaceEntry();
}

void ProcessFrame::chooseReplaceEntry() noexcept {
    const int inputs = numInputs.load();
    const int outputs = numOutputs.load();
    // The scratch path is right for every configuration, so it is the starting choice and the
    // shortcuts below replace it only where their conditions hold.
    replaceEntry = &ProcessFrame::replaceThroughScratch;
    // The direct paths run no input stage, so either one being on rules them out. With fewer
    // outputs than inputs, 2 in and 1 out, the stereo core would need a second output buffer that
    // the host need not supply.
    if (inputGainEnabled || inputPeakEnabled || outputs < inputs) return;
    if (!hostDoubleChosen) {
        // The output gain works on doubles, while this path hands back floats straight from the
        // core, so the gain must be off. The output peak may be on. Mono input on 32-bit buffers
        // keeps the scratch path.
        if (inputs == 2 && !outputGainEnabled) replaceEntry = &ProcessFrame::replaceOnHostFloats;
        return;
    }
    // Two inputs arrive here only with two outputs, since the test above has returned for one.
    if (inputs == 2) {
        replaceEntry = &ProcessFrame::replaceOnHostDoubles<2, 2>;
    } else if (inputs == 1) {
        replaceEntry = outputs == 1 ? &ProcessFrame::replaceOnHostDoubles<1, 1>
                                    : &ProcessFrame::replaceOnHostDoubles<1, 2>;
    }
}

// An optional stage for a channel count; none while switched off or before configure.
ProcessFrame::BufferStage ProcessFrame::pickStage(bool enabled, int channels,
                                                  BufferStage oneChannel,
                                                  BufferStage twoChannels) noexcept {
    if (!enabled || channels < 1) return &ProcessFrame::noStage;
    return channels == 1 ? oneChannel : twoChannels;
}

// The switches call this without chooseStages because the readers, writers and core do not depend
// on the enable flags.
void ProcessFrame::chooseGainStages() noexcept {
    inputGainStage =
        pickStage(inputGainEnabled, numInputs.load(), &ProcessFrame::gainStage<1, false>,
                  &ProcessFrame::gainStage<2, false>);
    outputGainStage =
        pickStage(outputGainEnabled, numOutputs.load(), &ProcessFrame::gainStage<1, true>,
                  &ProcessFrame::gainStage<2, true>);
}

void ProcessFrame::choosePeakStages() noexcept {
    inputPeakStage =
        pickStage(inputPeakEnabled, numInputs.load(), &ProcessFrame::peakStage<1, false>,
                  &ProcessFrame::peakStage<2, false>);
    outputPeakStage =
        pickStage(outputPeakEnabled, numOutputs.load(), &ProcessFrame::peakStage<1, true>,
                  &ProcessFrame::peakStage<2, true>);
}

void ProcessFrame::setInputGainEnabled(bool enabled) noexcept {
    inputGainEnabled = enabled;
    chooseGainStages();
    // The replace entry depends on this flag too: left on a direct path, processReplace would skip
    // the stage just enabled.
    chooseReplaceEntry();
}

void ProcessFrame::setOutputGainEnabled(bool enabled) noexcept {
    outputGainEnabled = enabled;
    chooseGainStages();
    chooseReplaceEntry();
}

void ProcessFrame::setInputPeakEnabled(bool enabled) noexcept {
    inputPeakEnabled = enabled;
    choosePeakStages();
    chooseReplaceEntry();
}

// The replace entry stays as it is, because each path measures the output peak: the double path
// through the stage pointer, the float path by testing the flag.
void ProcessFrame::setOutputPeakEnabled(bool enabled) noexcept {
    outputPeakEnabled = enabled;
    choosePeakStages();
}

template <int kChannels, bool kOutput>
void ProcessFrame::gainStage(double* const* channels, int frames) noexcept {
    const double* gains = kOutput ? outputGains : inputGains;
    for (int c = 0; c < kChannels; ++c) {
        for (int i = 0; i < frames; ++i) channels[c][i] = gains[c] * channels[c][i];
    }
}

// Finds the slice's maximum first and touches the shared atomic once per channel, not once per
// sample. Slices with maxima 0.3 and 0.7 leave 0.7, unless readPeaks takes the first in between.
template <int kChannels, bool kOutput>
void ProcessFrame::peakStage(double* const* channels, int frames) noexcept {
    std::atomic<double>* peaks = kOutput ? outputPeaks : inputPeaks;
    for (int c = 0; c < kChannels; ++c)
        mergePeak(peaks[c], largestMagnitude(channels[c], frames, 0.0));
}

void ProcessFrame::noStage(double* const*, int) noexcept {}
void ProcessFrame::noCore(const double* const*, double* const*, int) noexcept {}

void ProcessFrame::processMonoToStereo(const double* const* inputs, double* const* outputs,
                                       int frames) noexcept {
    processMono(inputs, outputs, frames);
    // The copy comes after the core has read all its input, so outputs[1] may be the input buffer
    // itself.
    if (frames > 0) std::copy(outputs[0], outputs[0] + frames, outputs[1]);
}

template <typename HostSample, typename Reader, typename Writer>
void ProcessFrame::processSliced(HostSample** inputs, HostSample** outputs, int frames, Reader read,
                                 Writer write) noexcept {
    // Held by name so that it lasts to the end of the function and covers the conversions as well
    // as the core.
    const ScopedFloatEnvironment environment;
    for (int offset = 0; offset < frames;) {
        // 2500 frames give slices of 1024, 1024 and 452 at offsets 0, 1024 and 2048; a count of
        // zero or less runs none. A slice never exceeds the scratch buffers.
        const int n = std::min(frames - offset, kSliceFrames);
        // From here to the write the order matters: the input peak sees the samples after the
        // input gain, and the core works in place on scratch.
        read(inputs, scratch, offset, n);
        (this->*inputGainStage)(scratch, n);
        (this->*inputPeakStage)(scratch, n);
        (this->*coreStage)(scratch, scratch, n);
        (this->*outputGainStage)(scratch, n);
        (this->*outputPeakStage)(scratch, n);
        // The output peak has been taken by now, so in the accumulating entries it measures what
        // this frame adds, not the host's total.
        write(scratch, outputs, offset, n);
        offset += n;
    }
}

void ProcessFrame::processAccumulate(float** inputs, float** outputs, int frames) noexcept {
    processSliced(inputs, outputs, frames, inputReader, accumulateWriter);
}

void ProcessFrame::processReplace(float** inputs, float** outputs, int frames) noexcept {
    (this->*replaceEntry)(inputs, outputs, frames);
}

void ProcessFrame::replaceThroughScratch(float** inputs, float** outputs, int frames) noexcept {
    processSliced(inputs, outputs, frames, inputReader, replaceWriter);
}

// What the scratch path does, without the two copies: the same slices, so the
// core's end-of-slice work falls on the same samples.
template <int kInputs, int kOutputs>
void ProcessFrame::replaceOnHostDoubles(float** inputs, float** outputs, int frames) noexcept {
    const ScopedFloatEnvironment environment;
    for (int offset = 0; offset < frames;) {
        const int n = std::min(frames - offset, kSliceFrames);
        // Fresh pointer arrays per slice leave the host's own arrays unchanged. For one input and
        // two outputs, in[1] stays null.
        const double* in[kMaxChannels] = {};
        double* out[kMaxChannels] = {};
        for (int c = 0; c < kInputs; ++c) in[c] = hostChannel<double>(inputs, c, offset);
        for (int c = 0; c < kOutputs; ++c) out[c] = hostChannel<double>(outputs, c, offset);
        (this->*coreStage)(in, out, n);
        (this->*outputGainStage)(out, n);
        (this->*outputPeakStage)(out, n);
        offset += n;
    }
}

// A float's magnitude widened is the rounded magnitude of the double it came
// from, and rounding keeps order: the peak read as a float is the same.
void ProcessFrame::replaceOnHostFloats(float** inputs, float** outputs, int frames) noexcept {
    const ScopedFloatEnvironment environment;
    for (int offset = 0; offset < frames;) {
        const int n = std::min(frames - offset, kSliceFrames);
        // Both channels are read unconditionally; chooseReplaceEntry picks this path only for two
        // inputs and two outputs.
        const float* in[kMaxChannels] = {inputs[0] + offset, inputs[1] + offset};
        float* out[kMaxChannels] = {outputs[0] + offset, outputs[1] + offset};
        processStereoFloat(in, out, n);
        // The peak stages take doubles, so the flag is tested here and the float outputs are
        // scanned instead.
        if (outputPeakEnabled) {
            for (int c = 0; c < kMaxChannels; ++c) {
                mergePeak(outputPeaks[c], largestMagnitude(out[c], n, 0.0));
            }
        }
        offset += n;
    }
}

void ProcessFrame::processStereoFloat(const float* const* inputs, float* const* outputs,
                                      int frames) noexcept {
    // Both inputs are in scratch before any output is written, so the host may pass the same
    // buffers for both, even with the channels swapped.
    for (int c = 0; c < kMaxChannels; ++c) widenSamples(inputs[c], scratch[c], frames);
    processStereo(scratch, scratch, frames);
    for (int c = 0; c < kMaxChannels; ++c) roundSamples(scratch[c], outputs[c], frames);
}

// The host's doubles are copied to scratch first, so the input stages leave the caller's inputs
// untouched, unlike in processReplaceDouble.
void ProcessFrame::processAccumulateDouble(double** inputs, double** outputs, int frames) noexcept {
    processSliced(inputs, outputs, frames, doubleReader, doubleAccumulateWriter);
}

// Nothing passes through scratch, so the slice limit does not apply: 5000 frames reach the core in
// one call, where the sliced entries make five.
void ProcessFrame::processReplaceDouble(double** inputs, double** outputs, int frames) noexcept {
    if (frames <= 0) return;
    const ScopedFloatEnvironment environment;
    (this->*inputGainStage)(inputs, frames);
    (this->*inputPeakStage)(inputs, frames);
    (this->*coreStage)(inputs, outputs, frames);
    (this->*outputGainStage)(outputs, frames);
    (this->*outputPeakStage)(outputs, frames);
}

void ProcessFrame::readPeaks(float* out, int n) noexcept {
    const ScopedFloatEnvironment environment;  // the rounding to float is ours, not the caller's
    const int outputs = numOutputs.load();
    // Runs over the outputs, not n. With two outputs and n at 1, channel 1 is cleared but not
    // reported; with n at 4, out[2] and out[3] keep their old content.
    for (int c = 0; c < outputs; ++c) {
        // Reading and clearing in one step leaves no gap in which a newly merged peak could be
        // wiped unseen.
        const double peak = outputPeaks[c].exchange(0.0);
        if (c < n) out[c] = static_cast<float>(peak);
    }
}

double ProcessFrame::getInputPeak(int channel) const noexcept {
    // A channel outside 0..1 answers 0.0, the same as silence.
    return channel >= 0 && channel < kMaxChannels ? inputPeaks[channel].load() : 0.0;
}
