// Offscreen contexts: a private picture behind the ordinary drawing context.
#include "platform/gui/COffscreenContext.h"

// Runs ordinary drawing calls against a private picture, which reaches another context only when
// copyFrom is called. The picture starts as a copy of a bitmap or as a plain fill; a null source
// context just leaves the offscreen without a frame.
COffscreenContext::COffscreenContext(CDrawContext* context, CBitmap* bitmap)
    : OffscreenPicture{bitmap != nullptr ? bitmap->getPixels() : PixelBuffer()},
      CDrawContext(context != nullptr ? context->getFrame() : nullptr, picture) {}

COffscreenContext::COffscreenContext(CFrame* owner, int width, int height,
                                     const CColor& background)
    : OffscreenPicture{PixelBuffer(width, height, packColor(background))},
      CDrawContext(owner, picture) {}

void COffscreenContext::copyFrom(CDrawContext* dest, const CRect& destRect,
                                 const CPoint& srcOffset) {
    if (dest != nullptr) dest->drawPixels(picture, destRect, srcOffset, false);
}
