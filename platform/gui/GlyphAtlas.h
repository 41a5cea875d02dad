// The kit's text: glyph coverage rendered once from Liberation Sans (see
// GlyphAtlasData.cpp, made by resources/generator), measured and blended here.
#pragma once

#include <cstdint>

#include "platform/gui/PixelBuffer.h"

struct GlyphMetrics {
    std::int16_t advance;
    std::int16_t left;  // from the pen position to the first column
    std::int16_t top;   // from the baseline up to the first row
    std::uint8_t width;
    std::uint8_t height;
    std::uint32_t offset;  // into the face's coverage
};

// Glyphs for codes 32..127; 127 is a check mark.
constexpr int kFirstGlyph = 32;
constexpr int kGlyphCount = 96;
constexpr char kCheckMarkChar = 127;

struct FontFace {
    int pixelSize;
    int ascent;
    int descent;
    const GlyphMetrics* glyphs;
    const std::uint8_t* coverage;
};

extern const FontFace kAtlasFaces[];
extern const int kAtlasFaceCount;

// The face of one of the kit's fonts (never null).
const FontFace& fontFace(CFont font);
int textWidth(const FontFace& face, const char* text);
// Draws text with its baseline at y, starting at pen position x.
void drawText(PixelBuffer& target, const FontFace& face, const char* text, int x, int y,
              std::uint32_t color, const CRect& clip);
