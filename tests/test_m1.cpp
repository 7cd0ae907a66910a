// Chapter M1: the M1U page, the M1C page for its firing angle, the chapter's end, and the
// physics of the drawn curves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "chapters/m1/m1_chapter.h"
#include "platform/trace.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_fixture.h"
#include "tests/support/trace_queries.h"

namespace sr {
namespace {

using test::RunResult;
using test::RunScript;
using test::TraceEvent;

// ---------------------------------------------------------------- through the whole program

// Runs the M1 chapter: menu key 1, then `keys` once the page repeats (the menu takes its
// time over the key; F5, swallowed by its reset trap, only passes time), then a last F5 so
// that the run ends on the page.
RunResult RunM1(std::string_view keys) {
    return RunScript("1 wait:1.5 F5 " + std::string(keys) + " wait:0.5 F5");
}

TEST(M1UPage, LabelsRowsAndLegend) {
    // F5 is swallowed by its reset trap: it only keeps the run going.
    RunResult r = RunM1("");
    ASSERT_EQ(r.status, 0);
    const GlobalState& g = r.program->g;
    struct Text {
        const char* text;
        int row, column, font, colour;
    };
    const Text texts[] = {
        {"M1U =  ungesteuert", 19, 461, 31, g.colAxis},
        {"← Udeff = û·", 67, 465, 32, g.colVoltage},
        {"0.500", 67, 539, 32, g.colVoltage},
        {"← Udi = û·", 82, 465, 32, g.colVoltage},
        {"0.318", 82, 526, 32, g.colVoltage},
        {"û = 1,0", 21, 400, 32, g.colVoltage},
        {"P", 20, 95, 31, g.colPower},
        {"U1", 150, 170, 31, g.colVoltage},
        {"I", 53, 80, 31, g.colCurrent},
        {"M1C =  gesteuert", 219, 461, 31, g.colAxis},
        {"Steuerwinkel  α wählen, zwischen 0° und 180°", 466, 5, 31, g.colPrompt},
    };
    for (const Text& t : texts) {
        const TraceEvent* found = nullptr;
        for (const TraceEvent* e : r.FindTexts(t.text))
            if (e->Field(0) == t.row && e->Field(1) == t.column) found = e;
        ASSERT_NE(found, nullptr) << t.text << " at " << t.row << "," << t.column;
        EXPECT_EQ(found->Field(2), t.colour & 15) << t.text;
        EXPECT_EQ(found->Field(3), t.font) << t.text;
    }
    // The legend is printed in the canvas's character cells, not in a font.
    std::set<std::string> prints;
    for (const auto* e : r.OfKind("print"))
        prints.insert(e->fields[0] + "," + e->fields[1] + "," + e->fields[2] + "," + e->text);
    for (auto [row, letter, colour] : {std::tuple{4, "P", g.colPower},
                                       {17, "P", g.colPower},
                                       {5, "U", g.colVoltage},
                                       {18, "U", g.colVoltage},
                                       {6, "I", g.colCurrent},
                                       {19, "I", g.colCurrent}})
        EXPECT_TRUE(
            prints.count(std::to_string(row) + ",2," + std::to_string(colour & 15) + "," + letter))
            << letter << " at row " << row;
}

struct AlphaCase {
    const char* keys;  // after "1"
    float alpha;
    const char* alphaLine;
    const char* betaLine;
    const char* udeff;
    int udeffRow;
    const char* udi;
    int udiRow;
    int pulseColumn;
};

class M1CAngles : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(M1CAngles, TextsValuesAndLabelPlaces) {
    const AlphaCase& c = GetParam();
    RunResult r = RunM1(std::string("wait:0.1 ") + c.keys);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(test::ShownFiringAngle(r), c.alpha);
    auto expectText = [&](std::string_view prefix, std::string_view text, int row, int column) {
        const TraceEvent* e = test::LastTextStartingWith(r, prefix);
        ASSERT_NE(e, nullptr) << prefix;
        EXPECT_EQ(e->text, text);
        EXPECT_EQ(e->Field(0), row) << text;
        EXPECT_EQ(e->Field(1), column) << text;
    };
    expectText("Zündwinkel α =", c.alphaLine, 352, 29);
    expectText("Stromflusswinkel ß=", c.betaLine, 352, 255);
    expectText("← Udeffα = û·", "← Udeffα = û·", c.udeffRow, 465);
    expectText("← Udiα = û·", "← Udiα = û·", c.udiRow, 465);
    expectText("Steuerimpulse", "Steuerimpulse", 393, c.pulseColumn);
    // The values stand on the rows of their labels.
    bool udeff = false, udi = false;
    for (const auto& e : r.events) {
        if (e.kind != "gtext") continue;
        if (e.Field(1) == 546 && e.text == c.udeff && e.Field(0) == c.udeffRow) udeff = true;
        if (e.Field(1) == 533 && e.text == c.udi && e.Field(0) == c.udiRow) udi = true;
    }
    EXPECT_TRUE(udeff) << c.udeff;
    EXPECT_TRUE(udi) << c.udi;
    std::string display = "Steuerwinkel  α = " + std::string(c.alphaLine).substr(16, 3);
    expectText("Steuerwinkel  α = ", display, 435, 465);
}

// Label rows are CINT(row of the line − 3); the Udeffα label is held at 297 once its line
// falls below row 300, the Udiα label is not.
INSTANTIATE_TEST_SUITE_P(
    Angles, M1CAngles,
    ::testing::Values(AlphaCase{"F5", 30, "Zündwinkel α = 30°", "Stromflusswinkel ß=150°", "0.493",
                                268, "0.297", 283, 50},
                      AlphaCase{"Right*75", 105, "Zündwinkel α =105°", "Stromflusswinkel ß= 75°",
                                "0.290", 284, "0.118", 298, 100},
                      AlphaCase{"Right*76", 106, "Zündwinkel α =106°", "Stromflusswinkel ß= 74°",
                                "0.286", 284, "0.115", 298, 246},
                      AlphaCase{"Left*35", 0, "Zündwinkel α =  0°", "Stromflusswinkel ß=180°",
                                "0.500", 267, "0.318", 282, 30},
                      AlphaCase{"Right*109", 139, "Zündwinkel α =139°", "Stromflusswinkel ß= 41°",
                                "0.132", 296, "0.039", 304, 268},
                      AlphaCase{"Right*130", 160, "Zündwinkel α =160°", "Stromflusswinkel ß= 20°",
                                "0.047", 297, "0.010", 306, 282},
                      AlphaCase{"Right*160", 180, "Zündwinkel α =180°", "Stromflusswinkel ß=  0°",
                                "0.000", 297, "0.000", 307, 295}),
    [](const auto& info) { return "alpha_" + std::to_string(static_cast<int>(info.param.alpha)); });

TEST(M1CPage, AtZeroTheFiringMarksStandOnColumn20) {
    RunResult r = RunM1("wait:0.1 Left*30");
    ASSERT_EQ(r.status, 0);
    const Program& p = *r.program;
    // The first needle (column 20.1) covers the pulse strip's axis; at α = 30 it does not.
    for (int y = 393; y <= 411; ++y) EXPECT_EQ(p.canvas.At(20, y), p.g.colPulse & 15) << y;
    RunResult r30 = RunM1("");
    EXPECT_EQ(r30.program->canvas.At(20, 400), r30.program->g.colAxis & 15);
}

TEST(M1CPage, At180NothingFlowsAndBothMeansLieOnTheZeroRow) {
    RunResult r = RunM1("wait:0.1 Right*160");
    ASSERT_EQ(r.status, 0);
    const Program& p = *r.program;
    const int current = p.g.colCurrent & 15, power = p.g.colPower & 15;
    for (int x = 21; x <= 440; ++x) {
        for (int y = 217; y <= 412; ++y) {
            if (p.canvas.At(x, y) == current) {
                EXPECT_EQ(y, 310) << x;
            }
            if (p.canvas.At(x, y) == power) {
                EXPECT_EQ(y, 311) << x;
            }
        }
        // Both level lines lie on the zero row and cover the current on their columns.
        EXPECT_EQ(p.canvas.At(x, 310), x % 2 == 0 ? p.g.colVoltage & 15 : current) << x;
        EXPECT_EQ(p.canvas.At(x, 311), power) << x;
        EXPECT_EQ(p.canvas.At(x, 309), p.g.colVoltage & 15) << x;
    }
}

TEST(M1CPage, RedrawLeavesTheFormulaBoxesUntouched) {
    const std::string shot = test::TempPath(".png");
    RunResult r = RunM1("shot:" + shot + " wait:0.1 Right*40 wait:0.1 Left*100");
    ASSERT_EQ(r.status, 0);
    test::Picture first;
    ASSERT_TRUE(test::ReadPalettePng(shot, first));
    std::remove(shot.c_str());
    EXPECT_EQ(test::ShownFiringAngle(r), 0);
    int changed = 0, boxPixels = 0;
    for (int y = 413; y <= 462; ++y)
        for (int x = 1; x <= 456; ++x) {
            changed += first.At(x, y) != r.program->canvas.At(x, y);
            boxPixels += first.At(x, y) == (r.program->g.colFormulaBox & 15);
        }
    EXPECT_EQ(changed, 0);
    EXPECT_GT(boxPixels, 3000);  // the boxes were there to be kept
    // Nothing the passes fill reaches below row 412 left of the divider.
    const auto shots = r.OfKind("shot");
    ASSERT_EQ(shots.size(), 1u);
    for (const auto* e : r.OfKind("fill"))
        if (e->time >= shots[0]->time && e->Field(0) <= 456 && e->Field(1) < 464) {
            EXPECT_LE(e->Field(3), 412);
        }
}

TEST(M1CPage, EnterEndsThePageAndTheNextKeyReturnsToTheMenu) {
    struct Case {
        const char* keys;
        float alpha;  // after → in the menu, which silences the page's handlers
    };
    for (const Case& c : {Case{"1 wait:1.5 Enter Enter wait:1.5 Right F5", 30},
                          Case{"1 wait:1.5 Enter x wait:1.5 Right F5", 30}}) {
        RunResult r = RunScript(c.keys);
        ASSERT_EQ(r.status, 0) << c.keys;
        std::vector<double> keys;
        for (const auto* e : r.OfKind("key")) keys.push_back(e->time);
        ASSERT_EQ(keys.size(), 5u);
        int passesAfterEnter = 0, clearsBetween = 0, clearsAfter = 0;
        for (const auto& e : r.events) {
            if (e.kind == "gtext" && e.text == "Steuerimpulse" && e.time >= keys[1])
                ++passesAfterEnter;
            if (e.kind == "clear" && e.time > keys[1] && e.time < keys[2]) ++clearsBetween;
            if (e.kind == "clear" && e.time >= keys[2]) ++clearsAfter;
        }
        EXPECT_LE(passesAfterEnter, 1) << c.keys;  // the pass in progress ends, no more
        EXPECT_EQ(clearsBetween, 0) << c.keys;     // the page stays until the next key
        EXPECT_GE(clearsAfter, 1) << c.keys;       // then the menu draws itself
        EXPECT_EQ(test::ShownFiringAngle(r), c.alpha) << c.keys;
    }
}

// ---------------------------------------------------------------- member functions directly

std::unique_ptr<Program> FreshProgram() {
    return test::FreshProgram(1);
}

// The chapter driver up to the repeating page.
void DrawStaticPage(Program& p, M1Chapter& m) {
    ChapterPage page(p);
    TimePlot plot(p);
    p.rt.ResetKeyTraps();
    p.canvas.ClearCanvas();
    page.DrawChapterFrame();
    page.DrawPageDividers();
    plot.DrawUpperTimeDiagram();
    plot.DrawLowerTimeDiagram();
    m.DrawM1UCircuit();
    m.DrawM1CCircuit();
    m.DrawM1UPage();
    m.DrawM1UFormulas();
    m.DrawM1CStatic();
    m.DrawM1CFormulas();
}

// The redraw of the lower half depends on α alone, not on the angle drawn before: going
// from one angle to the next leaves no pixel of the old picture behind.
TEST(M1CRedraw, LeavesNothingOfThePreviousAngle) {
    const std::pair<float, float> steps[] = {{30, 31},   {31, 30},   {105, 106}, {106, 105},
                                             {139, 140}, {141, 140}, {1, 0},     {179, 180},
                                             {180, 179}, {99, 100},  {100, 99},  {9, 10}};
    for (auto [from, to] : steps) {
        std::array<std::vector<std::uint8_t>, 2> pictures;
        for (int variant = 0; variant < 2; ++variant) {
            auto p = FreshProgram();
            M1Chapter m(*p);
            DrawStaticPage(*p, m);
            m.alpha.value = variant == 0 ? from : to;  // variant 1 draws `to` twice
            m.DrawM1CPass();
            TimePlot(*p).DrawLowerTimeDiagram();
            m.alpha.value = to;
            m.DrawM1CPass();
            pictures[variant].assign(p->canvas.Pixels(), p->canvas.Pixels() + 640 * 480);
        }
        int stale = 0, firstX = -1, firstY = -1;
        for (int i = 0; i < 640 * 480; ++i)
            if (pictures[0][i] != pictures[1][i] && stale++ == 0) {
                firstX = i % 640;
                firstY = i / 640;
            }
        EXPECT_EQ(stale, 0) << from << " -> " << to << ": first at " << firstX << "," << firstY;
    }
}

}  // namespace
}  // namespace sr
