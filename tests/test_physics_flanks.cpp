// Physics check of the firing flanks of M3C and B6C: at each firing within the plot the
// output jumps from the voltage the phase (or pair) handing over leaves to the one the fired
// valve takes over. The pages stand each flank in their firing column (M3C: 40 + 0.667·(t −
// 30°), B6C: 2t/3 + 20) and draw it between the levels at their peaks (M3C: the phase's 65
// pixels, B6C: 113 pixels for the pair's 65·√3 = 112.58); those lie within a fraction of a
// pixel of the instant's column and of the voltages, and the drawn flank runs between them
// in that column. (Its own file so that `ctest -R physics` selects it.)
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
// The machine's E raised six steps (+) lets no valve conduct at 60°: ud = E.
enum class LoadKey { Resistive, ImpressedCurrent, BlockedMachine };

// The run of a page at α with a load (F5 steps from the resistive load to the next one), in
// the full colours, where the output, the axes and grid and the dimension marks differ.
RunResult RunPage(Page page, LoadKey load, int alpha) {
    const std::string f5 = load == LoadKey::ImpressedCurrent ? "F5 wait:1 "
                           : load == LoadKey::BlockedMachine ? "F5 wait:1 F5 wait:1 +*6 wait:1 "
                                                             : "";
    if (page == Page::M3C)
        return test::RunScript("f Enter 4 wait:2 " + f5 + test::ToAlpha(60, alpha) + " wait:1 F4");
    return test::RunScript("f Enter 6 wait:1.5 F4 wait:0.1 " + f5 +
                           test::ToAlpha(30, alpha, "Down", "Up") + " wait:0.5 F4");
}

// One firing of the page's rule: the instant (degrees), the column the page stands its
// flank in, and the rows of the two ends as the page draws them.
struct Flank {
    double t, column, top, bottom;
};

struct Geometry {
    double zeroRow, scale;
    double blockedRow;  // resistive: the output's rows stop at this row
    bool clamped;       // resistive M3C: V2's second firing stands in column 450 beyond it
};
Geometry GeometryOf(Page page, LoadKey load) {
    const bool choked = load != LoadKey::Resistive;
    if (page == Page::M3C) {
        const TimeDiagram& d = choked ? M3Chapter::kM3CLowerInductive : M3Chapter::kM3CLower;
        return {d.zeroRow, d.scale, choked ? 1e9 : d.zeroRow - 1, !choked};
    }
    const TimeDiagram& d = choked ? B6Chapter::kB6CLowerInductive : B6Chapter::kB6CLower;
    return {d.zeroRow, d.scale, choked ? 1e9 : d.zeroRow, false};
}

// The flanks the page draws at α: M3C the firings 30° + α + 120°·j, j = −1 .. 5, in columns
// right of 20 and up to 450 (j = 4 held at 450); B6C the pairs' firings 30° + α + 60°·m,
// m = −2 .. 10, in columns 20 to 456. The level taken over from the sine at the firing
// angle, the one handed over 120° (M3C) or 60° (B6C) on, at most on the blocked row.
std::vector<Flank> PageFlanks(Page page, LoadKey load, int alpha) {
    const Geometry g = GeometryOf(page, load);
    const bool m3 = page == Page::M3C;
    const double peak = g.scale * (m3 ? kPhasePeak : 113);
    const double taking = m3 ? 30 + alpha : 60 + alpha, handing = taking + (m3 ? 120 : 60);
    const double top = g.zeroRow - peak * std::sin(taking * kDegree);
    const double bottom = std::min(g.blockedRow, g.zeroRow - peak * std::sin(handing * kDegree));
    std::vector<Flank> out;
    for (int j = m3 ? -1 : -2; j <= (m3 ? 5 : 10); ++j) {
        const double t = 30 + alpha + (m3 ? 120 : 60) * j;
        double x = m3 ? 0.667 * (t - 30) + 40 : 2 * t / 3 + 20;
        if (g.clamped && j == 4) x = std::min(x, 450.0);
        if (m3 ? x <= 20 || x > 450 : x < 20 || x > 456) continue;
        out.push_back({t, x, top, bottom});
    }
    return out;
}

// The exact rows of the voltages at a firing at t for α: M3C's phase k fired at 30° + α +
// 120°·(k − 1) takes over u_k = 65·sin(t − 120°·(k − 1)) from the phase fired before it;
// B6C's pairs, fired 60° apart from 30° + α on, put u1 − u2, u1 − u3, u2 − u3, u2 − u1,
// u3 − u1, u3 − u2 on the load in turn. A current that stopped at its voltage's zero
// (resistive) leaves the zero output behind, on the blocked row.
struct Levels {
    double taking, handing;
};
Levels ExactLevels(Page page, LoadKey load, int alpha, double t) {
    const Geometry g = GeometryOf(page, load);
    auto u = [&](int k) { return kPhasePeak * std::sin((t - 120.0 * (k - 1)) * kDegree); };
    const bool m3 = page == Page::M3C;
    const int n = m3 ? 3 : 6;
    const int fired = static_cast<int>(std::lround((t - 30 - alpha) / (m3 ? 120 : 60)));
    const int taking = ((fired % n) + n) % n, handing = (taking + n - 1) % n;
    constexpr int kPairs[6][2] = {{1, 2}, {1, 3}, {2, 3}, {2, 1}, {3, 1}, {3, 2}};
    auto voltage = [&](int step) {
        return m3 ? u(step + 1) : u(kPairs[step][0]) - u(kPairs[step][1]);
    };
    double left = voltage(handing);
    if (load == LoadKey::Resistive && left < 0) left = 0;
    return {g.zeroRow - g.scale * voltage(taking),
            std::min(g.blockedRow, g.zeroRow - g.scale * left)};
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

std::string CaseName(Page page, LoadKey load, int alpha) {
    return std::string(page == Page::M3C ? "M3C" : "B6C") +
           (load == LoadKey::Resistive          ? " resistive"
            : load == LoadKey::ImpressedCurrent ? " choked"
                                                : " machine, all valves blocking") +
           " at α = " + std::to_string(alpha);
}

struct FlankCase {
    Page page;
    LoadKey load;
    std::vector<int> alphas;
};

// Each flank the page's rule gives stands in its column (rounded), from row to row of its
// two levels, and not beside it; the rule's column lies within a third of a pixel of the
// firing instant's column 2t/3 + 20 (so within a column of the curve's jump) and its ends
// within 0.6 of a row of the two voltages at that instant.
TEST(PhysicsFlanks, EachFiringJumpsInItsColumnBetweenTheVoltagesOfTheTwoSteps) {
    const FlankCase cases[] = {
        // M3C: the later periods' firings where 0.667 lands a column right of the instant
        // (α = 5, 8, 20, 134), the half pixel at 120°, V3's first firing just right of column
        // 20 (91°), V2's second firing held in column 450 (135° and on), V3's third one
        // inside the plot (up to 14°).
        {Page::M3C, LoadKey::Resistive, {5, 14, 15, 20, 45, 90, 91, 120, 134, 135, 140, 145}},
        {Page::M3C, LoadKey::ImpressedCurrent, {8, 15, 20, 60, 90, 120, 135, 149}},
        // B6C: the foot of α = 30° on a half pixel of 113·sin 150°.
        {Page::B6C, LoadKey::Resistive, {3, 25, 30, 34, 60, 90, 109, 115}},
        {Page::B6C, LoadKey::ImpressedCurrent, {20, 43, 90, 103, 112, 150}},
    };
    for (const FlankCase& c : cases) {
        for (int alpha : c.alphas) {
            SCOPED_TRACE(CaseName(c.page, c.load, alpha));
            const RunResult r = RunPage(c.page, c.load, alpha);
            ASSERT_EQ(r.status, 0);
            const GlobalState& colours = r.program->g;
            ASSERT_NE(colours.colVoltage & 15, colours.colText & 15);
            ASSERT_NE(colours.colAxis & 15, colours.colText & 15);
            int flanks = 0;
            for (const Flank& f : PageFlanks(c.page, c.load, alpha)) {
                const bool held = f.column == 450 && 2 * f.t / 3 + 20 > 450;
                if (!held) {
                    EXPECT_LT(std::abs(f.column - (2 * f.t / 3 + 20)), 0.34) << "at " << f.t << "°";
                    const Levels exact = ExactLevels(c.page, c.load, alpha, f.t);
                    EXPECT_NEAR(f.top, exact.taking, 0.6) << "taken over at " << f.t << "°";
                    EXPECT_NEAR(f.bottom, exact.handing, 0.6) << "handed over at " << f.t << "°";
                }
                const double top = std::min(f.top, f.bottom), bottom = std::max(f.top, f.bottom);
                if (bottom - top < 2) continue;  // too short to tell from the curve
                const int x = static_cast<int>(std::lround(f.column));
                const int from = Upper(top), to = Lower(bottom);
                EXPECT_EQ(FlankRows(r, x, from, to), to - from + 1)
                    << "flank at " << f.t << "°, column " << x << ", rows " << top << " to "
                    << bottom;
                // Beside it the curve crosses those rows once or twice, in a few pixels.
                for (int side : {x - 1, x + 1}) {
                    if (side < 21 || side > 450 || to - from < 6) continue;
                    EXPECT_LT(VoltageRows(r, side, from + 2, to - 2), (to - from) / 2)
                        << "a flank at column " << side << " beside the firing at " << f.t << "°";
                }
                ++flanks;
            }
            EXPECT_GT(flanks, 0);
        }
    }
}

// A firing outside the page's window has no flank: M3C's V3 at 630° + α beyond column 450
// (α ≥ 15°) and, with the choke, V2 at 510° + α too (α > 135°), and V3 at α − 90° at α =
// 90°, column 19.99 (column 20 holds the axis); B6C's pair fired at 0° at α = 150°, beyond
// the page's first pass (α − 90°).
TEST(PhysicsFlanks, NoFlankForAFiringOutsideTheWindow) {
    struct Outside {
        Page page;
        LoadKey load;
        int alpha;
        int column;
    };
    const Outside cases[] = {
        {Page::M3C, LoadKey::Resistive, 15, 450},
        {Page::M3C, LoadKey::Resistive, 60, 450},
        {Page::M3C, LoadKey::Resistive, 130, 450},
        {Page::M3C, LoadKey::ImpressedCurrent, 140, 450},
        {Page::M3C, LoadKey::ImpressedCurrent, 145, 450},
        {Page::M3C, LoadKey::Resistive, 90, 20},
        {Page::M3C, LoadKey::ImpressedCurrent, 90, 20},
        {Page::B6C, LoadKey::ImpressedCurrent, 150, 20},
    };
    for (const Outside& c : cases) {
        SCOPED_TRACE(CaseName(c.page, c.load, c.alpha));
        const RunResult r = RunPage(c.page, c.load, c.alpha);
        ASSERT_EQ(r.status, 0);
        const Geometry g = GeometryOf(c.page, c.load);
        const bool m3 = c.page == Page::M3C;
        // The rows a flank there would take: between the two levels of the page's firings.
        const double peak = g.scale * (m3 ? kPhasePeak : 113);
        const double taking = m3 ? 30 + c.alpha : 60 + c.alpha;
        const double a = g.zeroRow - peak * std::sin(taking * kDegree),
                     b = std::min(
                         g.blockedRow,
                         g.zeroRow - peak * std::sin((taking + (m3 ? 120 : 60)) * kDegree));
        const int from = Upper(std::min(a, b)) + 2, to = Lower(std::max(a, b)) - 2;
        ASSERT_GT(to - from, 6);
        // The curve crosses those rows there in a few pixels.
        EXPECT_LT(VoltageRows(r, c.column, from, to), (to - from) / 4)
            << "column " << c.column << ", rows " << from << " to " << to;
    }
}

// While the machine's E lets no valve conduct the output stands on E and nothing jumps:
// no flank in any column of the page's firings.
TEST(PhysicsFlanks, NoFlankWhileAllValvesBlock) {
    for (Page page : {Page::M3C, Page::B6C}) {
        SCOPED_TRACE(CaseName(page, LoadKey::BlockedMachine, 60));
        const RunResult r = RunPage(page, LoadKey::BlockedMachine, 60);
        ASSERT_EQ(r.status, 0);
        int columns = 0;
        for (const Flank& f : PageFlanks(page, LoadKey::BlockedMachine, 60)) {
            const int from = Upper(std::min(f.top, f.bottom)),
                      to = Lower(std::max(f.top, f.bottom));
            if (to - from < 8) continue;
            const int x = static_cast<int>(std::lround(f.column));
            EXPECT_LT(VoltageRows(r, x, from, to), (to - from) / 4)
                << "column " << x << " at " << f.t << "°, rows " << from << " to " << to;
            ++columns;
        }
        EXPECT_GT(columns, 3);
    }
}

}  // namespace
}  // namespace sr
