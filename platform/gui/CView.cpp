// Default view behaviour: no picture, no mouse, draw when dirty.
#include "platform/gui/CView.h"

#include "platform/gui/CFrame.h"

CView::CView(const CRect& r) : size(r) {}

void CView::draw(CDrawContext*) { setDirty(false); }

void CView::mouse(CDrawContext*, CPoint&, int) {}

bool CView::onWheel(CDrawContext*, const CPoint&, float) { return false; }

void CView::update(CDrawContext* context) {
    if (isDirty()) draw(context);
}

void CView::redraw() {
    if (frame != nullptr) frame->drawView(this);
}
