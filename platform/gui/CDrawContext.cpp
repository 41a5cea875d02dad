// Every drawing operation reports the area it touched to the frame, which
// shows the touched pixels in the window at its next flush.
#include "platform/gui/CDrawContext.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/GlyphAtlas.h"

// Draws fills, outlines, text and pixel copies into one pixel buffer, cut to the current clip
// rectangle. Each drawing call then passes its area to touched(), which reports it to the frame
// for the next flush. The clip starts as the whole buffer, and setClipRect() keeps it within those
// bounds.
CDrawContext::CDrawContext(CFrame* owner, PixelBuffer& pixels)
    : frame(owner), target(pixels), clip(pixels.bounds()) {}

void CDrawContext::setClipRect(const CRect& r) { clip = r.intersected(target.bounds()); }

void CDrawContext::touched(const CRect& r) {
    // Only drawing into the frame's own screen counts: an offscreen buffer has coordinates of its
    // own, and reporting them would refresh the wrong part of the window.
    if (frame != nullptr && &target == &frame->getScreen()) frame->invalidateScreen(r.intersected(clip));
}

void CDrawContext::fillRect(const CRect& r) {
    target.fill(r, packColor(fillColor), clip);
    touched(r);
}

void CDrawContext::drawRect(const CRect& r) {
    const std::uint32_t c = packColor(frameColor);
    target.fill(CRect(r.left, r.top, r.right, r.top + 1), c, clip);
    target.fill(CRect(r.left, r.bottom - 1, r.right, r.bottom), c, clip);
    target.fill(CRect(r.left, r.top, r.left + 1, r.bottom), c, clip);
    // Right and bottom are exclusive: a rectangle from 10 to 20 has its right edge in column 19.
    target.fill(CRect(r.right - 1, r.top, r.right, r.bottom), c, clip);
    touched(r);
}

void CDrawContext::blendRect(const CRect& r, int alpha) {
    target.blendFill(r, packColor(fillColor), alpha, clip);
    touched(r);
}

int CDrawContext::getStringWidth(const char* text) const {
    return text == nullptr ? 0 : textWidth(fontFace(font), text);
}

void CDrawContext::drawString(const char* text, const CRect& r, CHoriTxtAlign align) {
    if (text == nullptr) return;
    const FontFace& face = fontFace(font);
    const int width = textWidth(face, text);
    int x = r.left;
    if (align == kCenterText) x = r.left + (r.width() - width) / 2;
    if (align == kRightText) x = r.right - width;
    // Centre the line box (ascent + descent) in r.
    const int baseline = r.top + (r.height() - face.ascent - face.descent + 1) / 2 + face.ascent;
    // Text wider than r would otherwise spill over what lies beside it; the caller's clip is put
    // back afterwards.
    const CRect oldClip = clip;
    clip = clip.intersected(r);
    drawText(target, face, text, x, baseline, packColor(fontColor), clip);
    clip = oldClip;
    touched(r);
}

void CDrawContext::drawPixels(const PixelBuffer& source, const CRect& dest, const CPoint& offset,
                              bool transparent) {
    target.copyFrom(source, dest, offset, clip, transparent);
    // Only what the source can fill was touched.
    CRect filled = source.bounds();
    // With dest.left 50 and offset.h 10, a source spanning 0 to 30 lands on 40 to 70, of which
    // dest keeps 50 to 70.
    filled.offset(dest.left - offset.h, dest.top - offset.v);
    touched(dest.intersected(filled));
}

void CDrawContext::getMouseLocation(CPoint& where) const {
    where = frame != nullptr ? frame->getMouseLocation() : CPoint();
}

int CDrawContext::getMouseButtons() const {
    return frame != nullptr ? frame->getMouseButtons() : 0;
}
