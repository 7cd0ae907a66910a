// Figures for documents: shots enlarged for print.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"

namespace {

using sr::test::Picture;

// The M3C page at 60 degrees in the print colours: curves, texts, symbols and fills.
constexpr const char* kPage = "f s 4 wait:2 Right wait:0.05 Right*59 wait:1";

Picture ShotAtScale(int scale) {
    const std::string png = sr::test::TempPath(".png");
    const sr::test::BinaryRun r =
        sr::test::RunBinary("--headless --shot-scale " + std::to_string(scale) + " --keys '" +
                            kPage + " shot:" + png + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    Picture pic;
    EXPECT_TRUE(sr::test::ReadPalettePng(png, pic)) << png;
    std::remove(png.c_str());
    return pic;
}

TEST(ShotScale, EachPixelBecomesAWholeBlockAndTheReducedPictureIsTheShot) {
    const Picture plain = ShotAtScale(1);
    ASSERT_EQ(plain.width, 640);
    ASSERT_EQ(plain.height, 480);
    // The plain shot keeps its format: no print size of its own.
    EXPECT_EQ(plain.perMetreX, 0u);
    struct Case {
        int scale;
        unsigned perMetre;   // 75 pixels per inch for each step
    };
    for (const Case c : {Case{2, 5906}, Case{4, 11811}, Case{8, 23622}}) {
        const Picture big = ShotAtScale(c.scale);
        ASSERT_EQ(big.width, 640 * c.scale);
        ASSERT_EQ(big.height, 480 * c.scale);
        EXPECT_EQ(big.palette, plain.palette) << c.scale;
        EXPECT_EQ(big.perMetreX, c.perMetre) << c.scale;
        EXPECT_EQ(big.perMetreY, c.perMetre) << c.scale;
        long off = 0;
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                off += big.At(x, y) != plain.At(x / c.scale, y / c.scale);
        EXPECT_EQ(off, 0) << "pixels of the x" << c.scale << " shot off their block";
    }
}

}  // namespace
