// The position table is the selector's own copy, made when it is built.
#include "editor/SlopeSelector.h"

#include <algorithm>
#include <new>

#include "shell/UException.h"

SlopeSelector::SlopeSelector(const CRect& r, CControlListener* l, int t, int, CBitmap* handle,
                             CBitmap* scale)
    : StepSelector(r, l, t, kSteps, handle, scale), positions(new (std::nothrow) int[kSteps]) {
    if (positions == nullptr) throw UException(UException::kAllocationFailed);
    std::copy(kPositions, kPositions + kSteps, positions);
}

SlopeSelector::~SlopeSelector() { delete[] positions; }

void SlopeSelector::draw(CDrawContext* context) {
    drawWithHandleAt(context, positions[currentStep]);
}
