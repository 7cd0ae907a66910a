#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "graphics/canvas/canvas.h"

namespace sr {
namespace {

using Points = std::set<std::pair<int, int>>;

Points SetPixels(const Canvas& c) {
    Points p;
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x)
            if (c.At(x, y) != 0) p.insert({x, y});
    return p;
}

Points Range(int x0, int y0, int dx, int dy, int n) {
    Points p;
    for (int i = 0; i < n; ++i) p.insert({x0 + i * dx, y0 + i * dy});
    return p;
}

Points Union(std::initializer_list<Points> parts) {
    Points u;
    for (const auto& p : parts) u.insert(p.begin(), p.end());
    return u;
}

struct DrawCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    Points expected;      // exactly the pixels set afterwards
    int penX, penY;       // where the pen ends
};

class CanvasDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(CanvasDrawing, SetsExactlyThePixels) {
    Canvas c;
    c.OpenCanvas();
    GetParam().draw(c);
    EXPECT_EQ(SetPixels(c), GetParam().expected);
    EXPECT_EQ(c.PenX(), GetParam().penX);
    EXPECT_EQ(c.PenY(), GetParam().penY);
}

// The square outline around a junction dot: 3 x 3 from (98, 99) to (100, 101).
Points SquareOutline() {
    Points p;
    for (int x = 98; x <= 100; ++x)
        for (int y = 99; y <= 101; ++y)
            if (!(x == 99 && y == 100)) p.insert({x, y});
    return p;
}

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

TEST(CanvasPath, TurnedMoveRoundsEachComponent) {
    Canvas c;
    c.OpenCanvas();
    c.DrawPath("BM0,100TA80R28");
    EXPECT_EQ(c.PenX(), 5);
    EXPECT_EQ(c.PenY(), 72);
    c.DrawPath("TA360R10");   // 360 means no turning
    EXPECT_EQ(c.PenX(), 15);
    EXPECT_EQ(c.PathAngle(), 0);
}

TEST(CanvasPath, ColourPersistsAcrossStringsAndIgnoresColourStatement) {
    Canvas c;
    c.OpenCanvas();
    c.DrawPathColour(24);   // low 4 bits: 8
    c.SetColours(3);
    c.DrawPath("BM10,10R1");
    EXPECT_EQ(c.At(10, 10), 8);
    EXPECT_EQ(c.At(11, 10), 8);
    c.DrawPath("C=12R1");
    EXPECT_EQ(c.At(12, 10), 12);
}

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
    EXPECT_EQ(pal[7].r, 0xAA);   // attribute 7 looks the same
    c.SetColours(8, 56);
    EXPECT_EQ(c.Palette()[0].g, 0x55);
    EXPECT_EQ(c.Palette()[9].b, 0xFF);   // fixed entries never change
}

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

TEST(CanvasText, PrintTextIsOpaqueAndMovesToNextRow) {
    CellFont font{};
    font['A'][0] = 0x80;   // one ink pixel at the top left of the cell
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
    EXPECT_EQ(c.At(440, 192), 5);   // next cell untouched
    EXPECT_EQ(c.TextRow(), 14);
    EXPECT_EQ(c.TextColumn(), 1);
}

struct CountingObserver : CanvasObserver {
    int checks = 0, fills = 0, clears = 0;
    void CheckPoint() override { ++checks; }
    void OnFill(int, int, int, int, int) override { ++fills; }
    void OnClear() override { ++clears; }
    void OnPrint(int, int, int, std::string_view) override {}
};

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
