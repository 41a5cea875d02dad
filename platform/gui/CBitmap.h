// A picture loaded from the module's bitmap resources by numeric id, shared by
// reference counting (remember / forget). An id the module lacks, or a broken
// resource, gives an empty bitmap that draws nothing.
#pragma once

#include "platform/gui/CReferenceCounter.h"
#include "platform/gui/PixelBuffer.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    explicit CBitmap(long resourceId);

    long getResourceId() const { return resourceId; }
    bool isLoaded() const { return pixels.width() > 0; }
    int getWidth() const { return pixels.width(); }
    int getHeight() const { return pixels.height(); }
    const PixelBuffer& getPixels() const { return pixels; }

    // Copies the bitmap from offset onwards into dest (dest gives the size).
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint());
    // The same, leaving out white pixels (the kit's transparent colour).
    void drawTransparent(CDrawContext* context, const CRect& dest,
                         const CPoint& offset = CPoint());

private:
    long resourceId;
    PixelBuffer pixels;
};
