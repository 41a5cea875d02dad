// A rectangle of the window that draws itself and may take the mouse. Views
// are reference counted; a frame owns the views attached to it.
#pragma once

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CReferenceCounter.h"
#include "platform/gui/GuiTypes.h"

class CFrame;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size);

    virtual void draw(CDrawContext* context);
    // A press at where (window coordinates) with buttons (the kit's bits).
    virtual void mouse(CDrawContext* context, CPoint& where, int buttons);
    // Wheel turns over the view; false if the view does not use them.
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);
    // Called by the frame's idle redraw: draws the view if it is dirty.
    virtual void update(CDrawContext* context);
    virtual void setDirty(bool dirty = true) { dirtyFlag = dirty; }
    virtual bool isDirty() const { return dirtyFlag; }

    // Draws the view into the window at once.
    void redraw();

    const CRect& getViewSize() const { return size; }
    CFrame* getFrame() const { return frame; }
    void setFrame(CFrame* owner) { frame = owner; }

protected:
    CRect size;
    CFrame* frame = nullptr;

private:
    bool dirtyFlag = false;
};
