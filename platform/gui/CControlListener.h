// The receiver of a control's reports.
#pragma once

class CControl;
class CDrawContext;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    virtual int controlModifierClicked(CControl*, int) { return 0; }
    // One gesture of the user on control, from the press to the release; the
    // control's reports in between belong to it.
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
};
