// Median-cut reduction of a picture to a palette of at most 256 colours.
// Exact white (the transparency key) keeps an entry of its own, and no other
// colour is ever mapped to it, so keyed drawing stays exact.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/generator/Image.h"

struct PalettedImage {
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;  // row by row, top first
};

PalettedImage quantize(const Image& image);
