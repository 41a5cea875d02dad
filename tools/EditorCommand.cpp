// The size comes from the editor's rectangle, as a host asks it; the pixels
// from the module's vendor-specific picture call ('TvEp'): 32-bit 0x00RRGGBB,
// rows from the top, which is cairo's RGB24 layout.
#include "tools/EditorCommand.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/CairoOutput.h"
#include "tools/EffectSession.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/ToolError.h"

namespace {

// Renders a plug-in's editor into a PNG without opening a window. The plug-in is loaded in an
// EffectSession, gives its size through effEditGetRect and fills a pixel buffer that cairo then
// encodes. The output file is created only once the picture exists and committed only after cairo
// reports success.
constexpr int kEditorBlockSize = 1024;
constexpr VstInt32 kPictureCall = fourCharCode('T', 'v', 'E', 'p');

}  // namespace

void runEditor(const EditorOptions& options) {
    if (options.png.empty()) {
        throw ToolError::usage("editor needs an output: --png FILE");
    }
    OutputFile::reserveStandardOutput({options.png});
    options.settings.check(options.sampleRate);
    EffectSession session(options.module, options.settings, static_cast<float>(options.sampleRate),
                          kEditorBlockSize, false);
    session.printState();
    HostedEffect& effect = session.effect();
    ERect* rect = nullptr;
    // The flag is tested before the plug-in is called, and rect starts as null to catch a plug-in
    // that reports success without setting it.
    if ((effect.record().flags & effFlagsHasEditor) == 0 ||
        effect.dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) {
        throw ToolError("the plug-in has no editor");
    }
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    // Checked before the casts below, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) {
        throw ToolError("the plug-in's editor has no size");
    }
    // One word per pixel and no padding between rows: 640 x 400 needs 256000 words, or 1024000
    // bytes.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    const auto bytes = static_cast<VstIntPtr>(pixels.size() * sizeof(std::uint32_t));
    if (effect.dispatch(effVendorSpecific, kPictureCall, bytes, pixels.data()) != 1) {
        throw ToolError("the plug-in drew no picture of its editor");
    }
    Interruption::check();

    OutputFile file(options.png);
    // cairo draws on the vector's memory without copying it, so pixels must outlive the surface.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                            CAIRO_FORMAT_RGB24, width, height, width * 4);
    const cairo_status_t status = CairoOutput::writePng(surface, file);
    cairo_surface_destroy(surface);
    // Throws on a failed status, so commit() is not reached with a broken picture.
    CairoOutput::finish(status, "PNG");
    file.commit();
    std::printf("wrote %s (%d x %d)\n", options.png.c_str(), width, height);
}
