// A control that shows one of several bitmaps by its value (0 .. 1 spread
// over the states), and turns back to state 0 on a left click.
#pragma once

#include <vector>

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CControlListener.h"

class BitmapIndicator : public CControl, public CControlListener {
public:
    // One bitmap per resource id, in order; throws UException (allocation
    // failed) when a bitmap object cannot be made.
    BitmapIndicator(const CRect& size, CControlListener* listener, int tag,
                    const std::vector<long>& resourceIds);
    ~BitmapIndicator() override;

    void draw(CDrawContext* context) override;
    // Always draws.
    void update(CDrawContext* context) override;
    // Values outside 0 .. 1 are ignored; does not mark the control dirty.
    void setValue(float v) override;
    // A left click: state 0, the idle pump, then the listener hears of it.
    virtual void clickAction(CDrawContext* context, const CPoint& where);

    // As a listener (of its own popups) it ignores every report.
    void valueChanged(CDrawContext*, CControl*) override {}

    int getStateIndex() const { return stateIndex; }
    int getStateCount() const { return static_cast<int>(stateBitmaps.size()); }

private:
    std::vector<CBitmap*> stateBitmaps;
    int stateIndex = 0;
};
