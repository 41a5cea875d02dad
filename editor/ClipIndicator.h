// The clip light: a two-state BitmapIndicator whose right-click menu chooses
// the hold mode (an index into the menu's entries, separators counted).
#pragma once

#include <string>
#include <vector>

#include "editor/BitmapIndicator.h"

class ClipIndicator : public BitmapIndicator {
public:
    ClipIndicator(const CRect& size, CControlListener* listener, int tag,
                  const std::vector<long>& resourceIds, const std::vector<std::string>& menuEntries);

    // Right button: the hold menu; any other press: clickAction.
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;

    int getHoldMode() const { return holdMode; }
    void setHoldMode(int mode) { holdMode = mode; }

private:
    std::vector<std::string> menuEntries;
    int holdMode = 0;
};
