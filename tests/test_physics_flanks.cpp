// Physics check of the firing flanks of M3C and B6C: at each firing within the plot the
// output jumps from the voltage the phase (or pair) handing over leaves to the one the fired
// valve takes over; the drawn flank stands in the column of that instant and runs between
// those voltages as closed forms give them, and nowhere else. (Its own file so that
// `ctest -R physics` selects it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chapters/b6/b6_chapter.h"
#include "chapters/m3/m3_chapter.h"
#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"

namespace sr {
namespace {

using test::At;
using test::RunResult;

constexpr double kDegree = 3.14159265358979323846 / 180;
constexpr double kPhasePeak = 65;  // pixels: 325 V at 0.2 pixel per volt

enum class Page { M3C, B6C };
enum class LoadKey { Resistive, ImpressedCurrent };

// The run of a page at α with a load (F5 steps from the resistive load to the next one), in
// the full colours, where the output, the axes and grid and the dimension marks differ.
RunResult RunPage(Page page, LoadKey load, int alpha) {
    const std::string f5 = load == LoadKey::ImpressedCurrent ? "F5 wait:1 " : "";
    if (page == Page::M3C)
        return test::RunScript("f Enter 4 wait:2 " + f5 + test::ToAlpha(60, alpha) + " wait:1 F4");
    return test::RunScript("f Enter 6 wait:1.5 F4 wait:0.1 " + f5 +
                           test::ToAlpha(30, alpha, "Down", "Up") + " wait:0.5 F4");
}

// One jump of the output: the instant (degrees) and the voltages before and after it in
// pixels of the page's own scale, with the rows they take on the diagram.
struct Jump {
    double t, left, right;
};

// The firings within the plot (0° to its last angle, both included) with their voltages.
// M3C: valve k fired at 30° + α + 120°·(k − 1) takes over from the phase 120° behind,
// u = 65·sin(30° + α) against 65·sin(150° + α). B6C: each pair, fired at 30° + α + 60°·m,
// takes over with 65·√3·sin(60° + α) from a pair with 65·√3·sin(120° + α).
std::vector<Jump> Jumps(Page page, int alpha, double lastAngle) {
    const bool m3 = page == Page::M3C;
    const double peak = m3 ? kPhasePeak : kPhasePeak * std::sqrt(3.0);
    const double left = peak * std::sin((m3 ? 150 + alpha : 120 + alpha) * kDegree),
                 right = peak * std::sin((m3 ? 30 + alpha : 60 + alpha) * kDegree);
    std::vector<Jump> out;
    for (double t = 30 + alpha - 720; t <= lastAngle; t += m3 ? 120 : 60)
        if (t >= 0) out.push_back({t, left, right});
    return out;
}

struct Geometry {
    double zeroRow, scale;
    double blockedRows;  // resistive: the output's rows stop this far above the zero line
    double lastAngle;
};
Geometry GeometryOf(Page page, LoadKey load) {
    const bool choked = load == LoadKey::ImpressedCurrent;
    if (page == Page::M3C) {
        const TimeDiagram& d = choked ? M3Chapter::kM3CLowerInductive : M3Chapter::kM3CLower;
        return {d.zeroRow, d.scale, choked ? -1e9 : 1, 645};
    }
    const TimeDiagram& d = choked ? B6Chapter::kB6CLowerInductive : B6Chapter::kB6CLower;
    return {d.zeroRow, d.scale, choked ? -1e9 : 0, 654};
}

// The exact row of a voltage: the resistive load holds no negative voltage (the current has
// stopped, or the valve fired past its zero cannot conduct), and its curve stops at its
// blocked row.
double RowOf(const Geometry& g, LoadKey load, double u) {
    if (load == LoadKey::Resistive && u <= 0) u = 0;
    return std::min(g.zeroRow - g.blockedRows, g.zeroRow - g.scale * u);
}

// The rows a drawn end may take for an exact row: the nearest one, both at a half.
int Upper(double row) {
    return static_cast<int>(std::floor(row + 0.5 + 1e-6));
}
int Lower(double row) {
    return static_cast<int>(std::ceil(row - 0.5 - 1e-6));
}

int VoltageRows(const RunResult& r, int x, int from, int to) {
    int n = 0;
    for (int y = from; y <= to; ++y) n += At(r, x, y) == (r.program->g.colVoltage & 15);
    return n;
}
// The rows of a flank from `from` to `to` that show it: in the output's colour, or in the
// text colour where a mark drawn after it crosses it or starts on its end (the natural
// commutation at 30°, the dimensions of α and ß with their leaders).
int FlankRows(const RunResult& r, int x, int from, int to) {
    const int mark = r.program->g.colText & 15;
    int n = 0;
    for (int y = from; y <= to; ++y) n += At(r, x, y) == mark;
    return VoltageRows(r, x, from, to) + n;
}

struct FlankCase {
    Page page;
    LoadKey load;
    std::vector<int> alphas;
};

// Each flank in the column of its firing instant (2t/3 + 20 rounded: a third of a column is
// never a half), from the voltage handed over to the one taken over on their nearest rows,
// and not beside it: the columns left and right hold no second flank.
TEST(PhysicsFlanks, EachFiringJumpsInItsColumnBetweenTheVoltagesOfTheTwoSteps) {
    const FlankCase cases[] = {
        // M3C: the later periods' firings where 0.667·angle lands a column right of the
        // instant (α = 5, 8, 20, 134), the half pixel at 120°, the firing on the plot's first
        // angle (90°) and on its last one (15°, 135°).
        {Page::M3C, LoadKey::Resistive, {5, 15, 20, 45, 90, 91, 120, 134, 135}},
        {Page::M3C, LoadKey::ImpressedCurrent, {8, 15, 20, 60, 90, 120, 135, 149}},
        // B6C: the pair's voltage is 65·√3 = 112.6 pixels at its peak, not 113.
        {Page::B6C, LoadKey::Resistive, {3, 25, 30, 34, 60, 90, 109}},
        {Page::B6C, LoadKey::ImpressedCurrent, {20, 43, 90, 103, 112}},
    };
    for (const FlankCase& c : cases) {
        const Geometry g = GeometryOf(c.page, c.load);
        for (int alpha : c.alphas) {
            const std::string name = std::string(c.page == Page::M3C ? "M3C" : "B6C") +
                                     (c.load == LoadKey::Resistive ? " resistive" : " choked") +
                                     " at α = " + std::to_string(alpha);
            SCOPED_TRACE(name);
            const RunResult r = RunPage(c.page, c.load, alpha);
            ASSERT_EQ(r.status, 0);
            const GlobalState& colours = r.program->g;
            ASSERT_NE(colours.colVoltage & 15, colours.colText & 15);
            ASSERT_NE(colours.colAxis & 15, colours.colText & 15);
            int flanks = 0;
            for (const Jump& j : Jumps(c.page, alpha, g.lastAngle)) {
                const double a = RowOf(g, c.load, j.left), b = RowOf(g, c.load, j.right);
                const double top = std::min(a, b), bottom = std::max(a, b);
                if (bottom - top < 4) continue;  // too short to tell from the curve
                const int x = static_cast<int>(std::lround(2 * j.t / 3 + 20));
                const int from = Upper(top), to = Lower(bottom);
                EXPECT_EQ(FlankRows(r, x, from, to), to - from + 1)
                    << "flank at " << j.t << "°, column " << x << ", rows " << top << " to "
                    << bottom;
                // Beside it the curve crosses those rows once or twice, in a few pixels.
                for (int side : {x - 1, x + 1}) {
                    if (side < 21 || side > 450 || to - from < 6) continue;
                    EXPECT_LT(VoltageRows(r, side, from + 2, to - 2), (to - from) / 2)
                        << "a flank at column " << side << " beside the firing at " << j.t << "°";
                }
                ++flanks;
            }
            EXPECT_GT(flanks, 0);
        }
    }
}

// A firing past the plot's last angle (V2 at 510° + α beyond 645° for α > 135°) has no flank
// in the last column: there the resistive output stands on its blocked row after V1's
// current has stopped at its zero, 540°.
TEST(PhysicsFlanks, NoFlankForAFiringPastThePlot) {
    for (int alpha : {136, 140, 145}) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const RunResult r = RunPage(Page::M3C, LoadKey::Resistive, alpha);
        ASSERT_EQ(r.status, 0);
        const double top = 300 - kPhasePeak * std::sin((30 + alpha) * kDegree);
        EXPECT_EQ(VoltageRows(r, 450, Upper(top) + 1, 297), 0) << "rows " << top << " to 297";
    }
}

}  // namespace
}  // namespace sr
