// The popup of an option menu: laid out from its entries, drawn into the
// window picture over what is there, tracked with the mouse until an entry is
// chosen or the popup is dismissed, then the picture below is put back.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/GuiTypes.h"

class CFrame;

class PopupMenu {
public:
    // Top left at anchor (moved inside the window when it would not fit).
    PopupMenu(const std::vector<std::string>& entries, int checked, const CPoint& anchor,
              const CRect& window);

    const CRect& bounds() const { return box; }
    // Entry index under the point, or -1 (outside, separators).
    int entryAt(const CPoint& where) const;
    CRect entryRect(int index) const;
    // Chosen entry index or -1 when dismissed.
    int track(CFrame& frame);

    static constexpr int kRowHeight = 18;
    static constexpr int kSeparatorHeight = 7;
    static constexpr int kPadding = 3;
    static constexpr int kCheckColumn = 20;
    static constexpr int kRightMargin = 14;

private:
    void draw(CFrame& frame, int highlighted) const;
    bool isSeparator(int index) const;

    const std::vector<std::string>& entries;
    int checked;
    CRect box;
};
