// A control that places a handle bitmap over a scale bitmap at one of a
// number of equal steps; its value is step / (steps - 1). Clicking or dragging
// along the scale moves the handle to the step under the pointer.
#pragma once

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"

class StepSelector : public CControl {
public:
    // Throws UException (missing collaborator) for a null bitmap, the
    // handle checked first. Fewer than two steps count as two.
    StepSelector(const CRect& size, CControlListener* listener, int tag, int stepCount,
                 CBitmap* handle, CBitmap* scale);
    ~StepSelector() override;

    void draw(CDrawContext* context) override;
    // Tracks the pointer while any button or modifier key is held.
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    // Always draws, dirty or not.
    void update(CDrawContext* context) override;
    // Stores v, shows the nearest step and marks the control dirty.
    void setValue(float v) override;

    int getStepCount() const { return stepCount; }
    int getCurrentStep() const { return currentStep; }
    int getLastStep() const { return lastStep; }
    float getStepWidth() const { return stepWidth; }
    float getInverseStepWidth() const { return inverseStepWidth; }

protected:
    // Draws the scale with the handle at x (relative to the control) in one piece.
    void drawWithHandleAt(CDrawContext* context, int x);

    CBitmap* handleBitmap;
    CBitmap* scaleBitmap;
    int stepCount;
    int currentStep = 0;
    int lastStep = 0;
    float stepWidth;
    float inverseStepWidth;
    int lastOffset = 0;
};
