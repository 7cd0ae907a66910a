/*
 * Draws on a Canvas and reads the result back through its pixels, pen, text cursor, palette,
 * written rows and observer calls. One table of drawing cases runs through two parameterised
 * tests, first against the exact set of pixels and the pen's end, then against the rows the canvas
 * reports as written. Lines and boxes are also compared, over many coordinates and styles, with a
 * plain model that works one pixel at a time. Each test builds its own canvas, so nothing carries
 * over between them. Reading the written rows also empties them, so the row checks take them once
 * before the drawing under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "graphics/canvas/canvas.h"

namespace sr {
namespace {

using Points = std::set<std::pair<int, int>>;

// A pixel counts as set when its attribute is not 0, so something drawn in attribute 0 looks the
// same here as something never drawn.
Points SetPixels(const Canvas& c) {
    Points p;
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x)
            if (c.At(x, y) != 0) p.insert({x, y});
    return p;
}

// n counts points, not the distance: from y 20 to y 110 in steps of 2 is (110 - 20) / 2 + 1 = 46
// points.
Points Range(int x0, int y0, int dx, int dy, int n) {
    Points p;
    for (int i = 0; i < n; ++i) p.insert({x0 + i * dx, y0 + i * dy});
    return p;
}

// Being sets, the parts may share points. Box edges that meet at a corner name it twice and it
// still counts once.
Points Union(std::initializer_list<Points> parts) {
    Points u;
    for (const auto& p : parts) u.insert(p.begin(), p.end());
    return u;
}

struct DrawCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    Points expected;  // exactly the pixels set afterwards
    int penX, penY;   // where the pen ends
};

class CanvasDrawing : public ::testing::TestWithParam<DrawCase> {};

// Comparing whole sets fails on a pixel too many as well as on one missing.
TEST_P(CanvasDrawing, SetsExactlyThePixels) {
    Canvas c;
    c.OpenCanvas();
    GetParam().draw(c);
    EXPECT_EQ(SetPixels(c), GetParam().expected);
    EXPECT_EQ(c.PenX(), GetParam().penX);
    EXPECT_EQ(c.PenY(), GetParam().penY);
}

// Every row a statement changed lies among the rows the canvas says were written: the
// window compares and sends only those.
void ExpectChangedRowsNamed(const Canvas& before, Canvas& after) {
    // Taken before the comparison and kept, since taking resets the canvas's record. The range may
    // be wider than the change; only a changed row outside it is an error.
    const Canvas::Rows written = after.TakeWrittenRows();
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x)
            if (after.At(x, y) != before.At(x, y)) {
                EXPECT_TRUE(y >= written.first && y <= written.last)
                    << "row " << y << " changed, written " << written.first << ".." << written.last;
                // One changed pixel settles the row, so a bad row is reported once instead of up
                // to once per column.
                break;
            }
    EXPECT_EQ(after.TakeWrittenRows().last, -1) << "taken: none written since";
}

TEST_P(CanvasDrawing, NamesEveryRowItChanged) {
    Canvas c;
    c.OpenCanvas();
    const Canvas blank = c;
    // Drops the rows that opening wrote. Left in, they could cover a row the statement changed but
    // failed to report.
    c.TakeWrittenRows();
    GetParam().draw(c);
    ExpectChangedRowsNamed(blank, c);
}

TEST(CanvasWrittenRows, TextGlyphsAndClearingNameTheirRows) {
    CellFont font{};
    for (auto& row : font['A']) row = 0xFF;
    // Three rows of 32 bits. Plotted at 620,478 they reach past column 639 and row 479, so the
    // rows named there must still cover the part that stays visible.
    const std::uint32_t ink[3] = {0xFFFFFFFFu, 0x80000001u, 0xFFFFFFFFu};
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Case cases[] = {
        {"text",
         [](Canvas& c) {
             c.LocateText(13, 80);
             c.PrintText("AA");
         }},
        {"last text row",
         [](Canvas& c) {
             c.LocateText(30, 1);
             c.PrintText("A");
         }},
        {"glyph inside", [&](Canvas& c) { c.PlotInk(100, 200, ink, 3, 14); }},
        {"glyph at the edge", [&](Canvas& c) { c.PlotInk(620, 478, ink, 3, 14); }},
        {"clear", [](Canvas& c) { c.ClearCanvas(); }},
        {"open", [](Canvas& c) { c.OpenCanvas(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c;
        c.SetCellFont(&font);
        c.OpenCanvas();
        // Filled with 5 first, because clearing a blank canvas changes no pixel and the check
        // would then pass without testing anything. The rows of this fill are taken below, before
        // the case draws.
        c.FillBox(0, 0, 639, 479, 5);
        const Canvas before = c;
        c.TakeWrittenRows();
        k.draw(c);
        ExpectChangedRowsNamed(before, c);
    }
}

// The square outline around a junction dot: 3 x 3 from (98, 99) to (100, 101).
Points SquareOutline() {
    // The eight pixels that the path U1L2D2R2U1 visits from (100, 100): up to (100, 99), left to
    // (98, 99), down to (98, 101), right to (100, 101) and up to the start. It never enters the
    // middle, (99, 100).
    Points p;
    for (int x = 98; x <= 100; ++x)
        for (int y = 99; y <= 101; ++y)
            if (!(x == 99 && y == 100)) p.insert({x, y});
    return p;
}

// Each case runs in both parameterised tests above. The last argument makes the case's name part
// of the test's name, so names must be unique and hold only letters, digits and underscores.
// Styles are read from the highest bit, one bit per pixel: 0xAAAA sets the first pixel and every
// second one after it, 0x5555 starts with the second, and 0x9999 sets pixels 0, 3, 4, 7 and 8 of a
// line of ten.
INSTANTIATE_TEST_SUITE_P(
    Statements, CanvasDrawing,
    ::testing::Values(
        DrawCase{"DottedVerticalAAAA",
                 [](Canvas& c) { c.DrawLine(40, 20, 40, 110, 15, LineForm::Line, 0xAAAA); },
                 Range(40, 20, 0, 2, 46), 40, 110},
        DrawCase{"DottedHorizontalAAAA",
                 [](Canvas& c) { c.DrawLine(20, 232, 465, 232, 15, LineForm::Line, 0xAAAA); },
                 Range(20, 232, 2, 0, 223), 465, 232},
        DrawCase{"DottedHorizontal5555",
                 [](Canvas& c) { c.DrawLine(20, 232, 465, 232, 15, LineForm::Line, 0x5555); },
                 Range(21, 232, 2, 0, 223), 465, 232},
        DrawCase{"Dashed9999",
                 [](Canvas& c) { c.DrawLine(0, 0, 9, 0, 15, LineForm::Line, 0x9999); },
                 Points{{0, 0}, {3, 0}, {4, 0}, {7, 0}, {8, 0}}, 9, 0},
        // Each edge of a box restarts the mask: every corner-start pixel is set.
        DrawCase{"DottedBoxRestartsAtEachEdge",
                 [](Canvas& c) { c.DrawBox(10, 10, 13, 13, 15, 0xAAAA); },
                 // Vertical edges are drawn from their lower end upwards.
                 Union({Range(10, 10, 2, 0, 2),      // top from (10,10): x 10, 12
                        Range(13, 13, 0, -2, 2),     // right from (13,13) up: y 13, 11
                        Range(10, 13, 2, 0, 2),      // bottom from (10,13): x 10, 12
                        Range(10, 13, 0, -2, 2)}),   // left from (10,13) up: y 13, 11
                 13, 13},
        DrawCase{"CircleRadiusZeroThenSquarePath",
                 [](Canvas& c) {
                     // Radius 0 sets the same four neighbours as radius 1 and leaves the centre
                     // alone. One of them, (99, 100), fills the middle of the outline the path
                     // then draws.
                     c.DrawCircle(100, 100, 0, 15);
                     c.DrawPath("U1L2D2R2U1");
                 },
                 Union({SquareOutline(), Points{{99, 100}, {101, 100}, {100, 99}, {100, 101}}}),
                 100, 100},
        DrawCase{"CircleRadiusOne",
                 [](Canvas& c) { c.DrawCircle(100, 100, 1, 15); },
                 Points{{99, 100}, {101, 100}, {100, 99}, {100, 101}}, 100, 100},
        DrawCase{"RootSignPathEndsAt435_431",
                 [](Canvas& c) { c.DrawPath("BM308,439R2D20TA80R28TA0R120"); },
                 [] {
                     // The expected pixels come from plain lines between the rounded corners. R28
                     // turned by 80 degrees moves 28 cos 80 = 4.86 across and 28 sin 80 = 27.57
                     // up, rounded to 5 and 28, so the slanted stroke runs from (310, 459) to
                     // (315, 431).
                     Canvas ref;
                     ref.OpenCanvas();
                     ref.DrawLine(308, 439, 310, 439, 15);
                     ref.DrawLine(310, 439, 310, 459, 15);
                     ref.DrawLine(310, 459, 315, 431, 15);
                     ref.DrawLine(315, 431, 435, 431, 15);
                     return SetPixels(ref);
                 }(),
                 435, 431},
        DrawCase{"NoDrawAndReturnPrefixes",
                 [](Canvas& c) { c.DrawPath("BM100,200L20NU35BR20NU35D45"); },
                 Union({Range(80, 200, 1, 0, 21), Range(80, 165, 0, 1, 36),
                        Range(100, 165, 0, 1, 81)}),
                 100, 245},
        DrawCase{"HalfCoordinatesRoundToEven",
                 [](Canvas& c) {
                     // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -0.5 to 0 and 10.5 to
                     // 10. The second point therefore lands on column 0 instead of being clipped.
                     c.SetPixel(2.5, 3.5, 15);
                     c.SetPixel(-0.5, 10.5, 15);
                 },
                 Points{{2, 4}, {0, 10}}, 0, 10},
        DrawCase{"ClippedLineKeepsVisiblePart",
                 [](Canvas& c) { c.DrawLine(-5, 0, 2, 0, 15); },
                 Range(0, 0, 1, 0, 3), 2, 0},
        DrawCase{"FilledBoxEitherCornerOrder",
                 [](Canvas& c) { c.FillBox(3, 2, 1, 1, 15); },
                 Points{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}, 1, 1},
        DrawCase{"FloodFillInsideBorder",
                 [](Canvas& c) {
                     // Fill and border share attribute 8, so the result is one solid square of 25
                     // pixels. A fill that crossed the border would set pixels outside it.
                     c.DrawBox(10, 10, 14, 14, 8);
                     c.FloodFill(12, 12, 8, 8);
                 },
                 [] {
                     Points p;
                     for (int x = 10; x <= 14; ++x)
                         for (int y = 10; y <= 14; ++y) p.insert({x, y});
                     return p;
                 }(),
                 12, 12}),
    [](const auto& info) { return info.param.name; });

// From (0, 100) the turned move of 28 goes 4.86 right and 27.57 up, giving 5 and 100 - 28 = 72. If
// TA360 left the 80 degrees in force, R10 would end at column 7, not 15.
TEST(CanvasPath, TurnedMoveRoundsEachComponent) {
    Canvas c;
    c.OpenCanvas();
    c.DrawPath("BM0,100TA80R28");
    EXPECT_EQ(c.PenX(), 5);
    EXPECT_EQ(c.PenY(), 72);
    c.DrawPath("TA360R10");  // 360 means no turning
    EXPECT_EQ(c.PenX(), 15);
    EXPECT_EQ(c.PathAngle(), 0);
}

// The path colour is kept apart from the statement colour, so SetColours(3) leaves it at 24 & 15 =
// 8. The pen stays at (11, 10) after the first string, and the second goes on from there in 12.
TEST(CanvasPath, ColourPersistsAcrossStringsAndIgnoresColourStatement) {
    Canvas c;
    c.OpenCanvas();
    c.DrawPathColour(24);  // low 4 bits: 8
    c.SetColours(3);
    c.DrawPath("BM10,10R1");
    EXPECT_EQ(c.At(10, 10), 8);
    EXPECT_EQ(c.At(11, 10), 8);
    c.DrawPath("C=12R1");
    EXPECT_EQ(c.At(12, 10), 12);
}

// The second argument of SetColours recolours palette entry 0 and leaves the entries checked here,
// 7 and 9, alone. pal is a copy, so it has to be read again after each change.
TEST(CanvasColours, ValuesReducedToLowBitsAndBackgroundRecolours) {
    Canvas c;
    c.OpenCanvas();
    c.DrawLine(0, 0, 0, 0, 63);
    EXPECT_EQ(c.At(0, 0), 15);
    c.SetColours(8, 63);
    EXPECT_EQ(c.CurrentColour(), 8);
    auto pal = c.Palette();
    EXPECT_EQ(pal[0].r, 0xFF);
    EXPECT_EQ(pal[0].g, 0xFF);
    EXPECT_EQ(pal[0].b, 0xFF);
    c.SetColours(8, 7);
    pal = c.Palette();
    EXPECT_EQ(pal[0].r, 0xAA);
    EXPECT_EQ(pal[0].b, 0xAA);
    EXPECT_EQ(pal[7].r, 0xAA);  // attribute 7 looks the same
    c.SetColours(8, 56);
    EXPECT_EQ(c.Palette()[0].g, 0x55);
    EXPECT_EQ(c.Palette()[9].b, 0xFF);  // fixed entries never change
}

// The line and the text position move pen and cursor away from their defaults first; otherwise the
// checks after ClearCanvas would hold even if it reset nothing.
TEST(CanvasState, OpenAndClearResetPenAndCursor) {
    Canvas c;
    c.OpenCanvas();
    EXPECT_EQ(c.PenX(), 320);
    EXPECT_EQ(c.PenY(), 240);
    EXPECT_EQ(c.PathColour(), 15);
    EXPECT_EQ(c.CurrentColour(), 15);
    c.DrawLine(1, 2, 3, 4, 5);
    c.LocateText(13, 55);
    c.ClearCanvas();
    EXPECT_TRUE(SetPixels(c).empty());
    EXPECT_EQ(c.PenX(), 320);
    EXPECT_EQ(c.TextRow(), 1);
    EXPECT_EQ(c.TextColumn(), 1);
}

// Row 13, column 55 puts the cell's top left at x (55 - 1) * 8 = 432, y (13 - 1) * 16 = 192. The
// cell's pixels without ink turn 0 over the fill of 5, which shows that printing is opaque.
TEST(CanvasText, PrintTextIsOpaqueAndMovesToNextRow) {
    CellFont font{};
    font['A'][0] = 0x80;  // one ink pixel at the top left of the cell
    Canvas c;
    c.SetCellFont(&font);
    c.OpenCanvas();
    c.FillBox(0, 0, 639, 479, 5);
    c.SetColours(14);
    c.LocateText(13, 55);
    c.PrintText("A");
    EXPECT_EQ(c.At(432, 192), 14);
    EXPECT_EQ(c.At(433, 192), 0);
    EXPECT_EQ(c.At(439, 207), 0);
    EXPECT_EQ(c.At(440, 192), 5);  // next cell untouched
    EXPECT_EQ(c.TextRow(), 14);
    EXPECT_EQ(c.TextColumn(), 1);
}

// Counts calls only. OnPrint does nothing because no statement in the test prints.
struct CountingObserver : CanvasObserver {
    int checks = 0, fills = 0, clears = 0;
    void CheckPoint() override { ++checks; }
    void OnFill(int, int, int, int, int) override { ++fills; }
    void OnClear() override { ++clears; }
    void OnPrint(int, int, int, std::string_view) override {}
};

// The observer is set before OpenCanvas so that opening is counted too. A box with four edges and
// a path with two moves each add one check, which gives seven for seven statements. Only one of
// opening and clearing may report a clear.
TEST(CanvasCheckPoints, EveryStatementReportsOnce) {
    Canvas c;
    CountingObserver o;
    c.SetObserver(&o);
    c.OpenCanvas();
    c.ClearCanvas();
    c.DrawLine(0, 0, 5, 5, 1);
    c.DrawBox(0, 0, 5, 5, 1);
    c.FillBox(0, 0, 5, 5, 1);
    c.SetPixel(1, 1);
    c.DrawPath("R10D10");
    EXPECT_EQ(o.checks, 7);
    EXPECT_EQ(o.fills, 1);
    EXPECT_EQ(o.clears, 1);
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

// A plain model of the line statement as the drawing rules state it: from the end with the
// smaller x (equal x: from (x2, y2)), the integer line algorithm pixel by pixel, the style
// rotated once per pixel, every pixel clipped on its own. The canvas draws lines that lie on
// it by other means (rows at once, strided columns, dotted masks by their period); these
// cases hold it to the model, on the canvas, across its edges and wholly outside.
void ModelLine(std::vector<int>& px, int x1, int y1, int x2, int y2, int attr, unsigned style) {
    // Leaves x1 <= x2. Equal x swaps too, so a vertical line starts at its second end, which
    // decides where a dotted style begins.
    if (x2 <= x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // For a vertical line sx is -1, but dx is 0, so err never falls below 0 and x stays put.
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    unsigned mask = style & 0xFFFF;
    // err starts at half the longer side, which centres the steps of the shorter one. From (300,
    // 200) to (301, 400) it starts at 100 and loses 1 per pixel, so x moves to 301 after 101 of
    // the 201 pixels.
    int x = x1, y = y1, err = std::max(dx, dy) / 2;
    for (int i = 0; i <= std::max(dx, dy); ++i) {
        const bool on = (mask & 0x8000) != 0;
        // The style turns for clipped pixels too, so the pattern is counted from the line's end
        // even when that lies off the canvas. With 0xAAAA from x = -5, the visible pixels set are
        // 1, 3, 5 and so on, not 0.
        mask = ((mask << 1) | (mask >> 15)) & 0xFFFF;
        if (on && x >= 0 && x < Canvas::kWidth && y >= 0 && y < Canvas::kHeight)
            px[y * Canvas::kWidth + x] = attr;
        if (dx >= dy) {
            x += sx;
            err -= dy;
            if (err < 0) y += sy, err += dx;
        } else {
            y += sy;
            err -= dx;
            if (err < 0) x += sx, err += dy;
        }
    }
}

// Row by row, the order in which the model indexes its pixels (y * kWidth + x), so the two vectors
// compare directly.
std::vector<int> AllPixels(const Canvas& c) {
    std::vector<int> v;
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x) v.push_back(c.At(x, y));
    return v;
}

TEST(CanvasLines, EveryLineAndBoxMatchesThePixelByPixelRule) {
    // The patterns repeat after 1, 2, 4, 8 or 16 pixels, to exercise drawing by period; 0x0000
    // must set nothing at all.
    const unsigned styles[] = {0xFFFF, 0xAAAA, 0x5555, 0x9999, 0x8001, 0x1234, 0x0000, 0xF0F0};
    // Fixed lines: rows, columns, diagonals, single points, along and across every edge.
    const int fixed[][4] = {
        {20, 232, 465, 232},  {40, 20, 40, 110},    {0, 0, 639, 479},    {639, 0, 0, 479},
        {5, 5, 5, 5},         {-10, 7, 700, 7},     {3, -20, 3, 600},    {-50, -50, -5, -5},
        {630, 470, 660, 490}, {100, 479, 200, 479}, {639, 10, 639, 300}, {0, 300, 17, 1},
        {300, 200, 301, 400}, {10, 400, 600, 401},  {-3, 240, 642, 238}, {320, -1, 320, 0},
    };
    std::uint32_t seed = 12345;
    // A fixed seed gives the same lines in every run, so a failure can be repeated. The bits above
    // the lowest eight are used because the low bits of such a generator repeat quickly. Both lo
    // and hi can occur.
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    std::vector<std::array<int, 4>> lines;
    for (const auto& f : fixed) lines.push_back({f[0], f[1], f[2], f[3]});
    // A braced list evaluates its items from left to right, so the four calls to next always fill
    // the coordinates in the same order.
    for (int i = 0; i < 120; ++i)  // short and long, inside and across the edges
        lines.push_back({next(-40, 680), next(-40, 520), next(-40, 680), next(-40, 520)});
    for (unsigned style : styles) {
        Canvas c;
        std::vector<int> model(Canvas::kWidth * Canvas::kHeight, 0);
        int attr = 1;
        for (const auto& l : lines) {
            // Cycles through 1 to 15 and skips 0, which could not be told from a blank pixel. Line
            // and box get different attributes, so a pixel of one in place of the other shows.
            attr = attr % 15 + 1;
            c.DrawLine(l[0], l[1], l[2], l[3], attr, LineForm::Line, style);
            ModelLine(model, l[0], l[1], l[2], l[3], attr, style);
            attr = attr % 15 + 1;
            c.DrawBox(l[0] / 2 + 150, l[1] / 2 + 100, l[2] / 2 + 150, l[3] / 2 + 100, attr, style);
            // The same halving and shift as in the DrawBox call. They keep all the boxes on the
            // canvas, x from 125 to 500 and y from 75 to 400, so boxes test the edges and their
            // styles, not clipping.
            const int bx1 = l[0] / 2 + 150, by1 = l[1] / 2 + 100, bx2 = l[2] / 2 + 150,
                      by2 = l[3] / 2 + 100;
            // Each edge starts with the full style again. The order of the four does not matter,
            // since they share one attribute and pixels are only set, never erased.
            ModelLine(model, bx1, by1, bx2, by1, attr, style);
            ModelLine(model, bx2, by1, bx2, by2, attr, style);
            ModelLine(model, bx1, by2, bx2, by2, attr, style);
            ModelLine(model, bx1, by1, bx1, by2, attr, style);
        }
        EXPECT_EQ(AllPixels(c), model) << "style " << std::hex << style;
    }
}

TEST(CanvasLines, CoordinatesRoundToTheNearestHalvesToEvenAndStayWithinTheLimits) {
    struct Case {
        double v;
        int x;
    };
    // 0.49999999999999994 catches rounding by adding 0.5, which gives exactly 1 in double
    // arithmetic. Values beyond 20000 either way stop at the limit, and NaN becomes the lower
    // limit.
    const Case cases[] = {
        {2.5, 2},       {3.5, 4},         {-2.5, -2},
        {-3.5, -4},     {-0.5, 0},        {0.49999999999999994, 0},
        {1.4999999, 1}, {1.5000001, 2},   {639.5, 640},
        {638.5, 638},   {19999.5, 20000}, {-19999.5, -20000},
        {1e300, 20000}, {-1e300, -20000}, {std::nan(""), -20000},
        {1e-320, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundCoordinate(c.v), c.x) << c.v;
    // NaN fails this comparison as well, so it is left out along with the values beyond the
    // limits.
    for (const Case& c : cases)  // the same rule as everywhere else, within the limits
        if (std::abs(c.v) <= 20000) {
            EXPECT_EQ(RoundCoordinate(c.v), RoundHalfEven(c.v)) << c.v;
        }
}

TEST(CanvasText, PrintTextDrawsEachCellRowAsTheCellImageSays) {
    CellFont font{};
    // Both outer columns have ink in every row, and one more pixel moves left by a column per row:
    // row 3 is 0x81 | 0x08 = 0x89. A mirrored or shifted row therefore shows.
    for (int r = 0; r < 16; ++r) font['Z'][r] = static_cast<std::uint8_t>(0x81 | (1 << (r % 8)));
    Canvas c;
    c.SetCellFont(&font);
    c.OpenCanvas();
    c.FillBox(0, 0, 639, 479, 5);
    c.SetColours(12);
    // The first cell starts at x (79 - 1) * 8 = 624, y (30 - 1) * 16 = 464, so the two cells end
    // exactly at 639 and 479.
    c.LocateText(30, 79);  // the last row, up to the right edge
    c.PrintText("ZZ");
    for (int cell = 0; cell < 2; ++cell)
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b)
                EXPECT_EQ(c.At(624 + 8 * cell + b, 464 + r), CellInk(font, 'Z', b, r) ? 12 : 0)
                    << "cell " << cell << " row " << r << " column " << b;
    EXPECT_EQ(c.At(623, 470), 5);  // the cell before is untouched
}

}  // namespace
}  // namespace sr
