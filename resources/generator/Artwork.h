// The eleven bitmaps of the editor, drawn from code. Every small bitmap is
// drawn over the panel pixels it covers in the editor, so edges blend into
// exactly the colours they sit on.
#pragma once

#include <array>

#include "resources/generator/Canvas.h"
#include "resources/generator/Image.h"

struct Artwork {
    static constexpr int kFirstId = 128;
    std::array<Image, 11> bitmaps;  // ids 128 .. 138 in order

    const Image& byId(int id) const { return bitmaps[static_cast<std::size_t>(id - kFirstId)]; }
};

Artwork drawArtwork(const Fonts& fonts);
