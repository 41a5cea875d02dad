// CutFilterEngine: the effect's processing engine. Filters the left channel
// through a left cascade and the right channel through a right cascade of
// Butterworth high-pass sections with one shared order.
#pragma once

#include "dsp/CascadeKernels.h"
#include "dsp/FilterSection.h"
#include "dsp/ProcessFrame.h"
#include "dsp/SectionDesigner.h"
#include "dsp/TripleBuffer.h"

// Designs are computed on the caller's thread and handed to the audio thread
// whole through a triple buffer; the audio thread adopts the newest at the start
// of every core call (each slice, or each block on the direct 64-bit entry) and
// keeps the filter state in place, so a redesign never clears the sound.
class CutFilterEngine : public ProcessFrame {
public:
    static constexpr int kMaxSections = kMaxCascadeSections;
    static constexpr int kLeftCutoff = 0;
    static constexpr int kRightCutoff = 1;
    static constexpr int kOrder = 2;

    CutFilterEngine() noexcept;
    ~CutFilterEngine() override;

    // Set-up thread, once, before any audio: configures the frame and designs
    // both cascades for 1000 Hz, order 1, 44100 Hz. Counts outside 1..2 throw
    // UException kChannelCount.
    void setup(int inputs, int outputs);

    // Control thread (one at a time), also while audio runs. index 0 left
    // cut-off in Hz, 1 right cut-off in Hz, 2 order (rounded half up); any other
    // index is ignored. Redesigns at once; the audio thread adopts it at its
    // next slice. A NaN is ignored; a cut-off at or below 0 or at or above half
    // the rate, and an order outside 1..64, are designed clamped into range.
    void setParam(int index, double value) noexcept;
    // Control thread (one at a time), also while audio runs. A rate that is not
    // a finite number above 0 keeps the previous one; both cascades are redesigned.
    void setSampleRate(float sampleRate) noexcept;

    // Control thread: the values as last set.
    double getLeftCutoff() const noexcept { return leftCutoff; }
    double getRightCutoff() const noexcept { return rightCutoff; }
    int getOrder() const noexcept { return order; }
    double getSampleRate() const noexcept { return designer.getSampleRate(); }

    // Host thread while no audio runs: from now on the cascades run on the
    // kernel family for isa when the processor supports it (answers whether it
    // does; otherwise nothing changes). The engine starts with the fastest; all
    // give the same bits, so this is for comparing them.
    bool useKernels(CascadeIsa isa) noexcept;
    // Host thread: the family in use.
    CascadeIsa getKernels() const noexcept { return kernels->isa; }

    // Host thread while no audio runs: clears the state of the sections in use
    // (of the newest design) in both cascades; the others keep theirs.
    void resetState() noexcept override;

    // Audio thread.
    void processMono(const double* const* inputs, double* const* outputs,
                     int frames) noexcept override;
    void processStereo(const double* const* inputs, double* const* outputs,
                       int frames) noexcept override;

    // Audio thread, or any thread while no audio runs: adopts the newest
    // design, then shows the kMaxSections sections the audio runs for channel
    // 0 (left) or 1 (right), and how many of them are in use.
    const FilterSection* cascade(int channel) noexcept;
    int sectionCount() noexcept;

private:
    // A whole design: what the audio thread adopts in one piece.
    struct CoefficientSet {
        FilterSection left[kMaxSections];
        FilterSection right[kMaxSections];
        int sectionCount = 1;
    };

    void designLeft() noexcept;
    void designRight() noexcept;
    void publish() noexcept;
    double designableCutoff(double cutoff) const noexcept;
    void adoptNewestDesign() noexcept;
    void chooseKernels() noexcept;

    // Control side: the held parameters and the current design, from which
    // every published set is copied (sections behind the count keep their
    // coefficients there).
    SectionDesigner designer;
    double leftCutoff = 1000.0;
    double rightCutoff = 1000.0;
    int order = 1;
    CoefficientSet design;

    TripleBuffer<CoefficientSet> designs;

    // Audio side: the cascades the cores run, coefficients adopted from the
    // newest design, state owned here; the kernels chosen for the section
    // count whenever a design is adopted.
    FilterSection leftSections[kMaxSections];
    FilterSection rightSections[kMaxSections];
    int liveSectionCount = 1;
    const CascadeKernelFamily* kernels;
    MonoCascadeKernel monoKernel;
    StereoCascadeKernel stereoKernel;
};
