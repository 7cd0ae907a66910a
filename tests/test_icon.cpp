// The desktop icon is the program's own drawing: each size is one square of the B2 page's
// canvas (full colours), enlarged by a whole factor, with the background transparent and
// every other pixel in its displayed colour.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::array<png_byte, 4>> pixels;
    const std::array<png_byte, 4>& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

bool ReadRgbaPng(const fs::path& path, RgbaPicture& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    const bool ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA &&
                    png_get_bit_depth(png, info) == 8;
    if (ok) {
        out.width = static_cast<int>(png_get_image_width(png, info));
        out.height = static_cast<int>(png_get_image_height(png, info));
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            png_read_row(png, out.pixels[static_cast<std::size_t>(y) * out.width].data(), nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

TEST(DesktopIcon, EverySizeIsASquareOfTheB2PageEnlarged) {
    const fs::path icons = fs::path(STROMRICHTER_BINARY).parent_path() / "icons";
    const RunResult r = RunScript("f Enter wait:1.5 2 wait:3 F12");
    ASSERT_EQ(r.status, 0);
    const Canvas& canvas = r.program->canvas;
    const auto palette = canvas.Palette();
    auto sameRgb = [](const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // What an icon pixel must be for a canvas attribute.
    auto matches = [&](const std::array<png_byte, 4>& p, int attribute) {
        const Rgb c = palette[attribute];
        if (sameRgb(c, palette[0])) return p[3] == 0;
        return p[3] == 255 && p[0] == c.r && p[1] == c.g && p[2] == c.b;
    };
    int sizes = 0;
    for (const auto& dir : fs::directory_iterator(icons)) {
        RgbaPicture icon;
        ASSERT_TRUE(ReadRgbaPng(dir.path() / "stromrichter.png", icon)) << dir.path();
        SCOPED_TRACE(dir.path().filename().string());
        ++sizes;
        ASSERT_EQ(icon.width, icon.height);
        // The side on the canvas: the icon's blocks of equal pixels are `factor` wide.
        int opaque = 0, transparent = 0;
        for (const auto& p : icon.pixels) (p[3] ? opaque : transparent)++;
        EXPECT_GT(opaque, icon.width * icon.height / 20) << "the icon shows a drawing";
        EXPECT_GT(transparent, 0) << "the background is transparent";
        bool found = false;
        for (int side : {96, 64, 128, 48, 32}) {
            if (icon.width % side) continue;
            const int factor = icon.width / side;
            for (int y0 = 0; y0 + side <= Canvas::kHeight && !found; ++y0)
                for (int x0 = 0; x0 + side <= Canvas::kWidth && !found; ++x0) {
                    bool all = true;
                    for (int y = 0; y < icon.height && all; ++y)
                        for (int x = 0; x < icon.width && all; ++x)
                            all = matches(icon.At(x, y), canvas.At(x0 + x / factor, y0 + y / factor));
                    found = all;
                }
            if (found) break;
        }
        EXPECT_TRUE(found) << "no square of the B2 page's canvas gives this icon";
    }
    EXPECT_GE(sizes, 2);
}

}  // namespace
}  // namespace sr::test
