// A client-side picture in the pixel format of a window's visual: the kit's
// 0x00RRGGBB pixels are converted into it and sent with XPutImage.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "platform/gui/PixelBuffer.h"

namespace gui {

class X11Image {
public:
    // An image of width x height for visual and depth; isValid() tells
    // whether it could be made.
    X11Image(Display* display, Visual* visual, int depth, int width, int height);
    ~X11Image();
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;

    bool isValid() const { return image != nullptr; }
    // Converts area of pixels, placed so that origin of pixels lands on the
    // image's top left, and sends it to drawable at the same place.
    void put(Drawable drawable, GC gc, const PixelBuffer& pixels, const CRect& area,
             const CPoint& origin);

private:
    struct Channel {
        int shift = 0;
        int bits = 0;
    };
    static Channel channelOf(unsigned long mask);
    unsigned long convert(std::uint32_t rgb) const;

    Display* display;
    XImage* image = nullptr;
    Channel red, green, blue;
    // Bits of the depth no colour uses (alpha of 32-bit visuals): set, opaque.
    unsigned long unusedBits = 0;
    bool directCopy = false;
};

}  // namespace gui
