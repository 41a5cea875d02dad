// The receiver of a control's reports.
#pragma once

class CControl;
class CDrawContext;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    virtual int controlModifierClicked(CControl*, int) { return 0; }
};
