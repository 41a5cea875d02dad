// Popup tracking: the press that opened the popup may be held and released
// over an entry, or released at once and followed by a click on an entry. A
// press outside the popup, or the end of the window's input, dismisses it.
#include "platform/gui/PopupMenu.h"

#include <algorithm>
#include <memory>

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/GlyphAtlas.h"

namespace {

// Lays out a text menu inside the window, draws it and follows the mouse until an entry is chosen
// or the menu is dismissed. The constructor fixes the box once, and both drawing and hit testing
// derive the entry rectangles from it, so they agree. Tracking composes the menu on a canvas
// copied from the window picture and shows that canvas again whenever the highlight changes. It
// returns the index of the chosen entry, or -1.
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
    // A long entry may not make the box wider than the window.
    width = std::min(width, window.width());
    int left = anchor.h, top = anchor.v;
    // Flips to the left of the anchor when the right side lacks room: anchor 150, width 80 and
    // shadow 2 end at 232, so in a window 200 wide the box starts at 70.
    if (left + width + kShadow > window.right) left = anchor.h - width;
    // Likewise flips above the anchor, ending 4 pixels over it.
    if (top + height + kShadow > window.bottom) top = anchor.v - 4 - height;
    // The window's left edge is applied last, so it wins when box and shadow do not fit together;
    // the next line does the same for the top.
    left = std::max(window.left, std::min(left, window.right - width - kShadow));
    top = std::max(window.top, std::min(top, window.bottom - height - kShadow));
    box = CRect(left, top, left + width, top + height);
}

bool PopupMenu::isSeparator(int index) const { return entries[index] == "-"; }

CRect PopupMenu::entryRect(int index) const {
    int top = box.top + kPadding;
    // Separators and text rows differ in height, so the top is the sum of what precedes the entry.
    // The index must be valid.
    for (int i = 0; i < index; ++i) top += isSeparator(i) ? kSeparatorHeight : kRowHeight;
    const int height = isSeparator(index) ? kSeparatorHeight : kRowHeight;
    return CRect(box.left + 1, top, box.right - 1, top + height);
}

int PopupMenu::entryAt(const CPoint& where) const {
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        // A separator answers like empty space, so it can be neither highlighted nor chosen.
        if (entryRect(i).pointInside(where)) return isSeparator(i) ? -1 : i;
    }
    return -1;
}

void PopupMenu::draw(CFrame& frame, PixelBuffer& canvas, int highlighted) const {
    CDrawContext context(&frame, canvas);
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
    // The popup is drawn on a copy of the window picture, so that its shadow
    // falls on what lies below, and shown in a window of its own over the
    // window; without one it is drawn into the window picture and taken out
    // again afterwards.
    const CRect covered(box.left, box.top, box.right + kShadow, box.bottom + kShadow);
    PixelBuffer canvas = frame.getScreen();
    {
        // The shadow is blended once, before the first show. Later redraws repaint only the box,
        // as blending again would darken the shadow at each highlight change.
        CDrawContext context(&frame, canvas);
        context.setFillColor(kBlackCColor);
        context.blendRect(CRect(box.left + kShadow, box.top + kShadow, box.right + kShadow,
                                box.bottom + kShadow),
                          40);
    }
    std::unique_ptr<gui::BackendPopup> popup = frame.openPopup(covered);
    // The untouched picture is kept only when the menu has to be drawn into the window picture
    // itself, and must be copied before the first show.
    const PixelBuffer saved = popup ? PixelBuffer() : frame.getScreen();
    auto show = [&](int highlighted) {
        draw(frame, canvas, highlighted);
        if (popup) {
            popup->show(canvas);
            return;
        }
        CDrawContext context(&frame, frame.getScreen());
        context.drawPixels(canvas, covered, CPoint(covered.left, covered.top), false);
        frame.flush();
    };
    int highlighted = -1;
    show(highlighted);

    int chosen = -1;
    // Starting from the present button state keeps the press that opened the menu from counting as
    // a new one.
    bool wasDown = (frame.getMouseButtons() & kButtons) != 0;
    for (;;) {
        // Position and buttons are read after pumping so that they reflect the events just
        // delivered. The result is tested only at the end of the round, so a release arriving with
        // the last events still chooses.
        const bool alive = frame.pumpEvents();
        const CPoint where = frame.getMouseLocation();
        const bool down = (frame.getMouseButtons() & kButtons) != 0;
        const int under = entryAt(where);
        if (under != highlighted) {
            highlighted = under;
            show(highlighted);
        }
        // Only a fresh press outside dismisses; dragging the opening press out of the box has
        // wasDown set and goes on.
        if (down && !wasDown && !box.pointInside(where)) break;
        // A release outside the entries or on a separator leaves under at -1 and the menu stays
        // open, which lets a quick click open it and a second one choose.
        if (!down && wasDown && under >= 0) {
            chosen = under;
            break;
        }
        if (!alive) break;
        wasDown = down;
    }
    // Puts the old pixels back before returning, so that the caller's next drawing does not meet
    // the menu.
    if (!popup) {
        CDrawContext context(&frame, frame.getScreen());
        context.drawPixels(saved, covered, CPoint(covered.left, covered.top), false);
        frame.flush();
    }
    return chosen;
}
