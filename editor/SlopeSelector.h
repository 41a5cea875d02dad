// The ten-step slope selector: a StepSelector whose handle positions come from
// a table, so that the frame sits on the labels of the slope scale.
#pragma once

#include "editor/StepSelector.h"

class SlopeSelector : public StepSelector {
public:
    static constexpr int kSteps = 10;
    // Handle left edges relative to the control, step by step.
    static constexpr int kPositions[kSteps] = {-2, 15, 32, 49, 65, 82, 99, 116, 134, 152};

    // Always ten steps, whatever stepCount says; throws UException like
    // StepSelector, or (allocation failed) when the table cannot be made.
    SlopeSelector(const CRect& size, CControlListener* listener, int tag, int stepCount,
                  CBitmap* handle, CBitmap* scale);
    ~SlopeSelector() override;

    void draw(CDrawContext* context) override;

private:
    int* positions;
};
