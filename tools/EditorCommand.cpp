// The picture comes from the module itself, through its private vendor call
// (docs/editor.md), so tovera never links the plug-in's drawing code.
#include "tools/EditorCommand.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/EffectSession.h"
#include "tools/OutputFile.h"
#include "tools/ToolError.h"

namespace {

constexpr int kWidth = 316;
constexpr int kHeight = 146;
constexpr VstInt32 kPictureIndex = 0x54764570;  // 'TvEp'
constexpr VstIntPtr kPictureBytes = kWidth * kHeight * 4;
constexpr int kSampleRate = 44100;

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    // Exceptions must not cross cairo's C frames.
    try {
        static_cast<OutputFile*>(closure)->write(data, length);
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

}  // namespace

void runEditor(const EditorOptions& options) {
    if (options.png.empty()) {
        throw ToolError::usage("editor needs an output: --png FILE");
    }
    options.settings.check(kSampleRate);
    EffectSession session(options.module, options.settings, static_cast<float>(kSampleRate), 1024,
                          false);
    session.printState();
    // The pixels are 0x00RRGGBB words, which is cairo's RGB24 layout.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth * kHeight));
    if (session.effect().dispatch(effVendorSpecific, kPictureIndex, kPictureBytes, pixels.data()) !=
        1) {
        throw ToolError("the module does not draw its editor's picture");
    }
    OutputFile file(options.png);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                            CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, writeToFile, &file);
    cairo_surface_destroy(surface);
    cairo_debug_reset_static_data();
    if (status != CAIRO_STATUS_SUCCESS) {
        throw ToolError(std::string("cannot write the editor's picture: ") +
                        cairo_status_to_string(status));
    }
    file.commit();
    std::printf("wrote %s\n", options.png.c_str());
}
