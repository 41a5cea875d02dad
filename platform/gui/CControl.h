// A view with a value, a tag and a listener to report changes to.
#pragma once

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControlListener.h"
#include "platform/gui/CView.h"

class CControl : public CView {
public:
    // background is remembered if given.
    CControl(const CRect& size, CControlListener* listener = nullptr, int tag = 0,
             CBitmap* background = nullptr);
    ~CControl() override;

    virtual void setValue(float v) { value = v; }
    virtual float getValue() const { return value; }
    int getTag() const { return tag; }
    CControlListener* getListener() const { return listener; }
    CBitmap* getBackground() const { return background; }

    // Tell the listener where a gesture of the user starts and ends.
    void beginEdit() {
        if (listener != nullptr) listener->controlBeginEdit(this);
    }
    void endEdit() {
        if (listener != nullptr) listener->controlEndEdit(this);
    }

protected:
    CControlListener* listener;
    int tag;
    float value = 0.0f;
    CBitmap* background;
};
