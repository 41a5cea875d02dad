// A read-out: a background bitmap (or colour) with one line of text made
// from the value by a text function.
#pragma once

#include "platform/gui/CControl.h"

class CParamDisplay : public CControl {
public:
    // The text function gets the value, a buffer of kTextSize bytes and the
    // user data; it must end the text with a zero inside the buffer.
    using StringConvert = void (*)(float value, char* text, void* userData);
    static constexpr int kTextSize = 256;

    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr);

    void setFont(CFont f) { font = f; }
    void setFontColor(const CColor& c) { fontColor = c; }
    void setBackColor(const CColor& c) { backColor = c; }
    void setHoriAlign(CHoriTxtAlign a) { align = a; }
    void setStringConvert(StringConvert convert, void* userData = nullptr);

    // A changed value marks the display dirty.
    void setValue(float v) override;
    void draw(CDrawContext* context) override;

protected:
    // The text for the current value, always zero-terminated.
    void makeText(char (&text)[kTextSize]) const;

    CFont font = kNormalFont;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CHoriTxtAlign align = kCenterText;
    StringConvert convert = nullptr;
    void* convertData = nullptr;
};
