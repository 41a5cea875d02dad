// Controls keep their background bitmap for their lifetime.
#include "platform/gui/CControl.h"

CControl::CControl(const CRect& r, CControlListener* l, int t, CBitmap* bitmap)
    : CView(r), listener(l), tag(t), background(bitmap) {
    if (background != nullptr) background->remember();
}

CControl::~CControl() {
    if (background != nullptr) background->forget();
}
