// The artwork's .bmp files compiled into the module, by resource id.
#pragma once

#include <cstddef>

struct EmbeddedFile {
    long id;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedFile kEmbeddedBitmaps[];
extern const std::size_t kEmbeddedBitmapCount;
