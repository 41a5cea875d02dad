// The generator's plain RGB picture and its layers with coverage, kept apart
// from the GUI kit so that the kit can be rebuilt from the generator's output.
#pragma once

#include <cstdint>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, std::uint32_t c) { pixels[static_cast<std::size_t>(y) * width + x] = c; }
    Image crop(int x, int y, int w, int h) const;
    void paste(const Image& part, int x, int y);
};

// Key colour of pictures drawn with the kit's transparent drawing.
constexpr std::uint32_t kKey = 0xFFFFFF;
