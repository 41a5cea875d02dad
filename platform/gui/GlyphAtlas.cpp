// Text measuring and drawing from the glyph atlas; codes outside the atlas are
// shown as '?' so any byte string draws safely.
#include "platform/gui/GlyphAtlas.h"

namespace {

// Measures and draws zero-terminated text one byte at a time, with both paths using the same glyph
// lookup and advances, so a measured width matches the pen movement when drawing. There is no
// kerning or line breaking.
const GlyphMetrics& glyphFor(const FontFace& face, char c) {
    // Plain char may be signed; without the cast, bytes above 127 could become negative codes.
    int code = static_cast<unsigned char>(c);
    if (code < kFirstGlyph || code >= kFirstGlyph + kGlyphCount) code = '?';
    return face.glyphs[code - kFirstGlyph];
}

}  // namespace

const FontFace& fontFace(CFont font) {
    int size = 12;
    if (font == kNormalFontSmaller) size = 10;
    if (font == kNormalFontVerySmall) size = 9;
    for (int i = 0; i < kAtlasFaceCount; ++i) {
        if (kAtlasFaces[i].pixelSize == size) return kAtlasFaces[i];
    }
    // Falls back to the first face if the atlas has none of the wanted size.
    return kAtlasFaces[0];
}

int textWidth(const FontFace& face, const char* text) {
    int width = 0;
    for (const char* p = text; *p != 0; ++p) width += glyphFor(face, *p).advance;
    return width;
}

void drawText(PixelBuffer& target, const FontFace& face, const char* text, int x, int y,
              std::uint32_t color, const CRect& clip) {
    for (const char* p = text; *p != 0; ++p) {
        const GlyphMetrics& g = glyphFor(face, *p);
        // With the baseline at 20, a top of 9 and a height of 9, the glyph covers rows 11 to 19.
        const CRect box(x + g.left, y - g.top, x + g.left + g.width, y - g.top + g.height);
        target.blendCoverage(box, face.coverage + g.offset, g.width, color, clip);
        x += g.advance;
    }
}
