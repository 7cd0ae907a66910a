// Physics check of the B6C page: for every firing angle 0..120 the drawn Udiα line is the
// mean of the drawn output voltage ud, the drawn ud is the controlled bridge's, and the
// value label shows the height of its line and stands on it. (Its own file so that
// `ctest -R physics` selects it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chapters/b6/b6_chapter.h"
#include "chapters/b6/b6c_model.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_fixture.h"
#include "tests/support/visible_texts.h"

namespace sr {
namespace {

constexpr int kZeroRow = 340;

// The height of the drawn ud in one column, in pixels above the zero row. The curve is
// plotted in steps of 1°, one or two points per column; a column with a firing flank (a
// vertical run of the curve's colour) jumps within it and counts half at the top, half at
// the foot of the flank. -1 when the column holds no point.
double ColumnHeight(const Canvas& c, int x, int voltage) {
    int top = -1, bottom = -1, n = 0;
    double sum = 0;
    for (int y = 216; y <= kZeroRow; ++y) {
        if (c.At(x, y) != voltage) continue;
        if (top < 0) top = y;
        bottom = y;
        sum += kZeroRow - y;
        ++n;
    }
    if (n == 0) return -1;
    const bool flank = bottom - top > 5 && n == bottom - top + 1;
    if (flank) return (2.0 * kZeroRow - top - bottom) / 2.0;
    return sum / n;
}

// The mean of the six-pulse output for the firing angle (degrees), in pixels: the peak of a
// line-to-line voltage is 65·√3 pixels; up to 60° the current is continuous, above each
// line-to-line voltage conducts from its firing to its zero.
double TheoreticalMean(int alpha) {
    const double pi = 3.14159265358979, peak = 65.0 * std::sqrt(3.0);
    const double a = alpha * pi / 180.0;
    const double shape = alpha <= 60 ? std::cos(a) : 1.0 + std::cos(a + pi / 3.0);
    return 3.0 / pi * peak * shape;
}

// The line stands within this many rows of the mean: its row is rounded (half a row), the
// page's Udi of 46·2.339 pixels is 0.1 pixel above the mean of the drawn bridge output at
// α = 0 (65·√3·3/π), and a column with a flank is read as half top, half foot although the
// jump lies anywhere in it (up to 0.8 pixels in the mean). The mean value of the page's
// first formula above 60° misses by 2.5 pixels at 65° and by 8 at 90°.
constexpr double kLineTolerance = 1.6;

// Over ten whole sixths of the period (columns 20..419, 0°..600°), ud read back from a canvas
// with nothing else on it; the Udiα line read back from another, at the columns 458..464 that
// it draws into the cleared label column (every second one).
TEST(PhysicsB6C, UdiAlphaLineIsTheMeanOfTheDrawnOutputForEveryFiringAngle) {
    auto p = test::FreshProgram(6);
    B6Chapter b(*p);
    const int voltage = p->g.colVoltage & 15;
    for (int alpha = 0; alpha <= 120; ++alpha) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        b.b6Alpha.value = static_cast<float>(alpha);
        p->canvas.ClearCanvas();
        b.DrawB6COutput();
        double sum = 0;
        int columns = 0;
        for (int x = 20; x < 420; ++x) {
            double h = ColumnHeight(p->canvas, x, voltage);
            // Above 90° nothing is drawn before the first firing at α - 90°: no current
            // flows there yet, and the zero line shows it.
            if (h < 0 && 1.5 * (x - 19) <= alpha - 90) h = 0;
            ASSERT_GE(h, 0) << "no ud point in column " << x;
            sum += h;
            ++columns;
        }
        const double mean = sum / columns;
        EXPECT_NEAR(mean, TheoreticalMean(alpha), 1.0) << "the drawn ud is not the bridge's";

        p->canvas.ClearCanvas();
        b.DrawB6CUdi();
        int line = -1;
        for (int y = 216; y <= kZeroRow && line < 0; ++y) {
            bool all = true;
            for (int x = 458; x <= 464; x += 2) all = all && p->canvas.At(x, y) == voltage;
            if (all) line = y;
        }
        ASSERT_GE(line, 0) << "no Udiα line";
        EXPECT_NEAR(kZeroRow - line, mean, kLineTolerance)
            << "the Udiα line stands at row " << line << ", the mean of ud is " << mean
            << " pixels";
    }
}

// The valve table and the drawn output agree: at every whole degree of 1°..600° (firing
// instants left out, where the curve jumps) either no thyristor conducts and ud lies on the
// zero line, or exactly one upper and one lower do and ud is the line-to-line voltage of
// their phases; for every firing angle 0..120.
TEST(PhysicsB6C, DrawnOutputIsTheVoltageOfThePairTheValveTableLetsConduct) {
    auto p = test::FreshProgram(6);
    B6Chapter b(*p);
    const int voltage = p->g.colVoltage & 15;
    ASSERT_EQ(kB6CThyristors.valves.size(), kB6Valves.size());
    for (std::size_t i = 0; i < kB6Valves.size(); ++i)
        ASSERT_EQ(kB6CThyristors.valves[i].name, "V" + std::to_string(kB6Valves[i].number));
    for (int alpha = 0; alpha <= 120; ++alpha) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        b.b6Alpha.value = static_cast<float>(alpha);
        p->canvas.ClearCanvas();
        b.DrawB6COutput();
        int faults = 0;
        for (int t = 1; t <= 600 && faults < 3; ++t) {
            if ((t - alpha - 30) % 60 == 0) continue;  // a firing instant
            if (t < alpha - 90) continue;              // before the first firing: not drawn
            int upper = 0, lower = 0, conducting = 0;
            for (std::size_t i = 0; i < kB6Valves.size(); ++i) {
                if (!kB6CThyristors.ValveConducts(kB6CThyristors.valves[i], t, alpha)) continue;
                ++conducting;
                (kB6Valves[i].upper ? upper : lower) = kB6Valves[i].phase;
            }
            double expected = 0;
            if (conducting == 2 && upper && lower) {
                expected = b.PhaseVoltage(upper, t) - b.PhaseVoltage(lower, t);
            } else if (conducting != 0) {
                ADD_FAILURE() << conducting << " thyristors conduct at " << t << "°";
                ++faults;
                continue;
            }
            const int row = static_cast<int>(std::lround(kZeroRow - std::max(0.0, expected)));
            const int x = static_cast<int>(std::floor(2.0 * t / 3.0 + 20.0));
            bool found = false;
            for (int y = row - 1; y <= row + 1; ++y) found = found || p->canvas.At(x, y) == voltage;
            if (!found) {
                ADD_FAILURE() << "at " << t << "° ud is not drawn at row " << row << " (column "
                              << x << ")";
                ++faults;
            }
        }
    }
}

// The label of the Udiα line shows its height (5 V per pixel) and the closed form to the
// last digit, with Udi = (3·√6/π)·Ustr = 2,339·230 V, and stands three rows above it; the α text
// stands below the line up to 29° and above it from 30°. Read from the shots of one headless run
// and the texts still visible at each.
TEST(PhysicsB6C, UdiAlphaLabelShowsAndMarksItsLineForEveryFiringAngle) {
    std::string keys = "6 wait:1.5 Down wait:0.02 Down*29";
    std::vector<std::string> shots;
    for (int alpha = 0; alpha <= 120; ++alpha) {
        if (alpha > 0) keys += " wait:0.05 Up";
        shots.push_back(test::TempPath(".png"));
        keys += " wait:0.2 shot:" + shots.back();
    }
    const test::RunResult r = test::RunScript(keys + " wait:0.1 F4");
    ASSERT_EQ(r.status, 0);
    std::vector<test::Picture> pictures(shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        ASSERT_TRUE(test::ReadPalettePng(shots[i], pictures[i])) << shots[i];
        std::remove(shots[i].c_str());
    }
    test::GlyphShapes shapes;
    const auto visible = test::VisibleTextsAtShots(r.events, shapes, [&](std::size_t s, int c) {
        return s < pictures.size() && pictures[s].palette[c] == pictures[s].palette[0];
    });
    ASSERT_EQ(visible.size(), shots.size());
    const int voltage = r.program->g.colVoltage & 15;
    for (int alpha = 0; alpha <= 120; ++alpha) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const test::Picture& pic = pictures[alpha];
        int line = -1;
        for (int y = 229; y <= 345 && line < 0; ++y) {
            bool all = true;
            for (int x = 458; x <= 464; x += 2) all = all && pic.At(x, y) == voltage;
            if (all) line = y;
        }
        ASSERT_GE(line, 0) << "no Udiα line";
        const test::VisibleText* label = nullptr;
        const test::VisibleText* angle = nullptr;
        char angleText[32];
        std::snprintf(angleText, sizeof angleText, "α = %3d°", alpha);
        for (const auto& t : visible[alpha].texts) {
            if (t.x == 467 && t.text.rfind("Udiα=", 0) == 0) label = &t;
            if (t.x == 481 && t.text == angleText) angle = &t;
        }
        ASSERT_NE(label, nullptr) << "no Udiα label";
        ASSERT_NE(angle, nullptr) << "no \"" << angleText << "\"";
        const int volts = std::stoi(label->text.substr(std::string("Udiα=").size()));
        EXPECT_EQ(label->text.back(), 'V') << label->text;
        const double a = alpha * 3.14159265358979 / 180.0;
        const double shape = alpha <= 60 ? std::cos(a) : 1.0 + std::cos(a + 3.14159265358979 / 3.0);
        char closedForm[32];
        std::snprintf(closedForm, sizeof closedForm, "Udiα=%3ldV",
                      std::lround(2.339 * 230.0 * shape));
        EXPECT_EQ(label->text, closedForm);
        if (alpha == 0) {
            EXPECT_EQ(label->text, "Udiα=538V");
        }
        if (alpha == 30) {
            EXPECT_EQ(label->text, "Udiα=466V");
        }
        EXPECT_NEAR(volts, 5.0 * (kZeroRow - line), 3.0)
            << label->text << " for a line at row " << line;
        EXPECT_LE(std::abs(label->y - (line - 3)), 1) << label->text << " at row " << label->y;
        const int angleRow = alpha < 30 ? line + 6 : line - 13;
        EXPECT_LE(std::abs(angle->y - angleRow), 1) << angleText << " at row " << angle->y;
    }
}

}  // namespace
}  // namespace sr
