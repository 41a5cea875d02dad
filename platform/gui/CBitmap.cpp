// Bitmaps come from the operating-system layer as device-independent bitmaps.
#include "platform/gui/CBitmap.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/DibDecoder.h"
#include "platform/os/BitmapResources.h"

// Decodes a module resource into pixels once, at construction, and hands those pixels to the
// drawing context on each draw.
CBitmap::CBitmap(long id) : resourceId(id) {
    const os::ResourceBytes bytes = os::findBitmapResource(id);
    decodeDib(bytes.data, bytes.size, pixels);
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    if (context != nullptr) context->drawPixels(pixels, dest, offset, false);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    // The final true makes drawPixels() leave out white pixels; a null context is ignored.
    if (context != nullptr) context->drawPixels(pixels, dest, offset, true);
}
