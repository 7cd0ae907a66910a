// The desktop icon is the program's own drawing: each size is one square of the B2 page's
// canvas (full colours), enlarged by a whole factor, with the background transparent and
// every other pixel in its displayed colour.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

TEST(DesktopIcon, EverySizeIsASquareOfTheB2PageEnlarged) {
    const fs::path icons = fs::path(STROMRICHTER_BINARY).parent_path() / "icons";
    const RunResult r = RunScript("f Enter wait:1.5 2 wait:3 F12");
    ASSERT_EQ(r.status, 0);
    const Canvas& canvas = r.program->canvas;
    const auto palette = canvas.Palette();
    auto sameRgb = [](const Rgb& a, const Rgb& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    // What an icon pixel must be for a canvas attribute.
    auto matches = [&](const std::array<std::uint8_t, 4>& p, int attribute) {
        const Rgb c = palette[attribute];
        if (sameRgb(c, palette[0])) return p[3] == 0;
        return p[3] == 255 && p[0] == c.r && p[1] == c.g && p[2] == c.b;
    };
    int sizes = 0;
    for (const auto& dir : fs::directory_iterator(icons)) {
        RgbaPicture icon;
        ASSERT_TRUE(ReadRgbaPng((dir.path() / "stromrichter.png").string(), icon)) << dir.path();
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
                            all =
                                matches(icon.At(x, y), canvas.At(x0 + x / factor, y0 + y / factor));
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
