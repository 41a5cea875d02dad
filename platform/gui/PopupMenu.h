// The popup of an option menu: laid out from its entries inside the window,
// shown in a popup window of the backend over the window's picture, tracked
// with the mouse until an entry is chosen or the popup is dismissed.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/GuiTypes.h"
#include "platform/gui/PixelBuffer.h"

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
    void draw(CFrame& frame, PixelBuffer& canvas, int highlighted) const;
    bool isSeparator(int index) const;

    const std::vector<std::string>& entries;
    int checked;
    CRect box;
};
