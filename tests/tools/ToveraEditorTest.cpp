// tovera editor: the PNG holds the module's own picture of its editor for the
// program asked for; without an output or with a bad program nothing is written.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/vst2/AEffect.h"
#include "tests/tools/DirectHost.h"
#include "tests/tools/TempFolder.h"
#include "tests/tools/ToolRunner.h"

namespace {

constexpr int kWidth = 316;
constexpr int kHeight = 146;

// The module's picture for a program, asked for directly.
std::vector<std::uint32_t> modulePicture(int program) {
    DirectHost host(44100.0f, 1024);
    host.call(effSetProgram, 0, program);
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    EXPECT_EQ(host.call(effVendorSpecific, 0x54764570, kWidth * kHeight * 4, pixels.data()), 1);
    return pixels;
}

std::vector<std::uint32_t> readPng(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    std::vector<std::uint32_t> pixels;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(surface) == kWidth &&
        cairo_image_surface_get_height(surface) == kHeight) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < kWidth; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

TEST(ToveraEditor, PngHoldsTheModulesPictureForTheProgram) {
    TempFolder folder;
    ToolRunner tool;
    for (int program : {0, 2}) {
        const std::string png = folder.path("editor" + std::to_string(program) + ".png");
        const ToolResult result =
            tool.run({"editor", "--png", png, "--program", std::to_string(program)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readPng(png), modulePicture(program)) << "program " << program;
    }
}

TEST(ToveraEditor, BadOptionsWriteNothing) {
    TempFolder folder;
    ToolRunner tool;
    const std::string png = folder.path("editor.png");
    EXPECT_EQ(tool.run({"editor"}).exitCode, 2);
    const ToolResult badProgram = tool.run({"editor", "--png", png, "--program", "7"});
    EXPECT_NE(badProgram.exitCode, 0);
    EXPECT_FALSE(badProgram.err.empty());
    EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
