// libpng, 8-bit RGB, no interlace.
#include "shell/pictures/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by a long jump back here; nothing in this frame
// changes after setjmp, so nothing is clobbered.
bool encode(png_structp png, png_infop info, std::FILE* file, const PixelBuffer& pixels,
            int scale) {
    // Returns 0 when first set up. A later libpng error lands here again with a nonzero value and
    // ends the encoding as a failure.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    {
        const int width = pixels.width() * scale, height = pixels.height() * scale;
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Integer division repeats each source pixel: at scale 3, x = 0, 1, 2 read column
                // 0 and x = 3 reads column 1. Rows repeat the same way.
                const std::uint32_t c = pixels.at(x / scale, y / scale);
                // The casts keep the low 8 bits, so 0x00123456 is stored as 0x12, 0x34, 0x56.
                row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    return true;
}

}  // namespace

bool writePng(const std::string& path, const PixelBuffer& pixels, int scale) {
    // An empty picture fails here, before a file is created.
    if (scale < 1 || pixels.width() == 0) return false;
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr && encode(png, info, file, pixels, scale);
    // Runs after success and failure alike. The info address is passed only if that structure was
    // created.
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // Closing flushes buffered bytes, so a full disk may show only now.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    // Until this rename, path itself has not been touched.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
