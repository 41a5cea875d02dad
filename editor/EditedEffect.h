// The effect as its editor sees it: the values the editor shows, the peak
// query of the clip light, and the one operation that changes a parameter.
// The effect implements it; the editor knows nothing else of the effect.
#pragma once

#include "platform/vst2/AEffect.h"

class EditedEffect {
public:
    // [any thread] Normalized value of parameter index (0 left cut-off, 1 right
    // cut-off, 2 slope); index 4 answers the larger output peak since the
    // previous such call and restarts the capture.
    virtual float getParameter(VstInt32 index) noexcept = 0;
    // [any thread] Stores the normalized value in the current program, hands
    // it to the engine and calls the editor's setParameter back.
    virtual void setParameterValue(VstInt32 index, float value) noexcept = 0;

protected:
    ~EditedEffect() = default;
};
