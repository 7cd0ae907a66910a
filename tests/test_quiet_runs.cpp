// Statements the canvas sets together where they pass quietly: a run of curve points whose
// last curve is a level (set as one row after the others), and the columns of a dotted grid
// (set a row at a time). Each must leave the picture, the pen, the rows written and the
// observer's calls as the statements one by one do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "diagrams/time_curve.h"
#include "graphics/canvas/canvas.h"
#include "tests/support/counting_observer.h"

namespace sr {
namespace {

using test::CountingObserver;

struct Drawn {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint64_t> calls;
    std::uint64_t passed;
    int penX, penY, firstRow, lastRow;
};

// A canvas observed through a gate (none where the list is empty: nobody observes).
struct Observed {
    explicit Observed(const std::vector<std::int64_t>& quiet)
        : observer(gate, quiet.empty() ? std::vector<std::int64_t>{0} : quiet) {
        canvas.TakeWrittenRows();
        if (quiet.empty()) return;
        gate.quiet = quiet.front();
        canvas.SetObserver(&observer, &gate);
    }
    Drawn Result() {
        const Canvas::Rows rows = canvas.TakeWrittenRows();
        return {std::vector<std::uint8_t>(canvas.Pixels(), canvas.Pixels() + 640 * 480),
                observer.calls,
                gate.passed,
                canvas.PenX(),
                canvas.PenY(),
                rows.first,
                rows.last};
    }
    Canvas canvas;
    CheckGate gate;
    CountingObserver observer;
};

void ExpectSame(const Drawn& a, const Drawn& b, const std::string& what) {
    EXPECT_TRUE(a.pixels == b.pixels) << what;
    EXPECT_EQ(a.calls, b.calls) << what;
    EXPECT_EQ(a.passed, b.passed) << what;
    EXPECT_EQ(a.penX, b.penX) << what;
    EXPECT_EQ(a.penY, b.penY) << what;
    EXPECT_EQ(a.firstRow, b.firstRow) << what;
    EXPECT_EQ(a.lastRow, b.lastRow) << what;
}

const std::vector<std::vector<std::int64_t>> kGates = {
    {},                       // nobody observes
    {std::int64_t{1} << 40},  // a gate that never closes
    {0, 1, 2, 3, 5, 8, 13},   // closing between the curves of an angle
    {255, 0, 40},
};

// ---------------------------------------------------------------- a level as the last curve

struct LevelCase {
    std::string name;
    std::size_t curves;  // the last of them the level
    float level;         // its row
    int firstColumn;     // of the time axis: some columns left of the canvas where negative
};

const LevelCase kLevelCases[] = {
    {"level_alone", 1, 240.0f, 20},
    {"two_curves_crossing_the_level", 2, 240.0f, 20},
    {"three_curves_level_halfway_between_rows", 3, 200.5f, -40},
    {"two_curves_level_above_the_canvas", 2, -3.0f, 20},
    {"four_curves_level_below_the_canvas", 4, 481.0f, 200},
};

// Curve k < last at angle t: sines through the level's row, on half rows, some off the canvas.
float RowOf(std::size_t k, float t, float level) {
    const float row = level + (120.0f + 100.0f * static_cast<float>(k)) *
                                  std::sin(t / 30.0f + static_cast<float>(k));
    return std::floor(2 * row) / 2;
}

Drawn LevelByAt(const LevelCase& c, const std::vector<std::int64_t>& quiet, const TimeDiagram& d) {
    Observed o(quiet);
    std::vector<std::unique_ptr<TimeCurve>> curves;
    for (std::size_t k = 0; k < c.curves; ++k)
        curves.push_back(std::make_unique<TimeCurve>(o.canvas, d, static_cast<int>(k + 2)));
    for (float t = 0; t <= d.endAngle; t += 0.5f)
        for (std::size_t k = 0; k < c.curves; ++k)
            curves[k]->At(t, k + 1 == c.curves ? c.level : RowOf(k, t, c.level));
    curves.clear();
    return o.Result();
}

Drawn LevelInRuns(const LevelCase& c, const std::vector<std::int64_t>& quiet,
                  const TimeDiagram& d) {
    Observed o(quiet);
    std::vector<std::unique_ptr<TimeCurve>> curves;
    std::vector<TimeCurve*> all;
    for (std::size_t k = 0; k < c.curves; ++k) {
        curves.push_back(std::make_unique<TimeCurve>(o.canvas, d, static_cast<int>(k + 2)));
        all.push_back(curves.back().get());
    }
    const std::size_t n = c.curves;
    PlotAngleRuns(all, 0, 0.5f, UpTo(d.endAngle), [&](RunAngles ts, std::span<float> row) {
        for (std::size_t i = 0; i < ts.size(); ++i)
            for (std::size_t k = 0; k < n; ++k)
                row[i * n + k] = k + 1 == n ? c.level : RowOf(k, ts[i], c.level);
    });
    curves.clear();
    return o.Result();
}

class LevelRuns : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelRuns, LeaveWhatPointsOneByOneLeave) {
    const LevelCase& c = GetParam();
    const TimeDiagram d{
        .zeroRow = 240, .firstColumn = static_cast<float>(c.firstColumn), .endAngle = 700};
    for (std::size_t g = 0; g < kGates.size(); ++g)
        ExpectSame(LevelByAt(c, kGates[g], d), LevelInRuns(c, kGates[g], d),
                   "gate " + std::to_string(g));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRuns, testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return info.param.name; });

// A level that every other curve's point covers nowhere: the other curve on the level's
// row itself at some angles, so that the level must end on top there.
TEST(LevelRuns, EndOnTopOfACurveOnTheirRow) {
    const TimeDiagram d{.zeroRow = 240, .endAngle = 300};
    Observed o({});
    {
        TimeCurve curve(o.canvas, d, 4), level(o.canvas, d, 9);
        TimeCurve* const both[] = {&curve, &level};
        PlotAngleRuns(both, 0, 0.5f, UpTo(d.endAngle), [&](RunAngles ts, std::span<float> row) {
            for (std::size_t i = 0; i < ts.size(); ++i) {
                row[2 * i] = ts[i] < 100 ? 100.0f : 240.0f;
                row[2 * i + 1] = 240.0f;
            }
        });
    }
    for (int x = d.PixelColumn(100) + 1; x <= d.PixelColumn(300); ++x)
        ASSERT_EQ(o.canvas.At(x, 240), 9) << "column " << x;
    EXPECT_EQ(o.canvas.At(d.PixelColumn(50), 100), 4);
}

// ---------------------------------------------------------------- the columns of a grid

struct ColumnCase {
    std::string name;
    std::vector<int> columns;
    double y1, y2;
    unsigned style;
};

const ColumnCase kColumnCases[] = {
    {"dotted_downwards", {20, 40, 60, 440}, 50, 230, 0xAAAA},
    {"dotted_upwards_odd_length", {21, 41, 61}, 231.4, 50, 0xAAAA},
    {"dashed", {100, 120}, 10, 470, 0xF0F0},
    {"one_pixel_in_sixteen", {0, 639}, 0, 479, 0x8000},
    {"solid_a_single_row", {5, 6, 7}, 300, 300, Canvas::kSolid},
    {"a_column_off_the_canvas", {600, 640}, 20, 60, 0xAAAA},
    {"rows_off_the_canvas", {30, 50}, -10, 100, 0xAAAA},
};

Drawn ColumnsByLine(const ColumnCase& c, const std::vector<std::int64_t>& quiet) {
    Observed o(quiet);
    o.canvas.FillBox(0, 0, 639, 479, 3);
    for (const int x : c.columns) o.canvas.DrawLine(x, c.y1, x, c.y2, 12, LineForm::Line, c.style);
    return o.Result();
}

Drawn ColumnsTogether(const ColumnCase& c, const std::vector<std::int64_t>& quiet) {
    Observed o(quiet);
    o.canvas.FillBox(0, 0, 639, 479, 3);
    o.canvas.DrawColumnLines(c.columns, c.y1, c.y2, 12, c.style);
    return o.Result();
}

class ColumnLines : public testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnLines, LeaveWhatTheLinesOneByOneLeave) {
    const ColumnCase& c = GetParam();
    for (std::size_t g = 0; g < kGates.size(); ++g)
        ExpectSame(ColumnsByLine(c, kGates[g]), ColumnsTogether(c, kGates[g]),
                   "gate " + std::to_string(g));
}

INSTANTIATE_TEST_SUITE_P(Grids, ColumnLines, testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sr
