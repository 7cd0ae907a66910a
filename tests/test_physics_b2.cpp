// Physics check of the B2 page: for every firing angle the drawn level lines are the mean
// and the rms of the drawn rectified voltage, read from the picture over three whole
// half-periods. (Its own file so that `ctest -R physics` selects it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace sr {
namespace {

// The rectified voltage in pixels above the zero row, read in the odd columns 21..379 where
// neither the dotted supply voltage nor the dotted level lines put points (both use 3-degree
// steps, that is even columns). The dashed peak line on row 230 is told apart by its pattern.
// The current, drawn after the voltage at each point, hides it where both round to the same
// row (near the zero crossings): there the current's row is the voltage's; where the current
// stands high and no voltage point is seen, the voltage is on the dashed row. A column with a
// jump flank counts half, as the curve jumps within it.
struct Sample {
    double height, square;  // of the column's stretch of the curve
};
std::vector<Sample> ReadRectifiedVoltage(const test::Picture& pic, int voltage, int current) {
    std::vector<Sample> out;
    for (int x = 21; x < 380; x += 2) {
        const bool dashed = (x - 20) % 4 == 3;  // pattern 9999 from column 20
        int top = -1, bottom = -1, currentTop = -1;
        for (int y = dashed ? 231 : 230; y <= 310; ++y) {
            if (pic.At(x, y) == current && currentTop < 0) currentTop = y;
            if (pic.At(x, y) != voltage) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        if (top >= 0 && bottom - top > 6) {  // jump flank: half blocked, half at the top
            const double h = 310.0 - top;
            out.push_back({h / 2.0, h * h / 2.0});
            continue;
        }
        double h;
        if (top < 0 && currentTop >= 0 && currentTop < 300)
            h = 80.0;  // on the peak row
        else if (top < 0)
            h = currentTop < 0 ? 0.0 : 310.0 - currentTop;
        else
            h = 310.0 - (top + bottom) / 2.0;
        if (h <= 1.0) h = 0.0;  // row 309 is the blocked row
        out.push_back({h, h * h});
    }
    return out;
}

// A dotted level line at `row`: the even columns 20..444 carry the voltage colour; the odd
// ones mostly not (unless the blocked rectified voltage shares the row).
bool LevelLineAt(const test::Picture& pic, int row, int voltage) {
    int even = 0, odd = 0;
    for (int x = 20; x <= 444; x += 2) even += pic.At(x, row) == voltage;
    for (int x = 21; x <= 443; x += 2) odd += pic.At(x, row) == voltage;
    return even >= 203 && (odd <= 100 || row == 309);
}

// Distance from `expected` to the nearest level line, in rows (99 if none within 3 rows).
int LevelLineDistance(const test::Picture& pic, double expected, int voltage) {
    int best = 99;
    for (int row = 231; row <= 310; ++row)
        if (LevelLineAt(pic, row, voltage))
            best = std::min(best, static_cast<int>(std::ceil(std::abs(row - expected) - 1e-9)));
    return best;
}

TEST(PhysicsB2, LevelLinesAreMeanAndRmsOfTheDrawnOutputForEveryFiringAngle) {
    std::vector<std::string> shots;
    // From the entry angle 45 down to 0, then one degree per step up to 180, a shot of the
    // page after each step (time enough for a full pass).
    std::string keys = "2 wait:1 F4 wait:0.05 Left*45";
    for (int alpha = 0; alpha <= 180; ++alpha) {
        if (alpha > 0) keys += " wait:0.05 Right";
        shots.push_back(test::TempPath(".png"));
        keys += " wait:0.2 shot:" + shots.back();
    }
    const test::RunResult r = test::RunScript(keys + " wait:0.1 F4");
    ASSERT_EQ(r.status, 0);
    const int voltage = r.program->g.colVoltage, current = r.program->g.colCurrent;
    const float pi = 3.1415927f;
    for (int alpha = 0; alpha <= 180; ++alpha) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        test::Picture pic;
        ASSERT_TRUE(test::ReadPalettePng(shots[alpha], pic));
        std::remove(shots[alpha].c_str());
        const std::vector<Sample> ud = ReadRectifiedVoltage(pic, voltage, current);
        double sum = 0, squares = 0;
        for (const Sample& v : ud) {
            sum += v.height;
            squares += v.square;
        }
        const double mean = sum / ud.size(), rms = std::sqrt(squares / ud.size());
        EXPECT_LE(LevelLineDistance(pic, 310.0 - mean, voltage), 1) << "Udi line, mean " << mean;
        EXPECT_LE(LevelLineDistance(pic, 310.0 - rms, voltage), 1) << "Udeff line, rms " << rms;
        // And the drawn curve is the bridge's: mean (1 + cos alpha)/pi of 80 pixels.
        const double theory = 80.0 * (1.0 + std::cos(alpha * pi / 180.0)) / pi;
        EXPECT_NEAR(mean, theory, 1.0);
    }
}

}  // namespace
}  // namespace sr
