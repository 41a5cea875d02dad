// The effect as its editor sees it: the values the editor shows, the peak
// query of the clip light, the one operation that changes a parameter, and
// the user's edits to tell the host of. Each plug-in format's adapter
// implements it (VST 2.x: begin edit, automate, end edit); the editor knows
// nothing else of the effect.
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

    // [editor] The user's edit of parameter index, for the host: a gesture
    // begins, a value (already stored through setParameterValue), it ends.
    virtual void beginParameterEdit(VstInt32 index) noexcept = 0;
    virtual void reportParameterEdit(VstInt32 index, float value) noexcept = 0;
    virtual void endParameterEdit(VstInt32 index) noexcept = 0;

protected:
    ~EditedEffect() = default;
};
