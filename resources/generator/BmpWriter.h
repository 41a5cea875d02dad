// Writes the artwork as Windows .bmp files: 24-bit for the panel, 8-bit
// palettes for the rest, so they can become module resources unchanged.
#pragma once

#include <string>

#include "resources/generator/Image.h"

bool writeBmp24(const std::string& path, const Image& image);
// Reduces to at most 256 colours (exact white kept apart, see Quantizer.h).
bool writeBmp8(const std::string& path, const Image& image);
