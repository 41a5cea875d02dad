// cairo surfaces written into an OutputFile, with cairo's errors (and our
// write errors) turned into ToolError.
#pragma once

#include <cairo.h>

class OutputFile;

class CairoOutput {
public:
    // cairo's write callback; closure is the OutputFile.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

    static cairo_status_t writePng(cairo_surface_t* surface, OutputFile& file);

    // Gives back cairo's and fontconfig's process-wide caches (every cairo
    // object must be destroyed before), then throws ToolError unless status
    // is success.
    static void finish(cairo_status_t status, const char* what);
};
