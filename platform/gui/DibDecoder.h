// Turns a device-independent bitmap (the layout of a bitmap resource: info
// header, palette, rows) into pixels; only what our artwork uses is accepted.
#pragma once

#include <cstddef>

#include "platform/gui/PixelBuffer.h"

// Uncompressed 8-bit palette or 24-bit rows, bottom-up or top-down, at most
// kMaxDibSide pixels a side. Anything else or short data: false, out untouched.
bool decodeDib(const unsigned char* data, std::size_t size, PixelBuffer& out);

constexpr int kMaxDibSide = 8192;
