// One horizontal slider with two handles on two tracks: the upper handle's
// value (value1) and the lower handle's (value2), each 0 .. 1. The lower
// handle is drawn from a strip of frames that show the upper handle's shadow,
// chosen by the distance between the handles. A press grabs the upper
// handle above the lower handle's top row, the lower one from there down.
#pragma once

#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"

class DualSlider : public CControl {
public:
    // Throws UException (missing collaborator) for a null bitmap: upper
    // handle first, then the frames, then the track.
    DualSlider(const CRect& size, CControlListener* listener, int tag, CBitmap* track,
               CBitmap* upperHandle, CBitmap* lowerHandleFrames, int frameCount);
    ~DualSlider() override;

    void draw(CDrawContext* context) override;
    // Drags the grabbed handle while the left button is held.
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    // Partial redraw of the span the handles covered and cover now.
    void update(CDrawContext* context) override;

    virtual void setValues(float a, float b);
    virtual void setValue1(float v);
    virtual void setValue2(float v);
    virtual float getValue1() const { return value1; }
    virtual float getValue2() const { return value2; }
    virtual bool isChanged1() const { return changed1; }
    virtual bool isChanged2() const { return changed2; }
    // Mouse and key state of the last poll of a drag; 0 outside a drag.
    virtual int getModifiers() const { return modifiers; }

    int getFrameHeight() const { return frameHeight; }
    int getLowerRowTop() const { return lowerRowTop; }
    int getTravel() const { return travel; }
    // Left edge of a handle at value v, relative to the control: the
    // truncated travel times v (v limited to 0 .. 1).
    int positionOf(float v) const;
    // The lower handle's frame for handles at x1 (upper) and x2 (lower).
    int shadowFrame(int x1, int x2) const;

private:
    void drawHandles(CDrawContext* context, int originX, int originY, int x1, int x2);
    void markDrawn();

    CBitmap* upperHandleBitmap;
    CBitmap* lowerHandleFrames;
    CBitmap* trackBitmap;
    int frameHeight;
    float value1 = 0.0f;
    float drawnValue1 = 0.0f;
    float value2 = 0.0f;
    float drawnValue2 = 0.0f;
    int lowerRowTop;
    int travel;
    int grabOffset;
    int maxShadowShift;
    int lastX1 = 0;
    int lastX2 = 0;
    bool changed1 = false;
    bool changed2 = false;
    int modifiers = 0;
    float valuePerPixel;
};
