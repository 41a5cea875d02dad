// Read-outs draw their background first, then the text over it with a
// transparent text background.
#include "platform/gui/CParamDisplay.h"

#include <cstdio>

// Shows a float as one centred line of text by default, made afresh from the value at each draw by
// the installed text function or by a two-decimal format. Setting a different value only marks the
// display dirty; draw clears the mark.
CParamDisplay::CParamDisplay(const CRect& r, CBitmap* bitmap) : CControl(r, nullptr, 0, bitmap) {}

void CParamDisplay::setStringConvert(StringConvert f, void* userData) {
    convert = f;
    convertData = userData;
}

void CParamDisplay::setValue(float v) {
    if (v == value) return;
    value = v;
    setDirty();
}

void CParamDisplay::makeText(char (&text)[kTextSize]) const {
    // Gives an empty text if the text function writes nothing.
    text[0] = 0;
    if (convert != nullptr) {
        convert(value, text, convertData);
    } else {
        std::snprintf(text, kTextSize, "%2.2f", static_cast<double>(value));
    }
    // Cuts off a text that filled all 256 bytes, so drawString finds an end.
    text[kTextSize - 1] = 0;
}

void CParamDisplay::draw(CDrawContext* context) {
    if (background != nullptr) {
        background->draw(context, size);
    } else {
        context->setFillColor(backColor);
        context->fillRect(size);
    }
    char text[kTextSize];
    makeText(text);
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(text, size, align);
    setDirty(false);
}
