// Option menus keep their entries; the popup itself is PopupMenu's.
#include "platform/gui/COptionMenu.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/PopupMenu.h"

// Keeps a list of text entries and lets the user pick one through a popup. A mouse press goes
// straight to takeFocus, which blocks in the popup's tracking loop and, on a choice, stores the
// index as both value and current entry before telling the listener. Drawing shows the text of the
// current entry over the background.
COptionMenu::COptionMenu(const CRect& r, CControlListener* l, int t, CBitmap* bitmap, CBitmap*,
                         int menuStyle)
    : CParamDisplay(r, bitmap), style(menuStyle) {
    listener = l;
    tag = t;
}

bool COptionMenu::addEntry(const char* text, int index) {
    if (text == nullptr) return false;
    std::string entry(text);
    // With three entries, index 3 still goes through insert and lands at the end, while -1 or 4
    // takes the append path.
    if (index < 0 || index > getNbEntries()) {
        entries.push_back(std::move(entry));
    } else {
        entries.insert(entries.begin() + index, std::move(entry));
    }
    return true;
}

const char* COptionMenu::getEntry(int index) const {
    if (index < 0 || index >= getNbEntries()) return nullptr;
    return entries[static_cast<std::size_t>(index)].c_str();
}

bool COptionMenu::setCurrent(int index) {
    if (index < 0 || index >= getNbEntries()) return false;
    current = index;
    setDirty();
    return true;
}

void COptionMenu::takeFocus(CDrawContext* context) {
    if (frame == nullptr || entries.empty()) return;
    // An index of -1 matches no entry, so the popup shows no check mark without kCheckStyle.
    PopupMenu popup(entries, (style & kCheckStyle) != 0 ? current : -1,
                    CPoint(size.left, size.bottom), frame->getScreen().bounds());
    const int chosen = popup.track(*frame);
    if (chosen < 0) return;
    value = static_cast<float>(chosen);
    current = chosen;
    if (listener != nullptr) listener->valueChanged(context, this);
}

void COptionMenu::mouse(CDrawContext* context, CPoint&, int) { takeFocus(context); }

void COptionMenu::draw(CDrawContext* context) {
    if (background != nullptr) {
        background->draw(context, size);
    } else if (!size.isEmpty()) {
        context->setFillColor(backColor);
        context->fillRect(size);
    }
    // Before a first choice current is -1, getEntry returns null and only the background appears.
    const char* text = getEntry(current);
    if (text != nullptr && !size.isEmpty()) {
        context->setFont(font);
        context->setFontColor(fontColor);
        context->drawString(text, size, align);
    }
    setDirty(false);
}
