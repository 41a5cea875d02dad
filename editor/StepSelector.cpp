// Step selection: value and pointer offsets map to steps with the rounding
// the editor relies on, and every step change is reported once.
#include "editor/StepSelector.h"

#include <cmath>

#include "base/UException.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/COffscreenContext.h"

namespace {

// floor(x) limited to 0 .. last; NaN gives 0.
int clampedFloor(double x, int last) {
    // Written as a negated comparison because NaN fails every comparison and must land here too.
    if (!(x >= 0.0)) return 0;
    // Limiting before the cast keeps a huge x from overflowing int.
    if (x >= last) return last;
    return static_cast<int>(std::floor(x));
}

// Runs in the initializer list, so a null bitmap throws before the constructor body reads the
// handle's width or takes a reference.
CBitmap* required(CBitmap* bitmap) {
    if (bitmap == nullptr) throw UException(UException::kMissingCollaborator);
    return bitmap;
}

}  // namespace

StepSelector::StepSelector(const CRect& r, CControlListener* l, int t, int steps,
                           CBitmap* handle, CBitmap* scale)
    : CControl(r, l, t),
      handleBitmap(required(handle)),
      scaleBitmap(required(scale)),
      stepCount(steps < 2 ? 2 : steps) {
    // The inverse is taken of the quotient before it is rounded to float.
    const double quotient =
        static_cast<double>(r.width() - handle->getWidth()) / static_cast<double>(stepCount - 1);
    stepWidth = static_cast<float>(quotient);
    // A handle as wide as the control leaves no travel; the inverse of 0 then maps every offset to
    // step 0 instead of dividing by zero. With 180 pixels of travel and ten steps, the width is 20
    // and the inverse 0.05.
    inverseStepWidth = quotient != 0.0 ? static_cast<float>(1.0 / quotient) : 0.0f;
    handleBitmap->remember();
    scaleBitmap->remember();
}

StepSelector::~StepSelector() {
    handleBitmap->forget();
    scaleBitmap->forget();
}

void StepSelector::setValue(float v) {
    // Adding 0.5 rounds to the nearest step: with ten steps, 0.44 gives 3.96 + 0.5 and so step 4.
    // The value itself is stored unrounded below.
    const int step = clampedFloor((stepCount - 1) * static_cast<double>(v) + 0.5, stepCount - 1);
    currentStep = step;
    // Keeps a later drag from reporting a step that is already shown.
    lastStep = step;
    value = v;
    setDirty();
}

void StepSelector::draw(CDrawContext* context) {
    drawWithHandleAt(context, static_cast<int>(std::floor(stepWidth * static_cast<float>(currentStep))));
}

void StepSelector::update(CDrawContext* context) { draw(context); }

void StepSelector::drawWithHandleAt(CDrawContext* context, int x) {
    // Scale and handle are combined off screen first, so the window never shows the scale without
    // its handle.
    COffscreenContext offscreen(context, scaleBitmap);
    handleBitmap->drawTransparent(
        &offscreen, CRect(x, 0, x + handleBitmap->getWidth(), scaleBitmap->getHeight()));
    offscreen.copyFrom(context, size, CPoint(0, 0));
    setDirty(false);
}

void StepSelector::mouse(CDrawContext* context, CPoint&, int) {
    beginEdit();
    // The body runs before the buttons are tested, so a click that is already over still selects a
    // step.
    do {
        CPoint where;
        context->getMouseLocation(where);
        const int offset = where.h - size.left;
        if (offset != lastOffset) {
            lastOffset = offset;
            // Unlike setValue, this rounds down: a step owns the pixels from its left edge, so at
            // 20 pixels a step offset 39 is still step 1.
            const int step = clampedFloor(offset * static_cast<double>(inverseStepWidth),
                                          stepCount - 1);
            currentStep = step;
            if (step != lastStep) {
                lastStep = step;
                // The quotient survives setValue's rounding: step 4 of ten becomes 4/9 and comes
                // back as 4. The listener is called afterwards, so it reads the new value.
                setValue(static_cast<float>(step) / static_cast<float>(stepCount - 1));
                if (listener != nullptr) listener->valueChanged(context, this);
            }
        }
        // This loop holds the thread until release, so the frame's idle work has to be run from
        // here.
        if (frame != nullptr) frame->doIdleStuff();
    } while (context->getMouseButtons() != 0);
    endEdit();
}
