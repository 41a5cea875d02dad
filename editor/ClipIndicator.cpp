// The hold menu opens two pixels below the pointer with the current mode
// checked; a dismissed menu leaves value 0, which reads as "Reset".
#include "editor/ClipIndicator.h"

#include <new>

#include "platform/gui/CFrame.h"
#include "platform/gui/COptionMenu.h"

ClipIndicator::ClipIndicator(const CRect& r, CControlListener* l, int t,
                             const std::vector<long>& resourceIds,
                             const std::vector<std::string>& entries)
    : BitmapIndicator(r, l, t, resourceIds), menuEntries(entries) {}

void ClipIndicator::mouse(CDrawContext* context, CPoint& where, int buttons) {
    if ((buttons & kRButton) == 0) {
        clickAction(context, where);
        return;
    }
    if (frame == nullptr) return;
    const CRect anchor(where.h, where.v + 2, where.h, where.v + 2);
    auto* menu = new (std::nothrow) COptionMenu(anchor, this, 0, nullptr, nullptr, kCheckStyle);
    if (menu == nullptr) return;
    for (const std::string& entry : menuEntries) menu->addEntry(entry.c_str());
    menu->setCurrent(holdMode);
    frame->addView(menu);
    menu->setDirty();
    menu->takeFocus(context);
    holdMode = static_cast<int>(menu->getValue());
    frame->removeView(menu, false);
    menu->forget();
}
