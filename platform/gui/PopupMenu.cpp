// Popup tracking: the press that opened the popup may be held and released
// over an entry, or released at once and followed by a click on an entry. A
// press outside the popup, or the end of the window's input, dismisses it.
#include "platform/gui/PopupMenu.h"

#include <algorithm>

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/GlyphAtlas.h"

namespace {

constexpr CColor kMenuBack{255, 255, 255, 255};
constexpr CColor kMenuBorder{169, 177, 188, 255};
constexpr CColor kMenuText{29, 34, 41, 255};
constexpr CColor kMenuSeparator{221, 225, 230, 255};
constexpr CColor kMenuHighlight{47, 125, 225, 255};
constexpr int kShadow = 2;
constexpr int kButtons = kLButton | kMButton | kRButton;

}  // namespace

PopupMenu::PopupMenu(const std::vector<std::string>& items, int checkedIndex,
                     const CPoint& anchor, const CRect& window)
    : entries(items), checked(checkedIndex) {
    const FontFace& face = fontFace(kNormalFont);
    int width = 80, height = 2 * kPadding;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (isSeparator(i)) {
            height += kSeparatorHeight;
        } else {
            height += kRowHeight;
            width = std::max(width, kCheckColumn + textWidth(face, entries[i].c_str()) +
                                        kRightMargin);
        }
    }
    width = std::min(width, window.width());
    int left = anchor.h, top = anchor.v;
    if (left + width + kShadow > window.right) left = anchor.h - width;
    if (top + height + kShadow > window.bottom) top = anchor.v - 4 - height;
    left = std::max(window.left, std::min(left, window.right - width - kShadow));
    top = std::max(window.top, std::min(top, window.bottom - height - kShadow));
    box = CRect(left, top, left + width, top + height);
}

bool PopupMenu::isSeparator(int index) const { return entries[index] == "-"; }

CRect PopupMenu::entryRect(int index) const {
    int top = box.top + kPadding;
    for (int i = 0; i < index; ++i) top += isSeparator(i) ? kSeparatorHeight : kRowHeight;
    const int height = isSeparator(index) ? kSeparatorHeight : kRowHeight;
    return CRect(box.left + 1, top, box.right - 1, top + height);
}

int PopupMenu::entryAt(const CPoint& where) const {
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (entryRect(i).pointInside(where)) return isSeparator(i) ? -1 : i;
    }
    return -1;
}

void PopupMenu::draw(CFrame& frame, int highlighted) const {
    CDrawContext context(&frame, frame.getScreen());
    context.setFillColor(kMenuBack);
    context.fillRect(box);
    context.setFrameColor(kMenuBorder);
    context.drawRect(box);
    context.setFont(kNormalFont);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const CRect r = entryRect(i);
        if (isSeparator(i)) {
            const int y = (r.top + r.bottom) / 2;
            context.setFillColor(kMenuSeparator);
            context.fillRect(CRect(r.left + 6, y, r.right - 6, y + 1));
            continue;
        }
        const bool lit = i == highlighted;
        if (lit) {
            context.setFillColor(kMenuHighlight);
            context.fillRect(r);
        }
        context.setFontColor(lit ? kWhiteCColor : kMenuText);
        if (i == checked) {
            const char mark[2] = {kCheckMarkChar, 0};
            context.drawString(mark, CRect(r.left, r.top, r.left + kCheckColumn, r.bottom),
                               kCenterText);
        }
        context.drawString(entries[i].c_str(), CRect(r.left + kCheckColumn - 1, r.top, r.right,
                                                     r.bottom),
                           kLeftText);
    }
}

int PopupMenu::track(CFrame& frame) {
    PixelBuffer& screen = frame.getScreen();
    const CRect covered(box.left, box.top, box.right + kShadow, box.bottom + kShadow);
    PixelBuffer saved(covered.width(), covered.height());
    saved.copyFrom(screen, saved.bounds(), CPoint(covered.left, covered.top), saved.bounds(),
                   false);
    {
        CDrawContext context(&frame, screen);
        context.setFillColor(kBlackCColor);
        context.blendRect(CRect(box.left + kShadow, box.top + kShadow, box.right + kShadow,
                                box.bottom + kShadow),
                          40);
    }
    int highlighted = -1;
    draw(frame, highlighted);

    int chosen = -1;
    bool wasDown = (frame.getMouseButtons() & kButtons) != 0;
    for (;;) {
        const bool alive = frame.pumpEvents();
        const CPoint where = frame.getMouseLocation();
        const bool down = (frame.getMouseButtons() & kButtons) != 0;
        const int under = entryAt(where);
        if (under != highlighted) {
            highlighted = under;
            draw(frame, highlighted);
        }
        if (down && !wasDown && !box.pointInside(where)) break;
        if (!down && wasDown && under >= 0) {
            chosen = under;
            break;
        }
        if (!alive) break;
        wasDown = down;
    }
    CDrawContext context(&frame, screen);
    context.drawPixels(saved, covered, CPoint(), false);
    frame.flush();
    return chosen;
}
