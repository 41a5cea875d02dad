// State bitmaps are loaded once, when the indicator is made.
#include "editor/BitmapIndicator.h"

#include <new>

#include "base/UException.h"
#include "platform/gui/CFrame.h"

// Draws the bitmap that setValue() picked by the control's value, and on a left click returns to
// state 0, gives the frame an idle turn and then tells the listener.
BitmapIndicator::BitmapIndicator(const CRect& r, CControlListener* l, int t,
                                 const std::vector<long>& resourceIds)
    : CControl(r, l, t) {
    try {
        // Reserved first, so that push_back() cannot throw and lose the bitmap just made.
        stateBitmaps.reserve(resourceIds.size());
        for (long id : resourceIds) stateBitmaps.push_back(new CBitmap(id));
    } catch (const std::bad_alloc&) {
        for (CBitmap* bitmap : stateBitmaps) bitmap->forget();
        throw UException(UException::kAllocationFailed);
    }
    setValue(0.0f);
    stateIndex = 0;
}

BitmapIndicator::~BitmapIndicator() {
    for (CBitmap* bitmap : stateBitmaps) bitmap->forget();
}

void BitmapIndicator::setValue(float v) {
    // NaN fails this test too; an empty list must leave before size() - 1 wraps.
    if (!(v >= 0.0f && v <= 1.0f) || stateBitmaps.empty()) return;
    // Truncated: with three bitmaps 0.5 and 0.99 both give state 1, and only 1.0 gives the last.
    const int i = static_cast<int>(v * static_cast<float>(stateBitmaps.size() - 1));
    if (i == stateIndex) return;
    value = v;
    stateIndex = i;
}

void BitmapIndicator::draw(CDrawContext* context) {
    if (!stateBitmaps.empty()) stateBitmaps[static_cast<std::size_t>(stateIndex)]->draw(context, size);
    setDirty(false);
}

void BitmapIndicator::update(CDrawContext* context) { draw(context); }

void BitmapIndicator::clickAction(CDrawContext* context, const CPoint&) {
    if ((context->getMouseButtons() & kLButton) == 0) return;
    setValue(0.0f);
    if (frame != nullptr) frame->doIdleStuff();
    if (listener != nullptr) listener->valueChanged(context, this);
}
