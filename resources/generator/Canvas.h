// A cairo drawing surface of the generator, with the few helpers the artwork
// needs: Liberation fonts, rounded rectangles, centred text, soft shadows,
// and the reduction of a layer to keyed (white = transparent) pixels.
#pragma once

#include <cairo.h>

#include <string>

#include "resources/generator/Image.h"

struct Rgb {
    double r, g, b;
};
Rgb rgb(std::uint32_t hex);
void setColor(cairo_t* cr, std::uint32_t hex, double alpha = 1.0);

class Canvas {
public:
    Canvas(int width, int height);     // fully transparent
    explicit Canvas(const Image& base);  // an opaque copy of base
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return context; }
    int width() const { return w; }
    int height() const { return h; }
    int alphaAt(int x, int y) const;
    // Premultiplied colour at a pixel, 0x00RRGGBB.
    std::uint32_t colorAt(int x, int y) const;
    // The canvas over an opaque underlay of the same size.
    Image over(const Image& underlay) const;
    // Pixels the canvas covers with at least minAlpha / 255 become the
    // canvas over the underlay, never pure white; the rest become the key.
    Image keyed(const Image& underlay, int minAlpha) const;
    // Paints a blurred, offset copy of shape's coverage in black.
    void paintShadow(const Canvas& shape, double dx, double dy, int radius, double opacity);

private:
    int w;
    int h;
    cairo_surface_t* surface;
    cairo_t* context;
};

enum class Align { left, centre, right };

class Fonts {
public:
    explicit Fonts(const std::string& directory);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    bool ok() const { return loaded; }

    enum Face { regular, bold, narrow, narrowBold, count };
    // Text whose capital letters are centred on centreY.
    void text(cairo_t* cr, Face face, double size, const char* s, double x, double centreY,
              Align align, std::uint32_t color, double tracking = 0.0) const;
    const std::string& file(Face face) const { return files[face]; }

private:
    std::string files[count];
    void* library = nullptr;
    void* ftFaces[count] = {};
    cairo_font_face_t* faces[count] = {};
    bool loaded = false;
};

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
