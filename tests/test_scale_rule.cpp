// The scale rule's arithmetic against the table worked out by hand (the browser's test reads
// the same table), and what holds at every room size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/scale_rule.h"

namespace sr {
namespace {

TEST(ScaleRule, TheRoomSizesOfTheTable) {
    std::ifstream in(std::string(STROMRICHTER_SOURCE_DIR) + "/tests/scale_rule_cases.txt");
    ASSERT_TRUE(in) << "the table of cases";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        int W, H, whole, smooth, x, y, w, h;
        ASSERT_TRUE(f >> W >> H >> whole >> smooth >> x >> y >> w >> h) << line;
        const ScalePlan p = PlanScale(W, H);
        EXPECT_EQ(p.whole, whole) << line;
        EXPECT_EQ(p.smooth, smooth != 0) << line;
        EXPECT_EQ(p.x, x) << line;
        EXPECT_EQ(p.y, y) << line;
        EXPECT_EQ(p.w, w) << line;
        EXPECT_EQ(p.h, h) << line;
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

TEST(ScaleRule, EveryRoomHoldsThePictureCentredAndFilledByTheRule) {
    for (int W = 1; W <= 4000; W += 37)
        for (int H = 1; H <= 3000; H += 29) {
            const ScalePlan p = PlanScale(W, H);
            ASSERT_LE(p.w, W);
            ASSERT_LE(p.h, H);
            ASSERT_LE(std::abs((W - p.w) - 2 * p.x), 1) << W << "x" << H;
            ASSERT_LE(std::abs((H - p.h) - 2 * p.y), 1) << W << "x" << H;
            const double fit = std::min(W / 640.0, H / 480.0);
            if (!p.smooth) {
                // Crisp: a whole factor that fills at least three quarters of what fits.
                ASSERT_EQ(p.w, 640 * p.whole);
                ASSERT_EQ(p.h, 480 * p.whole);
                ASSERT_GE(p.whole, 0.75 * fit - 1e-9) << W << "x" << H;
            } else {
                // Smooth: from the next whole factor above down to what fits, aspect kept.
                ASSERT_GT(p.whole, fit - 1e-9);
                ASSERT_LE(p.whole - 1, fit);
                ASSERT_TRUE(p.w == W || p.h == H) << W << "x" << H;
                ASSERT_NEAR(p.w * 3.0, p.h * 4.0, 4.0) << W << "x" << H;
            }
        }
}

}  // namespace
}  // namespace sr
