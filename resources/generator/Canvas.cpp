// Cairo and FreeType plumbing of the generator.
#include "resources/generator/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

// Draws shapes, text and shadows on cairo surfaces and turns the result into plain Images. A
// Canvas starts transparent or as an opaque copy of a picture; callers draw through its cairo
// context, then over or keyed reads the pixels back and blends them with an underlay. Cairo stores
// colours premultiplied by alpha, and the blending relies on that. Fonts keeps the FreeType faces
// and their cairo wrappers alive together, and ok must be true before text is used.
Rgb rgb(std::uint32_t hex) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

// The alpha is passed on unmultiplied, since cairo premultiplies by itself: 0x3366CC becomes 0.2,
// 0.4, 0.8.
void setColor(cairo_t* cr, std::uint32_t hex, double alpha) {
    const Rgb c = rgb(hex);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

Canvas::Canvas(int width, int height)
    : w(width), h(height),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context(cairo_create(surface)) {}

Canvas::Canvas(const Image& base) : Canvas(base.width, base.height) {
    // Direct pixel access has to sit between a flush, which finishes pending drawing, and
    // mark_dirty, which tells cairo that the memory changed.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        // At full alpha the premultiplied and the plain colour are the same, so the pixel can be
        // stored as it is.
        for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | base.at(x, y);
    }
    cairo_surface_mark_dirty(surface);
}

Canvas::~Canvas() {
    // The context holds its own reference to the surface, so both have to be released.
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

int Canvas::alphaAt(int x, int y) const {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The stride counts bytes, so it is applied before the cast to 32-bit pixels; alpha is the top
    // byte.
    return static_cast<int>(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24);
}

std::uint32_t Canvas::colorAt(int x, int y) const {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

Image Canvas::over(const Image& underlay) const {
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = alphaAt(x, y);
            const std::uint32_t c = colorAt(x, y), u = underlay.at(x, y);
            std::uint32_t mixed = 0;
            for (int shift = 16; shift >= 0; shift -= 8) {
                // The canvas colour already contains its alpha, so only the underlay is scaled,
                // with 127 added to round to nearest. Half-covered white over white: a = 128 gives
                // 128 + (255 * 127 + 127) / 255 = 128 + 127 = 255.
                const int v = static_cast<int>((c >> shift) & 0xFF) +
                              (static_cast<int>((u >> shift) & 0xFF) * (255 - a) + 127) / 255;
                mixed |= static_cast<std::uint32_t>(std::min(v, 255)) << shift;
            }
            out.set(x, y, mixed);
        }
    }
    return out;
}

Image Canvas::keyed(const Image& underlay, int minAlpha) const {
    Image out = over(underlay);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (alphaAt(x, y) < minAlpha) {
                out.set(x, y, kKey);
            } else if (out.at(x, y) == kKey) {
                // A covered pixel that came out pure white would read as transparent, so it moves
                // one step off the key.
                out.set(x, y, 0xFEFEFE);
            }
        }
    }
    return out;
}

void Canvas::paintShadow(const Canvas& shape, double dx, double dy, int radius, double opacity) {
    // Blurred in the shape's own space with a margin, so coverage beyond
    // this canvas still casts its shadow in; three box blurs approximate a
    // gaussian.
    const int margin = 3 * radius + 1;
    // Each of the three passes spreads coverage by radius pixels, so the margin holds the whole
    // blur: radius 2 spreads 6 pixels and the margin is 7.
    const int bw = shape.w + 2 * margin, bh = shape.h + 2 * margin;
    std::vector<double> a(static_cast<std::size_t>(bw) * bh, 0.0), tmp(a.size());
    auto at = [&](std::vector<double>& v, int x, int y) -> double& {
        return v[static_cast<std::size_t>(y) * bw + x];
    };
    for (int y = 0; y < shape.h; ++y) {
        for (int x = 0; x < shape.w; ++x) at(a, x + margin, y + margin) = shape.alphaAt(x, y) / 255.0;
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    if (x + k >= 0 && x + k < bw) sum += at(a, x + k, y);
                }
                // Divides by the full window even at the border, where the pixels outside count as
                // zero coverage.
                at(tmp, x, y) = sum / (2 * radius + 1);
            }
        }
        // The vertical pass reads tmp and writes back to a, so the next round starts from the
        // blurred result.
        for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    if (y + k >= 0 && y + k < bh) sum += at(tmp, x, y + k);
                }
                at(a, x, y) = sum / (2 * radius + 1);
            }
        }
    }
    cairo_save(context);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Goes from a canvas pixel back to the blurred buffer: with dx = 2 and margin 7, x = 5
            // reads column 3 + 7 = 10.
            const int sx = static_cast<int>(std::lround(x - dx)) + margin;
            const int sy = static_cast<int>(std::lround(y - dy)) + margin;
            if (sx < 0 || sy < 0 || sx >= bw || sy >= bh) continue;
            const double alpha = at(a, sx, sy) * opacity;
            if (alpha <= 0) continue;
            cairo_set_source_rgba(context, 0, 0, 0, alpha);
            cairo_rectangle(context, x, y, 1, 1);
            cairo_fill(context);
        }
    }
    cairo_restore(context);
}

// Only adds a path; the caller fills or strokes it. The new sub-path avoids a line from the
// current point to the first arc, and cairo joins the four arcs with the straight edges. r should
// be at most half the shorter side.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = 3.14159265358979323846;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

Fonts::Fonts(const std::string& directory) {
    static const char* const kFiles[count] = {
        "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
        "LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf"};
    FT_Library lib = nullptr;
    // An early return leaves loaded false; pointers not yet set stay null, so the destructor
    // releases just what was opened.
    if (FT_Init_FreeType(&lib) != 0) return;
    library = lib;
    for (int i = 0; i < count; ++i) {
        files[i] = directory + "/" + kFiles[i];
        FT_Face face = nullptr;
        if (FT_New_Face(lib, files[i].c_str(), 0, &face) != 0) return;
        ftFaces[i] = face;
        faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    loaded = true;
}

Fonts::~Fonts() {
    for (int i = 0; i < count; ++i) {
        // The cairo face goes before the FreeType face it wraps, and the library goes last because
        // the faces belong to it.
        if (faces[i] != nullptr) cairo_font_face_destroy(faces[i]);
        if (ftFaces[i] != nullptr) FT_Done_Face(static_cast<FT_Face>(ftFaces[i]));
    }
    if (library != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library));
}

void Fonts::text(cairo_t* cr, Face face, double size, const char* s, double x, double centreY,
                 Align align, std::uint32_t color, double tracking) const {
    cairo_save(cr);
    cairo_set_font_face(cr, faces[face]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    cairo_text_extents_t capital;
    cairo_text_extents(cr, "H", &capital);
    // Width with the extra letter spacing, measured glyph by glyph.
    double width = 0;
    // Text is handled byte by byte, so it must be ASCII: a multi-byte UTF-8 character would be
    // torn apart.
    std::string one(1, ' ');
    for (const char* p = s; *p != 0; ++p) {
        one[0] = *p;
        cairo_text_extents_t e;
        cairo_text_extents(cr, one.c_str(), &e);
        // Tracking goes between glyphs, not after the last: three advances of 6 with tracking 1
        // make 20, so text centred on 50 starts at 40.
        width += e.x_advance + (p[1] != 0 ? tracking : 0);
    }
    double left = x;
    if (align == Align::centre) left = x - width / 2;
    if (align == Align::right) left = x - width;
    // y_bearing is negative for ink above the baseline: centreY 10 and a bearing of -7 give 13.5,
    // rounded to 14 so the baseline sits on a whole pixel.
    const double baseline = std::round(centreY - capital.y_bearing / 2);
    setColor(cr, color);
    double pen = std::round(left);
    for (const char* p = s; *p != 0; ++p) {
        one[0] = *p;
        cairo_move_to(cr, pen, baseline);
        cairo_show_text(cr, one.c_str());
        cairo_text_extents_t e;
        cairo_text_extents(cr, one.c_str(), &e);
        pen += e.x_advance + tracking;
    }
    cairo_restore(cr);
}
