// Glyphs 32..126 come from FreeType with light hinting; code 127 is a check
// mark drawn with cairo for the menus' check style.
#include "resources/generator/GlyphAtlasWriter.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

constexpr int kSizes[] = {12, 10, 9};
constexpr int kFirst = 32;
constexpr int kLast = 127;

struct Glyph {
    int advance = 0, left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned char> coverage;
};

Glyph checkMark(int size) {
    Glyph g;
    g.width = static_cast<int>(std::lround(size * 0.75));
    g.height = g.width;
    g.advance = g.width + 2;
    g.left = 1;
    g.top = g.height;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, g.width, g.height);
    cairo_t* cr = cairo_create(s);
    const double w = g.width;
    cairo_set_line_width(cr, std::max(1.4, size * 0.14));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, w * 0.12, w * 0.55);
    cairo_line_to(cr, w * 0.40, w * 0.82);
    cairo_line_to(cr, w * 0.90, w * 0.18);
    cairo_stroke(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) g.coverage.push_back(data[y * stride + x]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return g;
}

}  // namespace

bool writeGlyphAtlas(const std::string& fontFile, const std::string& path) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return false;
    }
    std::ostringstream out;
    out << "// The kit's glyph atlas: Liberation Sans Regular at 12, 10 and 9 pixels,\n"
           "// anti-aliased; made by resources/generator, do not edit.\n"
           "#include \"platform/gui/GlyphAtlas.h\"\n\nnamespace {\n";
    for (int size : kSizes) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        std::vector<Glyph> glyphs;
        for (int c = kFirst; c <= kLast; ++c) {
            if (c == kLast) {
                glyphs.push_back(checkMark(size));
                continue;
            }
            FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
            const FT_GlyphSlot slot = face->glyph;
            Glyph g;
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(slot->bitmap.width);
            g.height = static_cast<int>(slot->bitmap.rows);
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    g.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
                }
            }
            glyphs.push_back(std::move(g));
        }
        out << "\nconst std::uint8_t kCoverage" << size << "[] = {";
        std::size_t n = 0;
        for (const Glyph& g : glyphs) {
            for (unsigned char v : g.coverage) {
                out << (n % 24 == 0 ? "\n    " : " ") << int(v) << ",";
                ++n;
            }
        }
        out << "\n    0};\n\nconst GlyphMetrics kGlyphs" << size << "[kGlyphCount] = {\n";
        std::size_t offset = 0;
        for (const Glyph& g : glyphs) {
            out << "    {" << g.advance << ", " << g.left << ", " << g.top << ", " << g.width
                << ", " << g.height << ", " << offset << "},\n";
            offset += g.coverage.size();
        }
        out << "};\n";
    }
    out << "\n}  // namespace\n\nconst FontFace kAtlasFaces[] = {\n";
    for (int size : kSizes) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        out << "    {" << size << ", " << ((face->size->metrics.ascender + 63) >> 6) << ", "
            << ((-face->size->metrics.descender + 63) >> 6) << ", kGlyphs" << size
            << ", kCoverage" << size << "},\n";
    }
    out << "};\nconst int kAtlasFaceCount = " << (sizeof(kSizes) / sizeof(kSizes[0])) << ";\n";
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) return false;
    const std::string text = out.str();
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
