// Cropping and pasting of generator pictures.
#include "resources/generator/Image.h"

// Copies rectangles between pictures pixel by pixel; nothing is clipped, so the rectangle must lie
// wholly inside the larger picture.
Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) out.set(i, j, at(x + i, y + j));
    }
    return out;
}

void Image::paste(const Image& part, int x, int y) {
    for (int j = 0; j < part.height; ++j) {
        for (int i = 0; i < part.width; ++i) set(x + i, y + j, part.at(i, j));
    }
}
