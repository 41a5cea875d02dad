// A menu of text entries that pops up when it takes the focus; "-" entries
// are separators. With kCheckStyle the current entry carries a check mark.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/CParamDisplay.h"

enum COptionMenuStyle : int {
    kCheckStyle = 1,
};

class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, CControlListener* listener, int tag,
                CBitmap* background = nullptr, CBitmap* backgroundWhenClicked = nullptr,
                int style = 0);

    // Adds text at index (at the end when index is negative or too large).
    bool addEntry(const char* text, int index = -1);
    int getNbEntries() const { return static_cast<int>(entries.size()); }
    // The entry's text, or null for an index outside the menu.
    const char* getEntry(int index) const;
    // Makes index the current entry (the checked one); the value stays.
    bool setCurrent(int index);
    int getCurrent() const { return current; }
    int getStyle() const { return style; }

    // Pops the menu up at the bottom left of the menu's rectangle and returns
    // when an entry is chosen (value and current entry become its index, the
    // listener hears of it) or the popup is dismissed (nothing changes).
    void takeFocus(CDrawContext* context = nullptr);
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    void draw(CDrawContext* context) override;

private:
    std::vector<std::string> entries;
    int current = -1;
    int style;
};
