// tovera editor: the PNG holds exactly the picture the module draws for the
// same program.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/tools/DirectHost.h"
#include "tests/tools/TempFolder.h"
#include "tests/tools/ToolRunner.h"

namespace {

// Gets the same editor picture in two ways and expects identical pixels. modulePicture() asks the
// plug-in directly through DirectHost, while the tool writes a PNG that pngPixels() loads with
// cairo. Both return 32-bit pixels row by row in one vector. An unreadable PNG or one of another
// size leaves pngPixels() empty, so the comparison fails.
constexpr int kWidth = 316;
constexpr int kHeight = 146;

std::vector<std::uint32_t> modulePicture(int program) {
    DirectHost host(44100.0f, 1024);
    // The program has to be chosen before the picture is requested, since the picture shows the
    // current one.
    host.call(effSetProgram, 0, program);
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    // The size goes in as bytes: 316 * 146 * 4 = 184544.
    const auto bytes = static_cast<VstIntPtr>(pixels.size() * 4);
    EXPECT_EQ(host.call(effVendorSpecific, fourCharCode('T', 'v', 'E', 'p'), bytes, pixels.data()),
              1);
    return pixels;
}

std::vector<std::uint32_t> pngPixels(const std::string& path) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    std::vector<std::uint32_t> pixels;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(png) == kWidth &&
        cairo_image_surface_get_height(png) == kHeight) {
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t pixel = 0;
                // Rows are found by stride, which may be larger than the width times 4.
                std::memcpy(&pixel, data + y * stride + x * 4, 4);
                // Drops the top byte, which is alpha or unused in cairo's 32-bit formats. The
                // module's pixels are not masked, so theirs must be zero.
                pixels.push_back(pixel & 0x00ffffffu);
            }
        }
    }
    cairo_surface_destroy(png);
    // Frees cairo's cached data, which is allowed only once no cairo object is alive, hence after
    // the destroy.
    cairo_debug_reset_static_data();
    return pixels;
}

TEST(ToveraEditor, PngIsTheModulesPictureOfTheProgram) {
    for (int program : {0, 3}) {
        TempFolder folder;
        ToolRunner tovera;
        const ToolResult result = tovera.run(
            {"editor", "--png", folder.path("editor.png"), "--program", std::to_string(program)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("(316 x 146)"), std::string::npos) << result.out;
        EXPECT_EQ(pngPixels(folder.path("editor.png")), modulePicture(program))
            << "program " << program;
    }
}

}  // namespace
