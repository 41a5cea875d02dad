// Writes a kit picture as a PNG file (through a temporary file, renamed when
// complete).
#pragma once

#include <string>

#include "platform/gui/PixelBuffer.h"

// scale > 1 enlarges every pixel to scale x scale pixels.
bool writePng(const std::string& path, const PixelBuffer& pixels, int scale = 1);
