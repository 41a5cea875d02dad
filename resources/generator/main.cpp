// tovera_artwork: draws the eleven bitmaps and the glyph atlas.
//   tovera_artwork --fonts FONT_DIR --out REPO_ROOT [--preview DIR]
// writes REPO_ROOT/resources/bitmaps/*.bmp and REPO_ROOT/platform/gui/GlyphAtlasData.cpp,
// and with --preview each bitmap as a PNG file to look at.
#include <cstdio>
#include <cstring>
#include <string>

#include "resources/generator/Artwork.h"
#include "resources/generator/BmpWriter.h"
#include "resources/generator/GlyphAtlasWriter.h"

namespace {

// Runs the whole generation from the command line: it reads the options, loads the fonts, draws
// the artwork, then writes the bitmaps and last the glyph atlas. The names here are matched to the
// bitmaps by position, so their order must follow the ids. The first file that cannot be written
// ends the run with status 1, leaving those already written in place.
const char* const kNames[11] = {"panel",        "slope-scale",         "slope-frame",
                                "readout-right", "readout-left",       "slider-tracks",
                                "lower-handle-frames", "upper-handle", "clip-off",
                                "clip-on",      "version-panel"};

}  // namespace

int main(int argc, char** argv) {
    std::string fontDir, outDir, previewDir;
    // Options come in pairs of name and value; a last argument without a partner is ignored, and
    // so is a pair with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--fonts") == 0) fontDir = argv[i + 1];
        if (std::strcmp(argv[i], "--out") == 0) outDir = argv[i + 1];
        if (std::strcmp(argv[i], "--preview") == 0) previewDir = argv[i + 1];
    }
    if (fontDir.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: tovera_artwork --fonts FONT_DIR --out REPO_ROOT\n");
        return 2;
    }
    const Fonts fonts(fontDir);
    if (!fonts.ok()) {
        std::fprintf(stderr, "tovera_artwork: cannot load the Liberation fonts from %s\n",
                     fontDir.c_str());
        return 1;
    }
    const Artwork art = drawArtwork(fonts);
    for (int i = 0; i < 11; ++i) {
        const int id = Artwork::kFirstId + i;
        const std::string path =
            outDir + "/resources/bitmaps/" + std::to_string(id) + "-" + kNames[i] + ".bmp";
        // Only the panel keeps its full colours; the others go through the quantizer. For i = 1
        // the file is 129-slope-scale.bmp.
        const bool ok = id == 128 ? writeBmp24(path, art.byId(id)) : writeBmp8(path, art.byId(id));
        if (!ok) {
            std::fprintf(stderr, "tovera_artwork: cannot write %s\n", path.c_str());
            return 1;
        }
        if (!previewDir.empty()) {
            // The canvas is an opaque copy, so key pixels show up white in the preview.
            const Canvas preview(art.byId(id));
            cairo_surface_write_to_png(cairo_get_target(preview.cr()),
                                       (previewDir + "/" + std::to_string(id) + ".png").c_str());
        }
    }
    const std::string atlas = outDir + "/platform/gui/GlyphAtlasData.cpp";
    if (!writeGlyphAtlas(fonts.file(Fonts::regular), atlas)) {
        std::fprintf(stderr, "tovera_artwork: cannot write %s\n", atlas.c_str());
        return 1;
    }
    return 0;
}
