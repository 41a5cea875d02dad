// Basic value types of the GUI kit: points, rectangles, colours, the mouse
// and modifier bits, fonts and text alignment.
#pragma once

#include <cstdint>

struct CPoint {
    int h = 0;
    int v = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int hh, int vv) : h(hh), v(vv) {}
    CPoint& offset(int dh, int dv) {
        h += dh;
        v += dv;
        return *this;
    }
    constexpr bool operator==(const CPoint& o) const { return h == o.h && v == o.v; }
    constexpr bool operator!=(const CPoint& o) const { return !(*this == o); }
};

// Right and bottom are exclusive.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool pointInside(const CPoint& p) const {
        return p.h >= left && p.h < right && p.v >= top && p.v < bottom;
    }
    CRect& offset(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Intersection; an empty result keeps left <= right and top <= bottom.
    CRect intersected(const CRect& o) const;
    // Smallest rectangle holding both; an empty side is ignored.
    CRect united(const CRect& o) const;
    constexpr bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRect& o) const { return !(*this == o); }
};

struct CColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

constexpr CColor kBlackCColor{0, 0, 0, 255};
constexpr CColor kWhiteCColor{255, 255, 255, 255};
constexpr CColor kGreyCColor{127, 127, 127, 255};

// Mouse buttons and modifier keys as one bit set (getMouseButtons, mouse()).
enum CButtonState : int {
    kLButton = 1,
    kMButton = 2,
    kRButton = 4,
    kShift = 8,
    kControl = 16,
    kAlt = 32,
};

// The kit's standard fonts: Arial-compatible faces at fixed pixel sizes.
enum CFont : int {
    kNormalFont,           // 12 px, menus
    kNormalFontSmaller,    // 10 px
    kNormalFontVerySmall,  // 9 px
};

enum CHoriTxtAlign : int { kLeftText, kCenterText, kRightText };
