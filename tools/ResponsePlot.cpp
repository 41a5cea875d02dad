// One drawing routine for both picture formats; cairo writes through a
// callback into the output file.
#include "tools/ResponsePlot.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "tools/CairoOutput.h"
#include "tools/OutputFile.h"

namespace {

// On the 900 by 540 picture these leave a plot area 804 wide and 436 high, from x 72 to 876 and y
// 48 to 484.
constexpr double kLeft = 72, kRight = 24, kTop = 48, kBottom = 56;  // margins in pixels
constexpr double kTopDb = 12.0, kBottomDb = -120.0, kDbStep = 12.0;

struct Colour {
    double r, g, b;
};
constexpr Colour kLeftColour{0.12, 0.40, 0.75};
constexpr Colour kRightColour{0.85, 0.30, 0.10};

// Maps hertz and dB to pixels, with frequency on a log scale and y growing downwards. With a range
// of 10 to 22050 Hz, 1000 Hz lands at about x 553, and 0 dB at about y 87.6. Frequencies must be
// above zero for the logarithm, but values outside the range are not clamped; they simply map
// outside the plot area.
class Axes {
public:
    Axes(double lowest, double highest)
        : logLow(std::log10(lowest)), logHigh(std::log10(highest)) {}
    double x(double hz) const {
        return kLeft + (std::log10(hz) - logLow) / (logHigh - logLow) * plotWidth();
    }
    double y(double db) const { return kTop + (kTopDb - db) / (kTopDb - kBottomDb) * plotHeight(); }
    static double plotWidth() { return ResponsePlot::kWidth - kLeft - kRight; }
    static double plotHeight() { return ResponsePlot::kHeight - kTop - kBottom; }

private:
    double logLow;
    double logHigh;
};

std::string frequencyLabel(double hz) {
    char text[16];
    if (hz >= 1000.0) {
        std::snprintf(text, sizeof text, "%gk", hz / 1000.0);
    } else {
        std::snprintf(text, sizeof text, "%g", hz);
    }
    return text;
}

// Draws text with its baseline at y; alignX 0 puts the left edge of the ink at x, 0.5 its centre
// and 1 its right edge. Subtracting the bearing makes the ink count, not the pen origin: 40 wide
// with a bearing of 2, right-aligned at 64, starts the pen at 22 and inks 24 to 64.
void showText(cairo_t* cr, const std::string& text, double x, double y, double alignX) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - extents.width * alignX - extents.x_bearing, y);
    cairo_show_text(cr, text.c_str());
}

void drawGrid(cairo_t* cr, const Axes& axes, double highest) {
    // This size is set outside any save and restore, so the cut-off labels and the legend drawn
    // later use it too.
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1.0);
    for (double decade = 10.0; decade < highest; decade *= 10.0) {
        for (double step : {1.0, 2.0, 5.0}) {
            const double hz = decade * step;
            // The last decade may run past the axis: with 22050 Hz on top, 10000 and 20000 are
            // drawn and 50000 is skipped.
            if (hz < ResponseMeasurement::kLowestFrequency || hz > highest) {
                continue;
            }
            // A one-pixel stroke centred on a half coordinate fills a single pixel column; on a
            // whole one it would smear over two.
            const double x = std::round(axes.x(hz)) + 0.5;
            cairo_set_source_rgb(cr, step == 1.0 ? 0.75 : 0.88, step == 1.0 ? 0.75 : 0.88,
                                 step == 1.0 ? 0.75 : 0.88);
            cairo_move_to(cr, x, kTop);
            cairo_line_to(cr, x, kTop + Axes::plotHeight());
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            showText(cr, frequencyLabel(hz), x, kTop + Axes::plotHeight() + 16, 0.5);
        }
    }
    // All the levels are whole numbers, which doubles hold exactly, so the loop reaches 12 and the
    // comparison with 0.0 below finds its line.
    for (double db = kBottomDb; db <= kTopDb; db += kDbStep) {
        const double y = std::round(axes.y(db)) + 0.5;
        const double shade = db == 0.0 ? 0.6 : 0.88;
        cairo_set_source_rgb(cr, shade, shade, shade);
        cairo_move_to(cr, kLeft, y);
        cairo_line_to(cr, kLeft + Axes::plotWidth(), y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        char label[16];
        std::snprintf(label, sizeof label, "%g", db);
        showText(cr, label, kLeft - 8, y + 4, 1.0);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, kLeft + 0.5, kTop + 0.5, Axes::plotWidth(), Axes::plotHeight());
    cairo_stroke(cr);
    showText(cr, "frequency (Hz)", kLeft + Axes::plotWidth() / 2, ResponsePlot::kHeight - 14, 0.5);
    // Moves the origin to the middle of the left margin and turns it so that the text reads
    // upwards. Without the restore everything drawn later would be turned as well.
    cairo_save(cr);
    cairo_translate(cr, 18, kTop + Axes::plotHeight() / 2);
    cairo_rotate(cr, -M_PI / 2);
    showText(cr, "magnitude (dB)", 0, 0, 0.5);
    cairo_restore(cr);
}

// The right channel is dashed so that it shows where it lies on the left one.
void setChannelLine(cairo_t* cr, Colour colour, bool dashed) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, dashed ? 1.6 : 2.4);
    const double dashes[] = {7.0, 5.0};
    // A count of 0 switches dashing off. The dash pattern stays in the context, so both callers
    // wrap this in a save and restore.
    cairo_set_dash(cr, dashes, dashed ? 2 : 0, 0.0);
}

// db must hold one value for each entry of curve.frequencies. The clip cuts whatever leaves the
// plot area, including a first point whose bin centre lies just under 10 Hz, and the restore at
// the end lifts it again.
void drawCurve(cairo_t* cr, const Axes& axes, const ResponseCurve& curve,
               const std::vector<double>& db, Colour colour, bool dashed) {
    cairo_save(cr);
    cairo_rectangle(cr, kLeft, kTop, Axes::plotWidth(), Axes::plotHeight());
    cairo_clip(cr);
    setChannelLine(cr, colour, dashed);
    bool first = true;
    for (std::size_t i = 0; i < curve.frequencies.size(); ++i) {
        // Below the axis the curve is pinned just outside, so it leaves cleanly.
        const double value = std::max(db[i], kBottomDb - 10.0);
        const double x = axes.x(curve.frequencies[i]);
        const double y = axes.y(value);
        if (first) {
            cairo_move_to(cr, x, y);
            first = false;
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a dotted line at the cut-off with its label near the bottom of the plot; an empty cut-off
// draws nothing. The row raises the label by 16 pixels each, so the labels of two close cut-offs
// do not overprint.
void drawMark(cairo_t* cr, const Axes& axes, const std::optional<double>& cutoff, const char* name,
              Colour colour, int row) {
    if (!cutoff) {
        return;
    }
    const double x = axes.x(*cutoff);
    cairo_save(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 1.0);
    const double dots[] = {2.0, 3.0};
    cairo_set_dash(cr, dots, 2, 0.0);
    cairo_move_to(cr, x, kTop);
    cairo_line_to(cr, x, kTop + Axes::plotHeight());
    cairo_stroke(cr);
    char text[48];
    std::snprintf(text, sizeof text, "%s %g Hz", name, *cutoff);
    // Right of the line where the label fits in the plot, else left of it.
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // At 22050 Hz on top, a cut-off of 20000 Hz lies at about x 866; its label would have to end
    // by 872, so it goes to the left of the line.
    const bool fitsRight = x + 4 + extents.x_advance <= kLeft + Axes::plotWidth() - 4;
    showText(cr, text, fitsRight ? x + 4 : x - 4, kTop + Axes::plotHeight() - 10 - 16 * row,
             fitsRight ? 0.0 : 1.0);
    cairo_restore(cr);
}

// One row in the bottom margin, right of the axis title, where no curve or
// cut-off label can lie under it.
void drawLegend(cairo_t* cr) {
    const double x = kLeft + Axes::plotWidth() - 170;
    const double y = ResponsePlot::kHeight - 18;
    const struct {
        const char* name;
        Colour colour;
    } entries[] = {{"left", kLeftColour}, {"right", kRightColour}};
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // Uses the same line style as drawCurve, so the sample for the right channel is dashed
        // like its curve.
        setChannelLine(cr, entries[i].colour, i == 1);
        cairo_move_to(cr, x + 90 * i, y);
        cairo_line_to(cr, x + 90 * i + 28, y);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, entries[i].colour.r, entries[i].colour.g, entries[i].colour.b);
        showText(cr, entries[i].name, x + 90 * i + 36, y + 4, 0.0);
    }
}

// The order is the stacking order: white background, grid, curves, marks, legend, title. The right
// curve must follow the left one for the left to show through its gaps.
void draw(cairo_t* cr, const ResponseCurve& curve, const PlotMarks& marks) {
    const double highest = curve.sampleRate / 2.0;
    const Axes axes(ResponseMeasurement::kLowestFrequency, highest);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    drawGrid(cr, axes, highest);
    drawCurve(cr, axes, curve, curve.leftDb, kLeftColour, false);
    drawCurve(cr, axes, curve, curve.rightDb, kRightColour, true);
    // Two empty cut-offs also compare equal, and drawMark then skips the single call. If only one
    // is set they differ, and just that one is drawn.
    const bool sameCutoff = marks.leftCutoff == marks.rightCutoff;
    drawMark(cr, axes, marks.leftCutoff, sameCutoff ? "L, R" : "L", kLeftColour, 0);
    if (!sameCutoff) {
        drawMark(cr, axes, marks.rightCutoff, "R", kRightColour, 1);
    }
    drawLegend(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 14);
    showText(cr, marks.title, kLeft, kTop - 16, 0.0);
}

}  // namespace

void ResponsePlot::writePng(const ResponseCurve& curve, const PlotMarks& marks, OutputFile& file) {
    // When cairo cannot create a surface or context it returns one in an error state rather than
    // null. Drawing on it does nothing, and the status read after draw reports the failure.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    draw(cr, curve, marks);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = CairoOutput::writePng(surface, file);
    }
    // Released before finish is called, so the surface is gone even if that throws.
    cairo_surface_destroy(surface);
    CairoOutput::finish(status, "PNG");
}

void ResponsePlot::writeSvg(const ResponseCurve& curve, const PlotMarks& marks, OutputFile& file) {
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(CairoOutput::write, &file, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    draw(cr, curve, marks);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so only the surface status read after it can
    // show that a late write failed.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(surface);
    }
    cairo_surface_destroy(surface);
    CairoOutput::finish(status, "SVG");
}
