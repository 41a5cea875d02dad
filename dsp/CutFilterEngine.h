// CutFilterEngine: the effect's processing engine. Filters the left channel
// through a left cascade and the right channel through a right cascade of
// Butterworth high-pass sections with one shared order.
#pragma once

#include <atomic>

#include "dsp/CascadeKernels.h"
#include "dsp/DesignSource.h"
#include "dsp/FilterSection.h"
#include "dsp/ProcessFrame.h"
#include "dsp/SectionDesigner.h"

// Writers only store values (EngineParams, or the source the owner installs)
// and mark them changed; the audio thread, at the start of every core call
// (each slice, or each block on the direct 64-bit entry), takes the newest
// whole set and designs each channel whose values changed, once, however many
// changes arrived. It keeps the filter state in place, so a redesign never
// clears the sound. Nothing of this waits, locks or allocates.
class CutFilterEngine : public ProcessFrame {
public:
    static constexpr int kMaxSections = kMaxCascadeSections;
    static constexpr int kLeftCutoff = 0;
    static constexpr int kRightCutoff = 1;
    static constexpr int kOrder = 2;

    CutFilterEngine() noexcept;
    ~CutFilterEngine() override;

    // [host, suspended] Once, before any audio: configures the frame and
    // designs both cascades for 1000 Hz, order 1, 44100 Hz. Counts outside
    // 1..2 throw UException kChannelCount.
    void setup(int inputs, int outputs);

    // [host, suspended] From now on the audio thread takes its values from
    // source (which must outlive the engine's audio); null: the engine's own
    // values again. Everything changed is designed at the next slice.
    void setDesignSource(DesignSource* source) noexcept;

    // [any thread] The engine's own values. index 0 left cut-off in Hz, 1
    // right cut-off in Hz, 2 order (rounded half up); any other index is
    // ignored. The audio thread designs from the newest values at its next
    // slice. A NaN is ignored; a cut-off at or below 0 or at or above half
    // the rate, and an order outside 1..64, are designed clamped into range.
    void setParam(int index, double value) noexcept;
    // [any thread] A rate that is not a finite number above 0 keeps the
    // previous one; both cascades are designed for it at the next slice.
    void setSampleRate(float sampleRate) noexcept;
    // The order setParam stores for a value (not NaN).
    static int orderFor(double value) noexcept;

    // [any thread] The engine's own values as last set.
    double getLeftCutoff() const noexcept { return own.getLeftCutoff(); }
    double getRightCutoff() const noexcept { return own.getRightCutoff(); }
    int getOrder() const noexcept { return own.getOrder(); }
    double getSampleRate() const noexcept { return static_cast<double>(rate.load()); }

    // [host, suspended] From now on the cascades run on the kernel family for
    // isa when the processor supports it (answers whether it does; otherwise
    // nothing changes). The engine starts with the fastest; all give the same
    // bits, so this is for comparing them.
    bool useKernels(CascadeIsa isa) noexcept;
    // [host, suspended] The family in use.
    CascadeIsa getKernels() const noexcept { return kernels->isa; }

    // [host, suspended] Takes the newest values, then clears the state of the
    // sections in use in both cascades; the others keep theirs.
    void resetState() noexcept override;

    // [audio] Within the float environment the frame's entries set up, in
    // which they design too.
    void processMono(const double* const* inputs, double* const* outputs,
                     int frames) noexcept override;
    void processStereo(const double* const* inputs, double* const* outputs,
                       int frames) noexcept override;
    void processStereoFloat(const float* const* inputs, float* const* outputs,
                            int frames) noexcept override;

    // [audio] (or [host, suspended]): takes the newest values, then shows the
    // kMaxSections sections the audio runs for channel 0 (left) or 1
    // (right), their state current, and how many of them are in use.
    const FilterSection* cascade(int channel) noexcept;
    int sectionCount() noexcept;

private:
    // The newest values designed; inFrame: called by a core, in the frame's
    // float environment (otherwise the designs set up their own).
    void adoptNewestValues(bool inFrame = false) noexcept;
    void designChanged(const DesignValues& values, bool newRate) noexcept;
    double designableCutoff(double cutoff) const noexcept;
    void chooseKernels() noexcept;

    // Control side: the engine's own values and the rate, for any writer.
    EngineParams own;
    std::atomic<float> rate{44100.0f};
    std::atomic<bool> rateChanged{false};
    DesignSource* source;

    // Audio side: the values designed last, the designer (with its cached
    // pole angles), and the cascades the cores run, state owned here (kept in
    // the kernels' lanes between calls); the kernels chosen for the section
    // count whenever it changes.
    DesignValues live;
    SectionDesigner designer;
    FilterSection leftSections[kMaxSections];
    FilterSection rightSections[kMaxSections];
    CascadeLanes lanes{leftSections, rightSections};
    int liveSectionCount = 1;
    const CascadeKernelFamily* kernels;
    MonoCascadeKernel monoKernel;
    StereoCascadeKernel stereoKernel;
    StereoFloatCascadeKernel stereoFloatKernel;
};
