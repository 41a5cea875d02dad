// The engine's parameter entry, the audio thread's take of the newest values
// and its designs, and the cores.
#include "dsp/CutFilterEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "dsp/FloatEnvironment.h"

namespace {

// A cut-off this close to 0 or to half the rate (as a fraction of the rate)
// still gives poles well inside the unit circle for every order.
constexpr double kEdgeFraction = 1.0 / (1 << 20);

int roundHalfUp(double value) noexcept { return static_cast<int>(std::floor(value + 0.5)); }

bool sameBits(double a, double b) noexcept { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

CutFilterEngine::CutFilterEngine() noexcept
    : source(&own), kernels(&cascadeKernels(fastestCascadeIsa())) {
    setOutputPeakEnabled(true);
    chooseKernels();
}

CutFilterEngine::~CutFilterEngine() = default;

void CutFilterEngine::setup(int inputs, int outputs) {
    configure(inputs, outputs);
    const ScopedFloatEnvironment environment;
    designChanged(live, true);
}

void CutFilterEngine::setDesignSource(DesignSource* newSource) noexcept {
    source = newSource != nullptr ? newSource : &own;
    own.markChanged();
}

int CutFilterEngine::orderFor(double value) noexcept {
    return roundHalfUp(std::clamp(value, 1.0, double{SectionDesigner::kMaxOrder}));
}

void CutFilterEngine::setParam(int index, double value) noexcept {
    if (std::isnan(value)) return;
    switch (index) {
        case kLeftCutoff:
            own.setLeftCutoff(value);
            break;
        case kRightCutoff:
            own.setRightCutoff(value);
            break;
        case kOrder:
            own.setOrder(orderFor(value));
            break;
        default:
            break;
    }
}

void CutFilterEngine::setSampleRate(float sampleRate) noexcept {
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate)) return;
    rate.store(sampleRate);
    rateChanged.store(true);
}

// The held cut-off as it is when the designer can take it; otherwise the
// nearest edge of the range it can (the parameter layer never sends such
// values, but a wrong one must not make the filter unstable).
double CutFilterEngine::designableCutoff(double cutoff) const noexcept {
    const double sampleRate = designer.getSampleRate();
    if (cutoff <= 0.0) return sampleRate * kEdgeFraction;
    if (cutoff >= sampleRate * 0.5) return sampleRate * (0.5 - kEdgeFraction);
    return cutoff;
}

void CutFilterEngine::adoptNewestValues(bool inFrame) noexcept {
    const bool newRate = rateChanged.load(std::memory_order_relaxed) && rateChanged.exchange(false);
    DesignValues values = live;
    const bool newValues = source->takeChanged(values);
    if (!newRate && !newValues) return;
    // Setting up the environment waits for every floating-point operation in
    // flight; in a core the frame has already done it.
    std::optional<ScopedFloatEnvironment> environment;
    if (!inFrame) environment.emplace();
    if (newRate) designer.setSampleRate(rate.load());
    designChanged(values, newRate);
}

// Each channel whose cut-off, the order or the rate changed is designed once.
void CutFilterEngine::designChanged(const DesignValues& values, bool newRate) noexcept {
    DesignValues next = values;
    if (std::isnan(next.leftCutoff)) next.leftCutoff = live.leftCutoff;
    if (std::isnan(next.rightCutoff)) next.rightCutoff = live.rightCutoff;
    next.order = std::clamp(next.order, 1, SectionDesigner::kMaxOrder);
    const bool all = newRate || next.order != live.order;
    const bool left = all || !sameBits(next.leftCutoff, live.leftCutoff);
    const bool right = all || !sameBits(next.rightCutoff, live.rightCutoff);
    int count = liveSectionCount;
    if (left && right) {
        count = designer.designPair(designableCutoff(next.leftCutoff),
                                    designableCutoff(next.rightCutoff), next.order, leftSections,
                                    rightSections);
    } else if (left) {
        count = designer.design(designableCutoff(next.leftCutoff), next.order, leftSections);
    } else if (right) {
        count = designer.design(designableCutoff(next.rightCutoff), next.order, rightSections);
    }
    live = next;
    if (left || right) lanes.coefficientsChanged();
    if (count != liveSectionCount) {
        liveSectionCount = count;
        chooseKernels();
    }
}

void CutFilterEngine::chooseKernels() noexcept {
    monoKernel = kernels->monoFor(liveSectionCount);
    stereoKernel = kernels->stereoFor(liveSectionCount);
    stereoFloatKernel = kernels->stereoFloatFor(liveSectionCount);
}

bool CutFilterEngine::useKernels(CascadeIsa isa) noexcept {
    if (!cascadeIsaSupported(isa)) return false;
    kernels = &cascadeKernels(isa);
    chooseKernels();
    return true;
}

void CutFilterEngine::resetState() noexcept {
    adoptNewestValues();
    lanes.settle();
    SectionDesigner::clearStates(leftSections, liveSectionCount);
    SectionDesigner::clearStates(rightSections, liveSectionCount);
}

void CutFilterEngine::processMono(const double* const* inputs, double* const* outputs,
                                  int frames) noexcept {
    adoptNewestValues(true);
    monoKernel(lanes, liveSectionCount, inputs[0], outputs[0], frames);
}

void CutFilterEngine::processStereo(const double* const* inputs, double* const* outputs,
                                    int frames) noexcept {
    adoptNewestValues(true);
    stereoKernel(lanes, liveSectionCount, inputs, outputs, frames);
}

void CutFilterEngine::processStereoFloat(const float* const* inputs, float* const* outputs,
                                         int frames) noexcept {
    adoptNewestValues(true);
    stereoFloatKernel(lanes, liveSectionCount, inputs, outputs, frames);
}

const FilterSection* CutFilterEngine::cascade(int channel) noexcept {
    adoptNewestValues();
    lanes.settle();
    return channel == 1 ? rightSections : leftSections;
}

int CutFilterEngine::sectionCount() noexcept {
    adoptNewestValues();
    return liveSectionCount;
}
