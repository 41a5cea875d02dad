// ProcessFrame: stands between the host's audio callbacks and a filter core that
// only knows 64-bit samples. Converts 32- or 64-bit host buffers, cuts blocks
// into slices of at most 1024 frames and runs the stages chosen for the channel
// counts, so that the block loop itself makes no decisions.
#pragma once

#include <atomic>

class ProcessFrame {
public:
    static constexpr int kSliceFrames = 1024;
    static constexpr int kMaxChannels = 2;

    ProcessFrame() noexcept;
    virtual ~ProcessFrame();
    ProcessFrame(const ProcessFrame&) = delete;
    ProcessFrame& operator=(const ProcessFrame&) = delete;

    // [host, suspended] Once, before any audio. Counts outside 1..2 throw
    // UException kChannelCount and change nothing.
    void configure(int inputs, int outputs);
    // [host, suspended] The host's resume: new counts, every
    // stage chosen again; peaks and scratch stay. Same check as configure.
    void reconfigure(int inputs, int outputs);

    // Nothing calls it; kept for subclasses.
    virtual void spareHook() noexcept {}
    // [host, suspended] The subclass clears its filter state.
    virtual void resetState() noexcept {}

    // [audio] Sliced entries on the host's buffers, which hold 32-bit
    // samples, or 64-bit ones when hostDouble was set at the last (re)configure.
    virtual void processAccumulate(float** inputs, float** outputs, int frames) noexcept;
    virtual void processReplace(float** inputs, float** outputs, int frames) noexcept;
    // [audio] Sliced entry on 64-bit buffers, adds into the outputs.
    virtual void processAccumulateDouble(double** inputs, double** outputs, int frames) noexcept;
    // [audio] The whole block at once on 64-bit buffers: no conversion, no
    // slicing; input stages act on the caller's inputs in place. With two inputs
    // the host supplies two output buffers.
    virtual void processReplaceDouble(double** inputs, double** outputs, int frames) noexcept;

    // [audio] The cores; they work in place when inputs and outputs are the same.
    virtual void processMono(const double* const* inputs, double* const* outputs,
                             int frames) noexcept = 0;
    virtual void processMonoToStereo(const double* const* inputs, double* const* outputs,
                                     int frames) noexcept;  // mono, then channel 0 copied to 1
    virtual void processStereo(const double* const* inputs, double* const* outputs,
                               int frames) noexcept = 0;
    // [audio] processStereo on 32-bit buffers (at most kSliceFrames): each
    // input widened, each output rounded to the nearest float, as the sliced
    // entries do it; here through the scratch buffers, a subclass may do it
    // as it goes.
    virtual void processStereoFloat(const float* const* inputs, float* const* outputs,
                                    int frames) noexcept;

    // [host, suspended] Switch an optional stage; each chooses
    // its pair of stages again.
    virtual void setInputGainEnabled(bool enabled) noexcept;
    virtual void setOutputGainEnabled(bool enabled) noexcept;
    virtual void setInputPeakEnabled(bool enabled) noexcept;
    virtual void setOutputPeakEnabled(bool enabled) noexcept;

    // [any thread] Copies the first min(n, outputs)
    // output peaks into out and clears all of them, in one atomic take per
    // channel, so that no peak is lost or reported twice.
    void readPeaks(float* out, int n) noexcept;
    // [any thread] The input peak of a channel so far (not cleared).
    double getInputPeak(int channel) const noexcept;

    // [any thread] Whether the sliced entries' host buffers hold 64-bit samples;
    // the readers and writers follow it at the next (re)configure.
    void setHostDouble(bool isDouble) noexcept { hostDouble.store(isDouble); }
    bool getHostDouble() const noexcept { return hostDouble.load(); }

    // [any thread]
    int getNumInputs() const noexcept { return numInputs.load(); }
    int getNumOutputs() const noexcept { return numOutputs.load(); }

    using HostReader = void (*)(float* const* host, double* const* scratch, int offset,
                                int frames) noexcept;
    using DoubleReader = void (*)(double* const* host, double* const* scratch, int offset,
                                  int frames) noexcept;
    using HostWriter = void (*)(const double* const* scratch, float* const* host, int offset,
                                int frames) noexcept;
    using DoubleWriter = void (*)(const double* const* scratch, double* const* host, int offset,
                                  int frames) noexcept;

private:
    using BufferStage = void (ProcessFrame::*)(double* const* channels, int frames) noexcept;
    using CoreStage = void (ProcessFrame::*)(const double* const* inputs, double* const* outputs,
                                             int frames) noexcept;
    using ReplaceEntry = void (ProcessFrame::*)(float** inputs, float** outputs,
                                                int frames) noexcept;

    static void checkCounts(int inputs, int outputs);
    void chooseStages() noexcept;
    void chooseReplaceEntry() noexcept;
    static BufferStage pickStage(bool enabled, int channels, BufferStage oneChannel,
                                 BufferStage twoChannels) noexcept;
    void chooseGainStages() noexcept;
    void choosePeakStages() noexcept;

    template <int kChannels, bool kOutput>
    void gainStage(double* const* channels, int frames) noexcept;
    template <int kChannels, bool kOutput>
    void peakStage(double* const* channels, int frames) noexcept;
    void noStage(double* const* channels, int frames) noexcept;
    void noCore(const double* const* inputs, double* const* outputs, int frames) noexcept;

    // The slice loop shared by the three sliced entries.
    template <typename HostSample, typename Reader, typename Writer>
    void processSliced(HostSample** inputs, HostSample** outputs, int frames, Reader read,
                       Writer write) noexcept;
    // processReplace: through the scratch buffers, or, on 64-bit host buffers
    // with no input stage and an output for every core output, slice by slice
    // from the host's inputs straight into its outputs.
    void replaceThroughScratch(float** inputs, float** outputs, int frames) noexcept;
    template <int kInputs, int kOutputs>
    void replaceOnHostDoubles(float** inputs, float** outputs, int frames) noexcept;
    // Stereo on 32-bit host buffers with no gain stage: the same slices, the
    // core converting as it goes, the output peak taken from the floats.
    void replaceOnHostFloats(float** inputs, float** outputs, int frames) noexcept;

    std::atomic<int> numInputs{0};
    std::atomic<int> numOutputs{0};
    std::atomic<bool> hostDouble{false};
    bool inputPeakEnabled = false;
    bool outputPeakEnabled = false;
    bool inputGainEnabled = false;
    bool outputGainEnabled = false;

    double inputGains[kMaxChannels] = {1.0, 1.0};  // never changed: kept for the stage
    double outputGains[kMaxChannels] = {1.0, 1.0};
    // Written by the audio thread (running maxima), taken by readPeaks.
    std::atomic<double> inputPeaks[kMaxChannels] = {{0.0}, {0.0}};
    std::atomic<double> outputPeaks[kMaxChannels] = {{0.0}, {0.0}};

    alignas(64) double scratch0[kSliceFrames] = {};
    alignas(64) double scratch1[kSliceFrames] = {};
    double* const scratch[kMaxChannels] = {scratch0, scratch1};

    // The stages, chosen by configure, reconfigure and the switches. Until
    // configure they do nothing, so a premature call is harmless.
    HostReader inputReader;
    DoubleReader doubleReader;
    HostWriter accumulateWriter;
    HostWriter replaceWriter;
    DoubleWriter doubleAccumulateWriter;
    BufferStage inputGainStage;
    BufferStage outputGainStage;
    BufferStage inputPeakStage;
    BufferStage outputPeakStage;
    CoreStage coreStage;
    ReplaceEntry replaceEntry;
    bool hostDoubleChosen = false;  // hostDouble as the stages were chosen
};
