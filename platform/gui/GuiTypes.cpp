// Rectangle arithmetic of the GUI kit.
#include "platform/gui/GuiTypes.h"

#include <algorithm>

// Combines two rectangles into their overlap or their common bounds, leaving both operands
// unchanged.
CRect CRect::intersected(const CRect& o) const {
    CRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom));
    // For sides 10 to 20 and 0 to 5 the overlap would run from 10 to 5; it becomes 10 to 10, so
    // width() is never negative.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

CRect CRect::united(const CRect& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    return CRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                 std::max(bottom, o.bottom));
}
