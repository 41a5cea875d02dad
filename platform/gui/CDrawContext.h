// Drawing onto a pixel buffer: the frame's window picture or an offscreen.
// Coordinates are the buffer's own (window coordinates for the frame).
#pragma once

#include "platform/gui/CReferenceCounter.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/PixelBuffer.h"

class CFrame;

class CDrawContext : public CReferenceCounter {
public:
    // frame may be null for a context that only draws.
    CDrawContext(CFrame* frame, PixelBuffer& target);

    CFrame* getFrame() const { return frame; }
    PixelBuffer& getPixels() { return target; }

    void setClipRect(const CRect& clip);
    void resetClipRect() { clip = target.bounds(); }
    const CRect& getClipRect() const { return clip; }

    void setFont(CFont f) { font = f; }
    CFont getFont() const { return font; }
    void setFontColor(const CColor& c) { fontColor = c; }
    const CColor& getFontColor() const { return fontColor; }
    void setFillColor(const CColor& c) { fillColor = c; }
    void setFrameColor(const CColor& c) { frameColor = c; }

    void fillRect(const CRect& r);
    void drawRect(const CRect& r);  // one-pixel outline in the frame colour
    // Shades r towards the fill colour with opacity alpha / 255.
    void blendRect(const CRect& r, int alpha);
    // One line of text, vertically centred in r, aligned within it.
    void drawString(const char* text, const CRect& r, CHoriTxtAlign align = kCenterText);
    int getStringWidth(const char* text) const;
    void drawPixels(const PixelBuffer& source, const CRect& dest, const CPoint& offset,
                    bool transparent);

    // The pointer in window coordinates and the mouse and key state now
    // (kLButton ... kAlt); without a frame, the origin and 0.
    void getMouseLocation(CPoint& where) const;
    int getMouseButtons() const;

private:
    void touched(const CRect& r);

    CFrame* frame;
    PixelBuffer& target;
    CRect clip;
    CFont font = kNormalFont;
    CColor fontColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kBlackCColor;
};
