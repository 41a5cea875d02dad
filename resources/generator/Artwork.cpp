// Panel, scale, selector frame, read-out boxes, tracks, handles, clip light
// and version panel. Geometry follows the editor's layout: each control's
// bitmap is cut from the place where the editor shows it.
#include "resources/generator/Artwork.h"

#include <cmath>
#include <cstdio>

namespace {

// Palette: a light panel, two accents that tie each handle to its channel,
// and a dark strip for the logo and the version.
constexpr std::uint32_t kPanelTop = 0xF1F3F6;
constexpr std::uint32_t kPanelBottom = 0xE4E7EC;
constexpr std::uint32_t kField = 0xFBFCFD;
constexpr std::uint32_t kFieldBorder = 0xC2C8D0;
constexpr std::uint32_t kCaption = 0x56606C;
constexpr std::uint32_t kScaleText = 0x39414C;
constexpr std::uint32_t kRecess = 0xDCE1E7;
constexpr std::uint32_t kRecessBorder = 0xC3CAD3;
constexpr std::uint32_t kGroove = 0x9AA4B1;
constexpr std::uint32_t kGrooveDark = 0x7D8795;
constexpr std::uint32_t kGrooveLight = 0xF3F5F8;
constexpr std::uint32_t kLeftAccent = 0x2F7DE1;
constexpr std::uint32_t kLeftAccentLight = 0x5A9BF0;
constexpr std::uint32_t kLeftAccentDark = 0x1E5DB3;
constexpr std::uint32_t kRightAccent = 0xE8792B;
constexpr std::uint32_t kRightAccentLight = 0xF59D57;
constexpr std::uint32_t kRightAccentDark = 0xB9561A;
constexpr std::uint32_t kStrip = 0x20242B;
constexpr std::uint32_t kStripLine = 0x14171B;
constexpr std::uint32_t kStripText = 0x8C95A1;
constexpr std::uint32_t kVersionBox = 0x15181D;
constexpr std::uint32_t kVersionBorder = 0x343A43;
constexpr std::uint32_t kBezel = 0x2A2F36;

constexpr int kWidth = 316;
constexpr int kHeight = 146;
constexpr int kStripTop = 118;

// Where the editor places the controls (left, top); sizes are the bitmaps'.
constexpr int kScaleX = 8, kScaleY = 10, kScaleW = 191, kScaleH = 27;
constexpr int kFrameW = 38;
constexpr int kTrackX = 33, kTrackY = 55, kTrackW = 189, kTrackH = 55;
constexpr int kHandleW = 24, kUpperH = 36, kFrameH = 28, kFrames = 49;
constexpr int kLowerTop = kTrackH - kFrameH;  // 27
constexpr int kLeftBoxX = 252, kLeftBoxY = 60, kRightBoxX = 252, kRightBoxY = 89;
constexpr int kBoxW = 51, kBoxH = 13;
constexpr int kClipX = 265, kClipY = 16, kClipW = 20, kClipH = 7;
constexpr int kVersionX = 237, kVersionY = 123, kVersionW = 76, kVersionH = 16;

// Handle left edges of the ten slope steps, relative to the scale.
constexpr int kStepPositions[10] = {-2, 15, 32, 49, 65, 82, 99, 116, 134, 152};
const char* const kStepLabels[10] = {"6", "12", "18", "24", "36", "48", "72", "96", "144", "192"};

// Groove centre rows within the track bitmap; a handle's body is centred on them.
constexpr double kUpperGroove = 14.0;
constexpr double kLowerGroove = kLowerTop + 14.0;

// Handle bodies: 20 x 24 with rounded corners, centred on the handle's middle
// column (12), which is where the pointer holds it.
constexpr double kBodyX = 2, kBodyW = 20, kBodyH = 24, kBodyRadius = 4;
constexpr double kShadowDx = 2, kShadowDy = 5, kShadowOpacity = 0.42;
constexpr int kShadowBlur = 2;
constexpr int kMinKeyedAlpha = 20;

Image drawPanel(const Fonts& fonts) {
    Canvas canvas(kWidth, kHeight);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kStripTop);
    const Rgb top = rgb(kPanelTop), bottom = rgb(kPanelBottom);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);

    // Slope scale: a light field with a hairline border, the unit beside it.
    roundedRect(cr, 5.5, 7.5, 196, 32, 4);
    setColor(cr, kField);
    cairo_fill_preserve(cr);
    setColor(cr, kFieldBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    fonts.text(cr, Fonts::regular, 11, "dB/Oct", 208, 23.5, Align::left, kCaption);

    // Clip light: a dark bezel with the caption below.
    roundedRect(cr, kClipX - 3, kClipY - 3, kClipW + 6, kClipH + 6, 3);
    setColor(cr, kBezel);
    cairo_fill(cr);
    fonts.text(cr, Fonts::bold, 8, "OVER", kClipX + kClipW / 2.0, 32, Align::centre, kCaption,
               0.8);

    // Recess holding both tracks and the two read-outs.
    roundedRect(cr, 8.5, 46.5, 299, 67, 6);
    setColor(cr, kRecess);
    cairo_fill_preserve(cr);
    setColor(cr, kRecessBorder);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {  // inner shadow along the top edge
        roundedRect(cr, 9.5, 47.5 + i, 297, 65 - i, 5);
        setColor(cr, 0x000000, 0.035 * (3 - i));
        cairo_stroke(cr);
    }
    fonts.text(cr, Fonts::bold, 11, "L", 243.5, kLeftBoxY + kBoxH / 2.0, Align::centre,
               kLeftAccent);
    fonts.text(cr, Fonts::bold, 11, "R", 243.5, kRightBoxY + kBoxH / 2.0, Align::centre,
               kRightAccent);

    // Dark strip with the logo: two overlapping discs for the two channels.
    cairo_rectangle(cr, 0, kStripTop, kWidth, kHeight - kStripTop);
    setColor(cr, kStrip);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kStripTop, kWidth, 1);
    setColor(cr, kStripLine);
    cairo_fill(cr);
    const double logoY = 132.5;
    cairo_arc(cr, 17.5, logoY, 6, 0, 2 * 3.14159265358979);
    setColor(cr, kLeftAccent, 0.95);
    cairo_fill(cr);
    cairo_arc(cr, 25.5, logoY, 6, 0, 2 * 3.14159265358979);
    setColor(cr, kRightAccent, 0.85);
    cairo_fill(cr);
    fonts.text(cr, Fonts::bold, 16, "toVera", 37, logoY, Align::left, 0xF4F6F8);
    fonts.text(cr, Fonts::regular, 9, "stereo high-pass", 97, logoY + 1, Align::left, kStripText);

    Image opaque(kWidth, kHeight, 0);
    return canvas.over(opaque);
}

Image drawScale(const Image& panel, const Fonts& fonts) {
    Canvas canvas(panel.crop(kScaleX, kScaleY, kScaleW, kScaleH));
    for (int i = 0; i < 10; ++i) {
        fonts.text(canvas.cr(), Fonts::narrowBold, 10.5, kStepLabels[i],
                   kStepPositions[i] + kFrameW / 2.0, kScaleH / 2.0, Align::centre, kScaleText);
    }
    return canvas.over(Image(kScaleW, kScaleH));
}

Image drawSelectorFrame(const Image& scale) {
    // A box around one label; its inside stays white so the label shows.
    Canvas layer(kFrameW, kScaleH);
    cairo_t* cr = layer.cr();
    roundedRect(cr, 10, 3, 18, 21, 4);
    setColor(cr, kLeftAccent);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const Image underlay(kFrameW, kScaleH, scale.at(kScaleW - 1, 1));
    return layer.keyed(underlay, kMinKeyedAlpha);
}

Image drawReadoutBox(const Image& panel, int x, int y) {
    Canvas canvas(panel.crop(x, y, kBoxW, kBoxH));
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0.5, 0.5, kBoxW - 1, kBoxH - 1, 2.5);
    setColor(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    setColor(cr, 0xB4BCC6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return canvas.over(Image(kBoxW, kBoxH));
}

void groove(cairo_t* cr, double centreY) {
    const double left = 8, width = kTrackW - 16;
    roundedRect(cr, left, centreY - 1, width, 4, 2);  // highlight below
    setColor(cr, kGrooveLight);
    cairo_fill(cr);
    roundedRect(cr, left, centreY - 2, width, 4, 2);
    setColor(cr, kGroove);
    cairo_fill(cr);
    cairo_rectangle(cr, left + 2, centreY - 2, width - 4, 1);
    setColor(cr, kGrooveDark);
    cairo_fill(cr);
}

Image drawTracks(const Image& panel) {
    Canvas canvas(panel.crop(kTrackX, kTrackY, kTrackW, kTrackH));
    groove(canvas.cr(), kUpperGroove);
    groove(canvas.cr(), kLowerGroove);
    return canvas.over(Image(kTrackW, kTrackH));
}

// The middle column of the tracks repeated: what lies under a handle anywhere
// along its travel, so pre-blended edges and shadows match everywhere.
Image trackUnderlay(const Image& tracks, int top, int height) {
    Image out(kHandleW, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kHandleW; ++x) out.set(x, y, tracks.at(kTrackW / 2, top + y));
    }
    return out;
}

void handleBody(cairo_t* cr, double top, std::uint32_t light, std::uint32_t base,
                std::uint32_t dark) {
    roundedRect(cr, kBodyX + 0.5, top + 0.5, kBodyW - 1, kBodyH - 1, kBodyRadius);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, top + kBodyH);
    const Rgb a = rgb(light), b = rgb(base);
    cairo_pattern_add_color_stop_rgb(gradient, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, b.r, b.g, b.b);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    setColor(cr, dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The pointer line marks the handle's middle, where the value is read.
    cairo_rectangle(cr, 11, top + 6, 2, kBodyH - 12);
    setColor(cr, 0xFFFFFF, 0.92);
    cairo_fill(cr);
}

void bodyShape(cairo_t* cr, double top) {
    roundedRect(cr, kBodyX, top, kBodyW, kBodyH, kBodyRadius);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
}

double upperBodyTop() { return kUpperGroove - kBodyH / 2.0; }
double lowerBodyTop() { return kLowerGroove - kLowerTop - kBodyH / 2.0; }

Image drawUpperHandle(const Image& tracks) {
    Canvas shape(kHandleW, kUpperH);
    bodyShape(shape.cr(), upperBodyTop());
    Canvas layer(kHandleW, kUpperH);
    layer.paintShadow(shape, kShadowDx, kShadowDy, kShadowBlur, kShadowOpacity);
    handleBody(layer.cr(), upperBodyTop(), kLeftAccentLight, kLeftAccent, kLeftAccentDark);
    return layer.keyed(trackUnderlay(tracks, 0, kUpperH), kMinKeyedAlpha);
}

Image drawLowerHandleFrames(const Image& tracks) {
    Image strip(kHandleW, kFrameH * kFrames);
    const Image underlay = trackUnderlay(tracks, kLowerTop, kFrameH);
    for (int frame = 0; frame < kFrames; ++frame) {
        const int d = frame - kFrames / 2;  // upper left edge minus lower left edge
        Canvas lower(kHandleW, kFrameH);
        bodyShape(lower.cr(), lowerBodyTop());
        Canvas layer(kHandleW, kFrameH);
        layer.paintShadow(lower, kShadowDx, kShadowDy, kShadowBlur, kShadowOpacity);
        handleBody(layer.cr(), lowerBodyTop(), kRightAccentLight, kRightAccent,
                   kRightAccentDark);
        // The upper handle's shadow falls on the lower handle. Its body is
        // drawn in track rows on a wider canvas whose column kSide is the
        // lower handle's left edge.
        constexpr int kSide = 2 * kHandleW;
        Canvas shifted(kHandleW, kFrameH);
        Canvas moved(kHandleW + 2 * kSide, kTrackH);
        cairo_translate(moved.cr(), kSide + d, 0);
        bodyShape(moved.cr(), upperBodyTop());
        shifted.paintShadow(moved, kShadowDx - kSide, kShadowDy - kLowerTop, kShadowBlur,
                            kShadowOpacity);
        const Image lit = layer.over(underlay);
        const Image shaded = shifted.over(lit);
        for (int y = 0; y < kFrameH; ++y) {
            for (int x = 0; x < kHandleW; ++x) {
                std::uint32_t c = shaded.at(x, y);
                if (layer.alphaAt(x, y) < kMinKeyedAlpha) {
                    c = kKey;
                } else if (c == kKey) {
                    c = 0xFEFEFE;
                }
                strip.set(x, frame * kFrameH + y, c);
            }
        }
    }
    return strip;
}

Image drawClipLight(const Image& panel, bool on) {
    Canvas canvas(panel.crop(kClipX, kClipY, kClipW, kClipH));
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0, 0, kClipW, kClipH, 2);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kClipH);
    const Rgb a = rgb(on ? 0xFF8A7A : 0x6A1E1E), b = rgb(on ? 0xF02A1E : 0x4A1212);
    cairo_pattern_add_color_stop_rgb(gradient, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(gradient, 0.45, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, b.r, b.g, b.b);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    return canvas.over(Image(kClipW, kClipH));
}

Image drawVersionPanel(const Image& panel) {
    Canvas canvas(panel.crop(kVersionX, kVersionY, kVersionW, kVersionH));
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0.5, 0.5, kVersionW - 1, kVersionH - 1, 3);
    setColor(cr, kVersionBox);
    cairo_fill_preserve(cr);
    setColor(cr, kVersionBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return canvas.over(Image(kVersionW, kVersionH));
}

}  // namespace

Artwork drawArtwork(const Fonts& fonts) {
    Artwork art;
    const Image panel = drawPanel(fonts);
    const Image scale = drawScale(panel, fonts);
    const Image tracks = drawTracks(panel);
    art.bitmaps = {panel,
                   scale,
                   drawSelectorFrame(scale),
                   drawReadoutBox(panel, kRightBoxX, kRightBoxY),
                   drawReadoutBox(panel, kLeftBoxX, kLeftBoxY),
                   tracks,
                   drawLowerHandleFrames(tracks),
                   drawUpperHandle(tracks),
                   drawClipLight(panel, false),
                   drawClipLight(panel, true),
                   drawVersionPanel(panel)};
    return art;
}
