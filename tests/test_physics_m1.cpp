// The physics of the M1C page: the drawn level lines are the mean and the rms of the drawn
// rectified voltage, for every firing angle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "chapters/m1/m1_chapter.h"
#include "tests/support/program_fixture.h"

namespace sr {
namespace {

// The drawn rectified voltage ud over one whole period (columns 20..259 = 0°..360°), read
// back from the canvas, against the level lines read back from the canvas: the Udiα line
// stands at the mean of ud, the Udeffα line at its rms, within one pixel row, for every
// firing angle 0..180.
TEST(PhysicsM1, LevelLinesAreMeanAndRmsOfTheDrawnCurve) {
    auto p = test::FreshProgram(1);
    M1Chapter m(*p);
    const int voltage = p->g.colVoltage & 15;
    for (int a = 0; a <= 180; ++a) {
        m.alpha.value = static_cast<float>(a);
        // ud alone (with the current, in its own colour) on an empty canvas.
        p->canvas.ClearCanvas();
        m.DrawM1COutput();
        double sum = 0, sumSquares = 0;
        for (int x = 20; x < 260; ++x) {
            double v = 0;
            int n = 0;
            // Near the zero line the current is drawn over ud (same rows): there its pixels
            // stand for the voltage.
            for (int colour : {voltage, p->g.colCurrent & 15}) {
                for (int y = 217; y <= 412; ++y) {
                    if (p->canvas.At(x, y) != colour) continue;
                    // The blocked voltage is drawn one row above the zero line.
                    v += y >= 309 ? 0.0 : (310 - y) / 80.0;
                    ++n;
                }
                if (n > 0) break;
            }
            ASSERT_GT(n, 0) << "alpha " << a << ": no ud point in column " << x;
            v /= n;
            sum += v;
            sumSquares += v * v;
        }
        const double mean = sum / 240, rms = std::sqrt(sumSquares / 240);
        // The level lines alone; column 20 carries a point of both.
        p->canvas.ClearCanvas();
        m.DrawM1CMeanValues();
        std::vector<int> rows;
        for (int y = 217; y <= 412; ++y)
            if (p->canvas.At(20, y) == voltage) rows.push_back(y);
        ASSERT_FALSE(rows.empty()) << "alpha " << a;
        const int udeffRow = rows.front(), udiRow = rows.back();  // rms >= mean: higher up
        EXPECT_NEAR(udiRow, 310 - 80 * mean, 1.0) << "alpha " << a;
        EXPECT_NEAR(udeffRow, 310 - 80 * rms, 1.0) << "alpha " << a;
        EXPECT_FALSE(std::isnan(m.udeffRel)) << "alpha " << a;
    }
}

}  // namespace
}  // namespace sr
