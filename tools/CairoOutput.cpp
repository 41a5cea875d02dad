// The bridge between cairo's C callbacks and our exceptions.
#include "tools/CairoOutput.h"

#include <fontconfig/fontconfig.h>

#include <string>

#include "tools/OutputFile.h"
#include "tools/ToolError.h"

cairo_status_t CairoOutput::write(void* closure, const unsigned char* data, unsigned int length) {
    // Exceptions must not cross cairo's C frames.
    try {
        static_cast<OutputFile*>(closure)->write(data, length);
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

cairo_status_t CairoOutput::writePng(cairo_surface_t* surface, OutputFile& file) {
    return cairo_surface_write_to_png_stream(surface, write, &file);
}

void CairoOutput::finish(cairo_status_t status, const char* what) {
    // A command-line tool gives the font caches back when done, so leak
    // checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        throw ToolError(std::string("cannot write the ") + what +
                        " picture: " + cairo_status_to_string(status));
    }
}
