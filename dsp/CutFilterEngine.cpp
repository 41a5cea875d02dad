// The engine's parameter entry, design publication and cores.
#include "dsp/CutFilterEngine.h"

#include <algorithm>
#include <cmath>

#include "dsp/FloatEnvironment.h"

namespace {

// A cut-off this close to 0 or to half the rate (as a fraction of the rate)
// still gives poles well inside the unit circle for every order.
constexpr double kEdgeFraction = 1.0 / (1 << 20);

int roundHalfUp(double value) noexcept { return static_cast<int>(std::floor(value + 0.5)); }

void adoptCoefficients(const FilterSection* from, FilterSection* to) noexcept {
    for (int k = 0; k < CutFilterEngine::kMaxSections; ++k) {
        to[k].b0 = from[k].b0;
        to[k].b1 = from[k].b1;
        to[k].b2 = from[k].b2;
        to[k].a1 = from[k].a1;
        to[k].a2 = from[k].a2;
    }
}

}  // namespace

CutFilterEngine::CutFilterEngine() noexcept : kernels(&cascadeKernels(fastestCascadeIsa())) {
    setOutputPeakEnabled(true);
    chooseKernels();
}

CutFilterEngine::~CutFilterEngine() = default;

void CutFilterEngine::setup(int inputs, int outputs) {
    configure(inputs, outputs);
    const ScopedFloatEnvironment environment;
    designLeft();
    designRight();
    publish();
}

void CutFilterEngine::setParam(int index, double value) noexcept {
    if (std::isnan(value)) return;
    const ScopedFloatEnvironment environment;
    switch (index) {
        case kLeftCutoff:
            leftCutoff = value;
            designLeft();
            break;
        case kRightCutoff:
            rightCutoff = value;
            designRight();
            break;
        case kOrder:
            order = roundHalfUp(std::clamp(value, 1.0, double{SectionDesigner::kMaxOrder}));
            designLeft();
            designRight();
            break;
        default:
            return;
    }
    publish();
}

void CutFilterEngine::setSampleRate(float sampleRate) noexcept {
    const ScopedFloatEnvironment environment;
    designer.setSampleRate(sampleRate);
    designLeft();
    designRight();
    publish();
}

// The held cut-off as it is when the designer can take it; otherwise the
// nearest edge of the range it can (the parameter layer never sends such
// values, but a wrong one must not make the filter unstable).
double CutFilterEngine::designableCutoff(double cutoff) const noexcept {
    const double rate = designer.getSampleRate();
    if (cutoff <= 0.0) return rate * kEdgeFraction;
    if (cutoff >= rate * 0.5) return rate * (0.5 - kEdgeFraction);
    return cutoff;
}

void CutFilterEngine::designLeft() noexcept {
    design.sectionCount = designer.design(designableCutoff(leftCutoff), order, design.left);
}

void CutFilterEngine::designRight() noexcept {
    design.sectionCount = designer.design(designableCutoff(rightCutoff), order, design.right);
}

void CutFilterEngine::publish() noexcept {
    designs.writeSlot() = design;
    designs.publish();
}

void CutFilterEngine::adoptNewestDesign() noexcept {
    if (!designs.adopt()) return;
    const CoefficientSet& newest = designs.readSlot();
    adoptCoefficients(newest.left, leftSections);
    adoptCoefficients(newest.right, rightSections);
    liveSectionCount = newest.sectionCount;
    chooseKernels();
}

void CutFilterEngine::chooseKernels() noexcept {
    monoKernel = kernels->monoFor(liveSectionCount);
    stereoKernel = kernels->stereoFor(liveSectionCount);
}

bool CutFilterEngine::useKernels(CascadeIsa isa) noexcept {
    if (!cascadeIsaSupported(isa)) return false;
    kernels = &cascadeKernels(isa);
    chooseKernels();
    return true;
}

void CutFilterEngine::resetState() noexcept {
    adoptNewestDesign();
    SectionDesigner::clearStates(leftSections, liveSectionCount);
    SectionDesigner::clearStates(rightSections, liveSectionCount);
}

void CutFilterEngine::processMono(const double* const* inputs, double* const* outputs,
                                  int frames) noexcept {
    adoptNewestDesign();
    monoKernel(leftSections, liveSectionCount, inputs[0], outputs[0], frames);
}

void CutFilterEngine::processStereo(const double* const* inputs, double* const* outputs,
                                    int frames) noexcept {
    adoptNewestDesign();
    stereoKernel(leftSections, rightSections, liveSectionCount, inputs, outputs, frames);
}

const FilterSection* CutFilterEngine::cascade(int channel) noexcept {
    adoptNewestDesign();
    return channel == 1 ? rightSections : leftSections;
}

int CutFilterEngine::sectionCount() noexcept {
    adoptNewestDesign();
    return liveSectionCount;
}
