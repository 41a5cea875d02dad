// The position table is the selector's own copy, made when it is built.
#include "editor/SlopeSelector.h"

#include <algorithm>
#include <new>

#include "base/Allocate.h"

SlopeSelector::SlopeSelector(const CRect& r, CControlListener* l, int t, int, CBitmap* handle,
                             CBitmap* scale)
    : StepSelector(r, l, t, kSteps, handle, scale), positions(allocateArray<int>(kSteps)) {
    std::copy(kPositions, kPositions + kSteps, positions);
}

SlopeSelector::~SlopeSelector() { delete[] positions; }

void SlopeSelector::draw(CDrawContext* context) {
    drawWithHandleAt(context, positions[currentStep]);
}
