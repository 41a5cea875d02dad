// A drawing context on a picture of its own, copied to another context in one
// piece so that what is built in it never shows half done.
#pragma once

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

// Holds the offscreen's picture; a base so it exists before the context.
struct OffscreenPicture {
    PixelBuffer picture;
};

class COffscreenContext : private OffscreenPicture, public CDrawContext {
public:
    // A copy of bitmap, of its size (empty if bitmap is null); the pointer
    // functions answer through the frame of context.
    COffscreenContext(CDrawContext* context, CBitmap* bitmap);
    // A picture of the given size filled with background.
    COffscreenContext(CFrame* owner, int width, int height, const CColor& background);

    int getWidth() const { return picture.width(); }
    int getHeight() const { return picture.height(); }
    // Copies the offscreen from srcOffset onwards into destRect of dest.
    void copyFrom(CDrawContext* dest, const CRect& destRect, const CPoint& srcOffset = CPoint());
};
