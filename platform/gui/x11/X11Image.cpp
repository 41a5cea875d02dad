// Pixel conversion by the visual's colour masks; the common 32-bit layout with
// the kit's byte order is written directly, anything else pixel by pixel.
#include "platform/gui/x11/X11Image.h"

#include <cstdlib>
#include <cstring>

namespace gui {

// Turns kit pixels into the visual's own format and sends them to the server. The constructor
// allocates one client-side image, measures the colour masks and picks the write path; put then
// clips, converts and uploads. A failed construction leaves image null, which turns put into a
// no-op. The image keeps its contents between calls, so each put rewrites just the clipped area.
X11Image::Channel X11Image::channelOf(unsigned long mask) {
    Channel c;
    if (mask == 0) return c;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++c.shift;
    }
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}

X11Image::X11Image(Display* d, Visual* visual, int depth, int width, int height)
    : display(d) {
    if (width <= 0 || height <= 0) return;
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr) return;
    // XDestroyImage frees the data with free().
    image->data = static_cast<char*>(
        std::calloc(static_cast<std::size_t>(image->bytes_per_line), static_cast<std::size_t>(height)));
    if (image->data == nullptr) {
        XDestroyImage(image);
        image = nullptr;
        return;
    }
    // A mask of 0xF800 gives shift 11 and bits 5; a zero mask gives 0 and 0, and that channel then
    // adds nothing to a pixel.
    red = channelOf(visual->red_mask);
    green = channelOf(visual->green_mask);
    blue = channelOf(visual->blue_mask);
    // Shifting by the full width of a 32-bit long is undefined, hence the separate case. Depth 32
    // with 24 colour bits leaves 0xFF000000 unused; depth 24 leaves nothing.
    const unsigned long depthBits = depth >= 32 ? 0xFFFFFFFFul : (1ul << depth) - 1;
    unusedBits = depthBits & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    const int one = 1;
    char firstByte = 0;
    std::memcpy(&firstByte, &one, 1);
    const int hostOrder = firstByte == 1 ? LSBFirst : MSBFirst;
    directCopy = image->bits_per_pixel == 32 && image->byte_order == hostOrder;
}

X11Image::~X11Image() {
    if (image != nullptr) XDestroyImage(image);
}

unsigned long X11Image::convert(std::uint32_t rgb) const {
    auto scale = [](std::uint32_t v8, const Channel& c) -> unsigned long {
        // Keeps the top bits of narrow channels and widens broad ones: 0xFF becomes 0x1F at 5 bits
        // and 0x3FC at 10.
        const unsigned long v = c.bits >= 8 ? static_cast<unsigned long>(v8) << (c.bits - 8)
                                            : static_cast<unsigned long>(v8) >> (8 - c.bits);
        return v << c.shift;
    };
    return scale((rgb >> 16) & 0xFF, red) | scale((rgb >> 8) & 0xFF, green) |
           scale(rgb & 0xFF, blue) | unusedBits;
}

void X11Image::put(Drawable drawable, GC gc, const PixelBuffer& pixels, const CRect& area,
                   const CPoint& origin) {
    if (image == nullptr) return;
    // The part of area that both the pixels and the image hold.
    CRect r = area.intersected(pixels.bounds());
    // The image's extent in pixel coordinates: with origin (100, 50), pixel (100, 50) is image (0,
    // 0). Clipping to it keeps the raw row writes below inside the buffer.
    CRect inImage(origin.h, origin.v, origin.h + image->width, origin.v + image->height);
    r = r.intersected(inImage);
    if (r.isEmpty()) return;
    for (int y = r.top; y < r.bottom; ++y) {
        const int iy = y - origin.v;
        if (directCopy) {
            char* row = image->data + static_cast<std::ptrdiff_t>(iy) * image->bytes_per_line;
            for (int x = r.left; x < r.right; ++x) {
                const auto value = static_cast<std::uint32_t>(convert(pixels.at(x, y)));
                std::memcpy(row + 4 * (x - origin.h), &value, 4);
            }
        } else {
            for (int x = r.left; x < r.right; ++x) {
                XPutPixel(image, x - origin.h, iy, convert(pixels.at(x, y)));
            }
        }
    }
    XPutImage(display, drawable, gc, image, r.left - origin.h, r.top - origin.v,
              r.left - origin.h, r.top - origin.v, static_cast<unsigned>(r.width()),
              static_cast<unsigned>(r.height()));
}

}  // namespace gui
