// Chapter M3: the M3U page with its fill-in text, its simulation and the B6U comparison, and
// the M3C page for its firing angle. Runs the whole program headless on a key script and
// checks the canvas, the shots and the trace against the figures of the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "chapters/m3/m3_chapter.h"
#include "tests/support/curves_through_texts.h"
#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"
#include "tests/support/trace_queries.h"
#include "tests/support/visible_texts.h"

namespace sr {
namespace {

using test::IsFill;
using test::Picture;
using test::RunResult;
using test::RunScript;
using test::TraceEvent;

constexpr float kPi = 3.1415927f;

// Phase voltage k (1..3) in pixels at t degrees, 65 pixels peak.
float Phase(int k, float t) {
    return 65.0f *
           std::sin(t * 2.0f * kPi / 360.0f - static_cast<float>(k - 1) * 2.0f * kPi / 3.0f);
}
int Column(float t) {
    return static_cast<int>(std::floor(2.0f * t / 3.0f + 20.0f));
}

using test::At;
const GlobalState& G(const RunResult& r) {
    return r.program->g;
}

// Is the pixel at (x, row) or one row off in the colour? (Rows are rounded halves to even.)
bool NearRow(const RunResult& r, int x, float row, int colour) {
    const int y = static_cast<int>(std::lround(row));
    for (int dy = -1; dy <= 1; ++dy)
        if (At(r, x, y + dy) == colour) return true;
    return false;
}

bool IsText(const TraceEvent& e, int y, int x, const std::string& text) {
    return e.kind == "gtext" && e.Field(0) == y && e.Field(1) == x && e.text == text;
}
std::size_t IndexOfKey(const RunResult& r, const std::string& token, std::size_t from = 0) {
    for (std::size_t i = from; i < r.events.size(); ++i)
        if (r.events[i].kind == "key" && r.events[i].text == token) return i;
    return r.events.size();
}
// The last draw of a text at (y, x) in the run, or nullptr.
const TraceEvent* LastAt(const RunResult& r, int y, int x) {
    const TraceEvent* found = nullptr;
    for (const TraceEvent& e : r.events)
        if (e.kind == "gtext" && e.Field(0) == y && e.Field(1) == x) found = &e;
    return found;
}

// The running cursor's steps: its draws in row 443 away from its rest column 18.
struct CursorStep {
    std::size_t event;
    double time;
    int column;
};
std::vector<CursorStep> CursorSteps(const RunResult& r) {
    std::vector<CursorStep> steps;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const TraceEvent& e = r.events[i];
        if (e.kind == "gtext" && e.Field(0) == 443 && e.text == "↑" && e.Field(1) != 18)
            steps.push_back({i, e.time, e.Field(1)});
    }
    return steps;
}

// ---------------------------------------------------------------------------------------- M3U

// Opens M3U (menu key 3); the run ends on the waiting page after `keys`.
RunResult RunM3U(const std::string& keys = "", const std::string& trail = "wait:1 F4") {
    return RunScript("3 wait:2 F4 " + keys + " " + trail);
}

TEST(M3UPage, TitleTextsCircuitLabelsAndKeyHelp) {
    const RunResult r = RunM3U();
    ASSERT_EQ(r.status, 0);
    const GlobalState& g = G(r);
    struct Text {
        int y, x;
        const char* text;
        int colour, font;
    };
    const Text texts[] = {
        {2, 40,
         ">>>>>   Dreipuls-Mittelpunktschaltung - ungesteuert - M3U , bei ohmscher Last    <<<<< ",
         g.colText, 31},
        {19, 461, "M3U =  ungesteuert", g.colAxis, 31},
        {66, 461, "gegen den ..........leiter ... hat.", g.colAxis, 32},
        {106, 460, "Ventil zum anderen heißt:", g.colAxis, 32},
        {373, 460, ".....Hz gegenüber ....Hz bei M1", g.colAxis, 32},
        {307, 470, "Udeff = 1,189∙Ustr", g.colAxis, 32},
        {317, 593, "= 150Hz", g.colAxis, 32},
        {270, 470, "Umax = √2∙230V = 325V", g.colVoltage, 32},
        {290, 470, "Udi   = 1,170∙230V = 269V", g.colVoltage, 32},
        {129, 562, "V1", g.colAxis, 32},
        {149, 520, "L2", g.colPower, 32},
        {169, 520, "L3", g.colPulse, 32},
        {200, 471, "Neutralleiter N", g.colVoltage, 32},
        {159, 608, "+", g.colCurrent, 32},
        {433, 461, "←V3) gesteuerten Ventile.", g.colAxis, 32},
        {445, 30, "← laufender Cursor bei der Simulation", g.colPrompt, 32},
        {22, 149, "Ustr=230V", g.colVoltage, 35},
        {466, 5, "Simulation = F3", g.colKeyHelp, 31},
        {466, 120, "langsamer-schneller =", g.colKeyHelp, 31},
        {466, 307, "Vergleich B6U=F6", g.colKeyHelp, 31},
    };
    for (const Text& t : texts) {
        const TraceEvent* e = LastAt(r, t.y, t.x);
        ASSERT_NE(e, nullptr) << t.text;
        EXPECT_EQ(e->text, t.text);
        EXPECT_EQ(e->Field(2), t.colour & 15) << t.text;
        EXPECT_EQ(e->Field(3), t.font) << t.text;
    }
    // Diodes with their bars at column 558 on the three winding rows, the star line at 467,
    // filled windings, the common cathode bus at 587.
    for (int row : {137, 157, 177}) {
        for (int y = row - 6; y <= row + 6; ++y) EXPECT_EQ(At(r, 558, y), g.colAxis) << row;
        EXPECT_EQ(At(r, 497, row + 4), g.colAxis) << row;
    }
    for (int y = 137; y <= 177; ++y) {
        EXPECT_EQ(At(r, 467, y), g.colAxis) << y;
        EXPECT_EQ(At(r, 587, y), g.colAxis) << y;
    }
    // Key-help separators.
    for (int x : {111, 302, 425, 485, 552})
        for (int y = 464; y <= 478; ++y) EXPECT_EQ(At(r, x, y), g.colText) << x;
}

TEST(M3UPage, PhaseCurvesDottedOutputContinuousTo650Degrees) {
    const RunResult r = RunM3U();
    const GlobalState& g = G(r);
    // The output: the highest phase, one point per degree, up to 650° (column 453).
    for (int t = 0; t <= 650; ++t) {
        const float u = std::max({Phase(1, t), Phase(2, t), Phase(3, t)});
        EXPECT_TRUE(NearRow(r, Column(t), 340 - u, g.colVoltage)) << "t = " << t;
    }
    for (int x = 454; x <= 456; ++x) {
        for (int y = 276; y <= 308; ++y) {
            if (y == 285 || y == 287) continue;  // the level lines
            EXPECT_NE(At(r, x, y), g.colVoltage) << x << "," << y;
        }
    }
    // Each phase in the lower diagram: 216 points (every 3° up to 645°), not a continuous
    // curve (which would set more than 400 pixels).
    for (int colour : {g.colPrompt, g.colPower, g.colPulse}) {
        int n = 0;
        for (int y = 244; y <= 415; ++y)
            for (int x = 20; x <= 456; ++x) n += At(r, x, y) == colour;
        EXPECT_GT(n, 100) << colour;  // some dots lie under the output and the level lines
        EXPECT_LT(n, 230) << colour;
    }
    // Udeff and Udi lines at the fixed rows 285 and 287, dotted.
    for (int row : {285, 287}) {
        int n = 0;
        for (int x = 20; x <= 465; ++x) n += At(r, x, row) == g.colVoltage;
        EXPECT_GE(n, 200) << row;
    }
    // Conduction bars: V1 40-120 and 280-360, V2 120-200 and 360-440, V3 20-40, 200-280 and
    // 440-450, on rows 417, 425 and 433.
    struct Bars {
        int row;
        int colour;
        std::set<int> columns;
    };
    auto span = [](std::initializer_list<std::pair<int, int>> spans) {
        std::set<int> s;
        for (auto [a, b] : spans)
            for (int x = a; x <= b; ++x) s.insert(x);
        return s;
    };
    const Bars bars[] = {
        {420, g.colValve1, span({{40, 120}, {280, 360}})},
        {428, g.colPower, span({{120, 200}, {360, 440}})},
        {436, g.colPulse, span({{20, 40}, {200, 280}, {440, 450}})},
    };
    for (const Bars& b : bars) {
        std::set<int> lit;
        for (int x = 20; x <= 456; ++x)
            if (At(r, x, b.row) == b.colour) lit.insert(x);
        EXPECT_EQ(lit, b.columns) << "row " << b.row;
    }
}

TEST(M3UPage, AnswersTwiceGiveTheSameTextAndLeaveBoxesAndLegendsAlone) {
    const RunResult r = RunM3U("F9 wait:0.5 F9");
    const GlobalState& g = G(r);
    const std::size_t first = IndexOfKey(r, "F9");
    ASSERT_LT(first, r.events.size());
    std::vector<std::string> fills, texts;
    for (std::size_t i = first; i < r.events.size(); ++i) {
        const TraceEvent& e = r.events[i];
        if (e.kind == "fill")
            fills.push_back(e.fields[0] + "," + e.fields[1] + "," + e.fields[2] + "," +
                            e.fields[3]);
        if (e.kind == "gtext") texts.push_back(e.text);
    }
    // Each F9 clears the two text panels and nothing else, then writes the 17 lines.
    EXPECT_EQ(fills, (std::vector<std::string>{"460,34,638,125", "460,332,638,415",
                                               "460,34,638,125", "460,332,638,415"}));
    ASSERT_EQ(texts.size(), 34u);
    EXPECT_TRUE(std::equal(texts.begin(), texts.begin() + 17, texts.begin() + 17));
    const TraceEvent* k = LastAt(r, 116, 461);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->text, "Kommutierung.          ");
    EXPECT_EQ(k->Field(2), g.colPrompt);
    EXPECT_EQ(LastAt(r, 373, 460)->text, "150Hz gegenüber 50Hz bei M1.");
    EXPECT_EQ(LastAt(r, 353, 460)->text, "           -> U1N-U2N-U3N.");
    // The formula box outline and the legends below row 415 are still there.
    EXPECT_EQ(At(r, 465, 310), g.colPrompt);
    EXPECT_EQ(At(r, 633, 310), g.colPrompt);
}

// F12 shows the program label while its melody plays; then the key help is back, and the
// keys it names still act. A key pressed during the melody brings it back at once.
TEST(M3UPage, F12ShowsTheLabelDuringItsMelodyThenTheKeyHelpAgain) {
    auto statusBar = [](const Picture& p) {
        std::vector<int> v;
        for (int y = 464; y <= 478; ++y)
            for (int x = 1; x <= 553; ++x) v.push_back(p.At(x, y));
        return v;
    };
    const std::string page = test::TempPath(".png"), melody = test::TempPath(".png"),
                      after = test::TempPath(".png");
    const RunResult r =
        RunM3U("shot:" + page + " F12 wait:0.5 shot:" + melody + " wait:1.5 shot:" + after + " F9",
               "wait:1 F5");
    ASSERT_EQ(r.status, 0);
    const Picture keyHelp = test::TakeShot(page), label = test::TakeShot(melody),
                  back = test::TakeShot(after);
    EXPECT_NE(statusBar(label), statusBar(keyHelp));
    EXPECT_EQ(statusBar(back), statusBar(keyHelp));
    const std::size_t f12 = IndexOfKey(r, "F12");
    ASSERT_LT(f12, r.events.size());
    const TraceEvent* help = nullptr;
    for (std::size_t i = f12; i < r.events.size() && !help; ++i)
        if (IsText(r.events[i], 466, 5, "Simulation = F3")) help = &r.events[i];
    ASSERT_NE(help, nullptr);
    // Four notes of five ticks.
    EXPECT_NEAR(help->time - r.events[f12].time, 20 / 18.2065, 0.07);
    // F9 answers after it.
    EXPECT_EQ(LastAt(r, 116, 461)->text, "Kommutierung.          ");

    const RunResult early = RunM3U("F12 wait:0.3 F9 wait:0.2");
    const std::size_t f9 = IndexOfKey(early, "F9");
    ASSERT_LT(f9, early.events.size());
    bool helpAtOnce = false;
    for (std::size_t i = f9; i < early.events.size(); ++i)
        helpAtOnce |= IsText(early.events[i], 466, 5, "Simulation = F3") &&
                      early.events[i].time - early.events[f9].time < 0.1;
    EXPECT_TRUE(helpAtOnce);
    EXPECT_EQ(LastAt(early, 116, 461)->text, "Kommutierung.          ");
}

TEST(M3UComparison, F6BeforeF3KeepsTheCurveAboveRow244AndTheTextsOnTheRight) {
    const std::string shot = test::TempPath(".png");
    // In the full-colour scheme the comparison colour differs from the voltage colour.
    const RunResult r =
        RunScript("f wait:1 Enter wait:1.5 3 wait:2 F6 wait:1 F3 wait:2 shot:" + shot + " wait:1");
    Picture pic;
    ASSERT_TRUE(test::ReadPalettePng(shot, pic));
    std::remove(shot.c_str());
    const int compare = G(r).colCompare & 15;
    auto count = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += pic.At(x, y) == compare;
        return n;
    };
    EXPECT_GT(count(21, 226, 440, 243), 100);  // the B6U crests, around row 227
    EXPECT_EQ(count(1, 244, 456, 415), 0);     // erased by the redraw of the lower diagram
    EXPECT_GT(count(470, 224, 638, 242), 50);  // Udmax and Udeff≈Udi texts
    EXPECT_GT(count(162, 218, 250, 225), 20);  // "B6U zum Vergleich"
}

TEST(M3UComparison, F6TwiceDrawsTheSameOverlay) {
    const RunResult once = RunM3U("F6");
    const RunResult twice = RunM3U("F6 wait:0.5 F6");
    const GlobalState& g = G(once);
    int different = 0, compare = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            different += At(once, x, y) != At(twice, x, y);
            compare += At(once, x, y) == g.colCompare;
        }
    EXPECT_EQ(different, 0);
    EXPECT_GT(compare, 600);
    // The line-to-line voltage of the bridge: its crest √3·65 above the zero row at 60°.
    EXPECT_TRUE(NearRow(once, Column(60), 340 - std::sqrt(3.0f) * 65, g.colCompare));
    EXPECT_TRUE(NearRow(once, Column(0), 340 - (Phase(3, 0) - Phase(2, 0)), g.colCompare));
}

// A run of the simulation with shots every 3 s: at each shot the valve lit in the circuit is
// the one whose phase is drawn in colVoltage at the cursor.
TEST(M3USimulation, TheLitValveIsThePhaseOfTheOutputAtTheCursor) {
    std::vector<std::string> shots;
    std::string keys = "F3";
    for (int i = 0; i < 12; ++i) {
        shots.push_back(test::TempPath(".png"));
        keys += " wait:" + std::string(i == 0 ? "1.1" : "3") + " shot:" + shots.back();
    }
    const RunResult r = RunM3U(keys, "wait:30 F4");
    const GlobalState& g = G(r);
    const int highlight[] = {g.colValve1 & 15, g.colPower & 15, g.colPulse & 15};
    const int rows[] = {137, 157, 177};
    const auto steps = CursorSteps(r);
    std::size_t shotIndex = 0, checked = 0;
    for (std::size_t i = 0; i < r.events.size() && shotIndex < shots.size(); ++i) {
        if (r.events[i].kind != "shot") continue;
        Picture pic;
        ASSERT_TRUE(test::ReadPalettePng(shots[shotIndex], pic));
        std::remove(shots[shotIndex].c_str());
        ++shotIndex;
        int column = -1;
        for (const CursorStep& s : steps)
            if (s.event < i) column = s.column;
        ASSERT_GE(column, 20);
        // The step's angle: a multiple of 3° on that column; the boundaries between two
        // valves are left out (both phases are equal there).
        const int t = 3 * (column - 20) / 2;
        if (t % 120 == 30) continue;
        int output = 0;
        for (int k = 1; k <= 3; ++k) {
            const int y = static_cast<int>(std::lround(340 - Phase(k, t)));
            for (int dy = -1; dy <= 1; ++dy)
                if (pic.At(column, y + dy) == (g.colVoltage & 15)) output = k;
        }
        ASSERT_NE(output, 0) << "no phase in colVoltage at column " << column;
        SCOPED_TRACE("t = " + std::to_string(t) + ", output from phase " + std::to_string(output));
        for (int v = 1; v <= 3; ++v) {
            const int winding = pic.At(497, rows[v - 1]);
            EXPECT_EQ(winding, v == output ? highlight[v - 1] : g.colAxis & 15) << "V" << v;
        }
        ++checked;
    }
    EXPECT_GE(checked, 9u);
    // After the run all three valves are back in colAxis: windings, labels, diodes.
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(At(r, 497, rows[v]), g.colAxis) << v;
        EXPECT_EQ(At(r, 558, rows[v]), g.colAxis) << v;
        EXPECT_EQ(LastAt(r, rows[v] - 8, 562)->Field(2), g.colAxis & 15) << v;
        EXPECT_EQ(LastAt(r, rows[v] - 8, 520)->Field(2), g.colAxis & 15) << v;
    }
    // The cursor back at rest after the last step.
    std::size_t rest = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i)
        if (IsText(r.events[i], 443, 18, "↑")) rest = i;
    EXPECT_GT(rest, steps.back().event);
}

// The cursor's steps clear its strip (17, 443)-(456, 454) and write its legend again: the
// legend stays readable during the whole run, cut only where the cursor passes over it, and
// at the end the cursor rests next to it, as the page showed it before the run.
TEST(M3USimulation, TheCursorLegendStaysDuringTheRunAndTheCursorRestsNextToIt) {
    const std::string before = test::TempPath(".png");
    std::vector<std::string> during;
    std::string keys = "shot:" + before + " F3";
    // At the first step, while the cursor crosses the legend's text, and near the end of
    // the run (gaps between the shots in seconds).
    for (const char* gap : {"0.2", "1.8", "4", "6", "18"}) {
        during.push_back(test::TempPath(".png"));
        keys += std::string(" wait:") + gap + " shot:" + during.back();
    }
    const RunResult r = RunM3U(keys, "wait:10 F4");
    const Picture pic = test::TakeShot(before);
    ASSERT_EQ(CursorSteps(r).size(), 223u);
    const int prompt = G(r).colPrompt & 15;
    std::vector<std::pair<int, int>> legend;
    for (int y = 443; y <= 454; ++y)
        for (int x = 30; x <= 456; ++x)
            if (pic.At(x, y) == prompt) legend.push_back({x, y});
    EXPECT_GT(legend.size(), 100u);  // "← laufender Cursor bei der Simulation"
    for (const std::string& path : during) {
        SCOPED_TRACE(path);
        const Picture shot = test::TakeShot(path);
        // The cursor's tip: the only ink in rows 443 and 444; the legend is cut around it.
        int tip = -1;
        for (int x = 17; x <= 456; ++x)
            if (shot.At(x, 443) == prompt || shot.At(x, 444) == prompt) tip = x;
        ASSERT_GE(tip, 0) << "no cursor";
        int missing = 0;
        for (auto [x, y] : legend) missing += std::abs(x - tip) > 4 && shot.At(x, y) != prompt;
        EXPECT_EQ(missing, 0);
    }
    // The rows of the strip as before the run, the page's divider at column 457 included.
    int differing = 0;
    for (int y = 443; y <= 454; ++y)
        for (int x = 0; x < 640; ++x) differing += At(r, x, y) != pic.At(x, y);
    EXPECT_EQ(differing, 0);
    const TraceEvent* last = LastAt(r, 445, 30);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, "← laufender Cursor bei der Simulation");
    EXPECT_GT(last->time, CursorSteps(r).back().time);
}

TEST(M3USimulation, TwoHundredTwentyThreeStepsOfThreeTicksAndF3DuringTheRunIsIgnored) {
    const RunResult r = RunM3U("F3 wait:5 F3 wait:3 F3", "wait:40 F4");
    const auto steps = CursorSteps(r);
    ASSERT_EQ(steps.size(), 223u);
    // 0°..30° step 3, five segments of 41 steps, 630°..648°: the columns in order.
    std::vector<int> columns;
    for (int t = 0; t <= 30; t += 3) columns.push_back(Column(t));
    for (int k = 0; k < 5; ++k)
        for (int t = 30 + 120 * k; t <= 150 + 120 * k; t += 3) columns.push_back(Column(t));
    for (int t = 630; t <= 650; t += 3) columns.push_back(Column(t));
    ASSERT_EQ(columns.size(), 223u);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].column, columns[i]) << i;
    // Each step pauses 0.15 s = 3 ticks of the 18.2065 Hz clock (the first tick may come at
    // once): the run lasts about 33 to 37 s of program time.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const double gap = steps[i].time - steps[i - 1].time;
        EXPECT_GE(gap, 2 / 18.2065 - 1e-3) << i;
        EXPECT_LE(gap, 3 / 18.2065 + 1e-3) << i;
    }
    const double length = steps.back().time - steps.front().time;
    EXPECT_GT(length, 30);
    EXPECT_LT(length, 37.5);
}

TEST(M3USimulation, F9AndF6DrawAtOnceDuringTheRunAndTheRunGoesOn) {
    const RunResult r = RunM3U("F3 wait:3 F9 wait:2 F6 wait:2 Up", "wait:40 F4");
    const auto steps = CursorSteps(r);
    ASSERT_EQ(steps.size(), 223u);
    std::size_t answer = 0, comparison = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        if (IsText(r.events[i], 116, 461, "Kommutierung.          ")) answer = i;
        if (IsText(r.events[i], 218, 162, "B6U zum Vergleich")) comparison = i;
    }
    // Both between the run's first and last steps, each within a step of its key.
    for (std::size_t drawn : {answer, comparison}) {
        EXPECT_GT(drawn, steps.front().event);
        EXPECT_LT(drawn, steps.back().event);
    }
    EXPECT_NEAR(r.events[answer].time, r.events[IndexOfKey(r, "F9")].time, 0.2);
    EXPECT_NEAR(r.events[comparison].time, r.events[IndexOfKey(r, "F6")].time, 0.2);
    EXPECT_EQ(r.program->g.menuChoice, 3.0f);
}

TEST(M3USimulation, LeftSlowsAndRightSpeedsUpTheRunningSimulation) {
    struct Case {
        const char* keys;
        double gap;  // between the last steps of the run, seconds
    };
    const Case cases[] = {
        {"Left", 4 / 18.2065},                              // 0.20 s
        {"Left wait:0.3 Left wait:0.3 Left", 5 / 18.2065},  // 0.30 s: 5.46 ticks
        {"wait:0.05 Left*12", 9 / 18.2065},                 // held at 0.5 s
        {"Right", 2 / 18.2065},                             // 0.10 s
        {"wait:0.05 Right*5", 1 / 60.0},                    // held at 0: one frame per step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const RunResult r = RunM3U(std::string("F3 wait:2 ") + c.keys, "wait:200 F4");
        const auto steps = CursorSteps(r);
        ASSERT_EQ(steps.size(), 223u);
        const double gap = steps[222].time - steps[221].time;
        EXPECT_NEAR(gap, c.gap, 1 / 18.2065 + 1e-3);
        EXPECT_EQ(r.program->g.menuChoice, 3.0f);  // the keys did not end the page
    }
}

// ---------------------------------------------------------------------------------------- M3C

// Opens M3C (menu key 4) and sets α with the arrow keys from the entry angle 60.
std::string ToAlpha(int alpha) {
    return test::ToAlpha(60, alpha);
}
RunResult RunM3C(const std::string& keys = "", const std::string& trail = "wait:1 F4") {
    return RunScript("4 wait:2 " + keys + " " + trail);
}

// The columns of a row in a colour, within the lower diagram.
std::set<int> ColumnsIn(const RunResult& r, int row, int colour) {
    std::set<int> s;
    for (int x = 18; x <= 456; ++x)
        if (At(r, x, row) == colour) s.insert(x);
    return s;
}
std::set<int> Spans(std::initializer_list<std::pair<int, int>> spans) {
    std::set<int> s;
    for (auto [a, b] : spans)
        for (int x = a; x <= b; ++x) s.insert(x);
    return s;
}

// The last text drawn at (y, x) since the last pass began (the lower diagram cleared).
std::string LastPassText(const RunResult& r, int y, int x) {
    std::string text;
    for (const TraceEvent& e : r.events) {
        if (IsFill(e, 18, 217, 456, 450)) text.clear();
        if (e.kind == "gtext" && e.Field(0) == y && e.Field(1) == x) text = e.text;
    }
    return text;
}

// The page's firing angle as its field beside the pulse strip shows it after the last pass.
float ShownAlpha(const RunResult& r) {
    return std::stof(LastPassText(r, 219, 574));
}

TEST(M3CPage, EntryAt60DegreesLabelsBarsAndAngles) {
    const RunResult r = RunM3C();
    ASSERT_EQ(r.status, 0);
    const GlobalState& g = G(r);
    // Udiα = 31.05 px = 155 V, its line at row 268.95, the label 8 rows above.
    EXPECT_EQ(LastPassText(r, 261, 470), "Udiα = 155V");
    EXPECT_EQ(LastPassText(r, 342, 255), "Stromflusswinkel ß= 90°");
    EXPECT_EQ(LastPassText(r, 342, 29), "Steuerwinkel α = 60°");
    EXPECT_EQ(LastPassText(r, 219, 574), " 60");  // the page's own α, in its field
    EXPECT_EQ(ColumnsIn(r, 380, g.colValve1), Spans({{80, 140}, {320, 380}}));
    EXPECT_EQ(ColumnsIn(r, 388, g.colPower), Spans({{160, 220}, {400, 450}}));
    EXPECT_EQ(ColumnsIn(r, 396, g.colPulse), Spans({{20, 60}, {240, 300}}));
    // Texts of the page drawn once at the entry.
    EXPECT_EQ(LastAt(r, 19, 461)->text, "M3C = gesteuert mit α");
    EXPECT_EQ(LastAt(r, 359, 465)->text, "Udiα =     ∙(1 + cos(α+30°))");
    EXPECT_EQ(LastAt(r, 190, 560)->text, "Steuer");
    EXPECT_EQ(LastAt(r, 96, 461)->text, "bis α = ....° oder, bis ud und");
    // Thyristor gates joined to the control generator's block (557, 188)-(599, 207).
    for (int x = 557; x <= 599; ++x) EXPECT_EQ(At(r, x, 207), g.colAxis) << x;
    for (int y = 143; y <= 188; ++y) EXPECT_EQ(At(r, 581, y), g.colAxis) << y;
}

// The conduction bars of one pass as the bar table gives them in columns of xFire = 2α/3 + 40:
// each bar from its start to the smaller of its length and the zero crossing of its phase,
// drawn only under its condition; the corners rounded as every filled box is.
struct BarBox {
    int x1, y1, x2, y2;
    auto operator<=>(const BarBox&) const = default;
};
std::ostream& operator<<(std::ostream& os, const BarBox& b) {
    return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}
std::vector<BarBox> BarTable(int alpha) {
    const float xf = 2.0f * static_cast<float>(alpha) / 3.0f + 40.0f;
    auto round = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    std::vector<BarBox> bars;
    auto bar = [&](bool drawn, float from, float length, float end, int top) {
        if (drawn) bars.push_back({round(from), top, round(std::min(length, end)), top + 6});
    };
    const bool first = xf < 140;
    bar(first, xf, xf + 79, 140, 377);
    bar(first, xf + 240, xf + 319, 380, 377);
    bar(first, xf + 80, xf + 159, 220, 385);
    bar(xf + 320 <= 450, xf + 320, xf + 399, 450, 385);
    bar(first, xf < 100 ? 20 : xf - 80, xf - 1, 60, 393);
    bar(first, xf + 160, xf + 239, 300, 393);
    bar(xf + 400 <= 450, xf + 400, xf + 410, 450, 393);
    std::sort(bars.begin(), bars.end());
    return bars;
}

TEST(M3CPage, ConductionBarsFollowTheBarTableAtEveryAngle) {
    // Down from 60 to 0 and up from 60 to 150, one pass per key.
    std::set<int> angles;
    for (const std::string& keys : {ToAlpha(0), ToAlpha(150)}) {
        const RunResult r = RunM3C(keys);
        // Per pass (from one clearing of the lower diagram to the next): its α and its bars.
        int alpha = -1;
        std::vector<BarBox> bars;
        auto endPass = [&] {
            if (alpha < 0) return;
            std::sort(bars.begin(), bars.end());
            EXPECT_EQ(bars, BarTable(alpha)) << "α = " << alpha;
            angles.insert(alpha);
        };
        for (const TraceEvent& e : r.events) {
            if (IsFill(e, 18, 217, 456, 450)) {
                endPass();
                alpha = -1;
                bars.clear();
            } else if (e.kind == "gtext" && e.Field(0) == 219 && e.Field(1) == 574 && alpha < 0) {
                alpha = std::stoi(e.text);
            } else if (e.kind == "fill" && e.Field(1) >= 377 && e.Field(3) <= 399) {
                bars.push_back({e.Field(0), e.Field(1), e.Field(2), e.Field(3)});
            }
        }
        endPass();
    }
    EXPECT_EQ(angles.size(), 151u);
}

TEST(M3CPage, MeanValueAndCurrentFlowAngleAcrossTheRange) {
    struct Case {
        int alpha;
        const char* udi;
        int labelRow;
        const char* beta;
    };
    const Case cases[] = {
        {0, "Udiα = 269V", 238, "Stromflusswinkel ß=120°"},
        {30, "Udiα = 233V", 245, "Stromflusswinkel ß=120°"},
        {31, "Udiα = 230V", 246, "Stromflusswinkel ß=119°"},
        {90, "Udiα =  78V", 276, "Stromflusswinkel ß= 60°"},
        {150, "Udiα =   0V", 292, "Stromflusswinkel ß=  0°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        const RunResult r = RunM3C(ToAlpha(c.alpha), "wait:1 F4");
        EXPECT_FLOAT_EQ(ShownAlpha(r), static_cast<float>(c.alpha));
        EXPECT_EQ(LastPassText(r, c.labelRow, 470), c.udi);
        EXPECT_EQ(LastPassText(r, 342, 255), c.beta);
    }
    // The two formulas meet at 30°.
    EXPECT_NEAR(M3Chapter::UdiAlphaPixels(30, 65, kPi),
                (65 / std::sqrt(2.0f)) * 1.17f / std::sqrt(3.0f) * 1.5f, 1e-3);
}

TEST(M3CPage, At150NoBarsAndTheNeedlesOfBothPeriodsWithTheExtraSt3Pulse) {
    const RunResult r = RunM3C(ToAlpha(150) + " wait:0.3 Right");
    const GlobalState& g = G(r);
    EXPECT_FLOAT_EQ(ShownAlpha(r), 150);  // held at the bound, and still on the page
    EXPECT_EQ(g.menuChoice, 4.0f);
    for (int row : {380, 388, 396})
        for (int colour : {g.colValve1, g.colPower, g.colPulse})
            EXPECT_TRUE(ColumnsIn(r, row, colour).empty()) << row;
    struct Needle {
        int x, top, colour;
    };
    const Needle needles[] = {
        {140, 404, g.colPrompt}, {220, 413, g.colPower}, {300, 422, g.colPulse},
        {380, 404, g.colPrompt}, {60, 422, g.colPulse},
    };
    for (const Needle& n : needles)
        for (int y = n.top; y <= n.top + 7; ++y)
            EXPECT_EQ(At(r, n.x, y), n.colour) << n.x << "," << y;
    // Nothing of a St3 needle at xFire + 400 = 540, in the right column's legend.
    for (int y = 422; y <= 429; ++y) EXPECT_NE(At(r, 540, y), g.colPulse);
}

TEST(M3CPage, LeadingFlankAndZeroLineOnlyAbove90Degrees) {
    struct Case {
        int alpha;
        bool flank;
    };
    for (const Case c : {Case{90, false}, Case{91, true}, Case{110, true}}) {
        SCOPED_TRACE(c.alpha);
        const RunResult r = RunM3C(ToAlpha(c.alpha));
        const GlobalState& g = G(r);
        // The flank of V3 fired at α − 90 runs down to row 299 at column 0.667(α − 120) + 40.
        const int x = static_cast<int>(std::lround(0.667f * (c.alpha - 120) + 40));
        int run = 0;
        for (int y = 260; y <= 298; ++y) run += At(r, std::max(x, 21), y) == g.colVoltage;
        EXPECT_EQ(run > 30, c.flank) << run;
        // Before it the output is zero: row 299 from column 21.
        if (c.flank) {
            for (int col = 21; col <= x; ++col) EXPECT_EQ(At(r, col, 299), g.colVoltage) << col;
        } else {
            EXPECT_NE(At(r, 21, 299), g.colVoltage);
        }
    }
}

// The output reaches the right end of the diagram (column 450, 645°) at every angle: in its
// last columns it stands at the phase of the valve fired last (V3 once more for α < 15°,
// else V2, or zero where that phase is negative).
TEST(M3CPage, OutputReachesTheEndOfTheDiagram) {
    for (int alpha : {0, 1, 5, 10, 11, 12, 14, 15, 20, 45, 100, 130, 150}) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const RunResult r = RunM3C(ToAlpha(alpha));
        ASSERT_EQ(r.status, 0);
        const int voltage = G(r).colVoltage;
        for (int x = 440; x <= 450; ++x) {
            float lo = 1e9f, hi = -1e9f;
            for (float t = 0; t <= 645; t += 1) {
                if (Column(t) != x) continue;
                // The valve fired last before t: V1 at 30° + α, V2 at 150° + α, V3 at 270° + α,
                // ...; at a firing instant itself the one before as well.
                const float since = t - 30.0f - static_cast<float>(alpha);
                const int fired = static_cast<int>(std::floor(since / 120.0f));
                for (int f : {fired, std::fmod(since, 120.0f) == 0 ? fired - 1 : fired}) {
                    const int valve = ((f % 3) + 3) % 3 + 1;
                    const float row = std::min(299.0f, 300.0f - Phase(valve, t));
                    lo = std::min(lo, row);
                    hi = std::max(hi, row);
                }
            }
            ASSERT_LE(lo, hi) << "no degree at column " << x;
            bool drawn = false;
            for (int y = static_cast<int>(std::lround(lo)) - 1;
                 y <= static_cast<int>(std::lround(hi)) + 1; ++y)
                drawn |= At(r, x, y) == voltage;
            EXPECT_TRUE(drawn) << "no output in column " << x << " near rows " << lo << "-" << hi;
        }
        // Nothing of it beyond the diagram's end but the dotted Udiα line, which runs on
        // into the right column (where nothing else is drawn in colVoltage left of its label).
        for (int y = 235; y <= 299; ++y) {
            bool udiLine = false;
            for (int x = 458; x <= 468; ++x) udiLine |= At(r, x, y) == voltage;
            if (udiLine) continue;
            for (int x = 451; x <= 456; ++x) EXPECT_NE(At(r, x, y), voltage) << x << "," << y;
        }
    }
}

// With a current-carrying load (the impressed current, and the machine with E = −Udi, where
// Id flows at every α, and E = +Udi, where all valves block and ud = E) the zero line moves
// up into the curves: the angle numbers of the time axis stand below them, and the scale's
// negative label "-300" left of the axis, so that no curve (ud, the three phases) has a pixel
// within their ink, at every α, also where ud runs lowest (150°).
TEST(M3CPage, CurrentCarryingTimeAxisNumbersAndScaleStandWhereNoCurveRuns) {
    const test::GlyphShapes shapes;
    const auto loads = test::CurrentCarryingLoads("0.5");
    for (const auto& [load, keys] : loads) {
        for (int alpha : {0, 30, 60, 96, 120, 150}) {
            SCOPED_TRACE(std::string(load) + ", α = " + std::to_string(alpha));
            const RunResult r = RunM3C(keys + ToAlpha(alpha));
            ASSERT_EQ(r.status, 0);
            const int volts = G(r).colVoltage & 15;
            const std::set<int> curves = {volts, G(r).colPrompt & 15, G(r).colPower & 15,
                                          G(r).colPulse & 15};
            // The numbers and the negative label of the last drawing of the axes.
            std::vector<const TraceEvent*> numbers;
            const TraceEvent* negative = nullptr;
            for (const TraceEvent& e : r.events) {
                if (IsFill(e, 18, 217, 456, 450)) numbers.clear();
                if (e.kind != "gtext") continue;
                EXPECT_NE(e.text, "-300") << "the negative label in one piece, right of the axis";
                if (e.Field(3) == 35 && (e.text == "0" || e.text == "90" || e.text == "180" ||
                                         e.text == "270" || e.text == "360"))
                    numbers.push_back(&e);
                if (e.Field(3) == 35 && e.text == "300") negative = &e;
            }
            ASSERT_EQ(numbers.size(), 5u);
            ASSERT_NE(negative, nullptr);
            for (const TraceEvent* e : numbers) {
                ASSERT_FALSE(test::InkOf(shapes, *e).Empty());
                for (const test::Crossing& c : test::CurvesThrough(r, shapes, *e, curves))
                    ADD_FAILURE() << "a curve runs through \"" << c.text << "\" at " << c.x << ","
                                  << c.y;
            }
            test::ExpectNegativeScaleLabelLeftOfAxis(r, shapes, *negative, 300, volts, curves);
        }
    }
}

// With the choke the ß dimension spans one valve's whole 120° (80 columns) between two
// firings, and stays within the diagram (column 450) up to α = 150°.
TEST(M3CPage, InductiveBetaDimensionIsOneWholeIntervalWithinTheDiagram) {
    for (int alpha : {0, 60, 120, 135, 136, 140, 146, 150}) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const RunResult r = RunM3C("F5 wait:0.5 " + ToAlpha(alpha));
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(LastPassText(r, 342, 255), "Stromflusswinkel ß=120°");
        // The runs of the dimension row longer than a dot of the grid: α's from column 40
        // (none at 0°), then ß's.
        std::vector<std::pair<int, int>> runs;
        for (int x : ColumnsIn(r, 320, G(r).colText)) {
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        std::erase_if(runs, [](const auto& run) { return run.first == run.second; });
        ASSERT_EQ(runs.size(), alpha == 0 ? 1u : 2u) << "α's and ß's dimension lines";
        const auto [from, to] = runs.back();
        EXPECT_LE(to, 450) << "ß's dimension runs past the diagram's end";
        EXPECT_NEAR(to - from, 80, 1);
        const double fire = 2.0 * alpha / 3.0 + 40;  // V1's firing column
        const double k = std::round((from - fire) / 80.0);
        EXPECT_GE(k, 1);
        EXPECT_NEAR(from, fire + 80 * k, 1) << "ß does not start at a firing";
    }
}

TEST(M3CPage, NegativeOutputIsNeverDrawnBelowTheZeroLine) {
    // The valves conduct from 30° + α until their phase reaches zero at 180°: the gaps take
    // (α − 30)/120 of the plot.
    struct Case {
        int alpha, gapColumns;
    };
    for (const Case c : {Case{45, 40}, Case{100, 200}, Case{140, 330}}) {
        SCOPED_TRACE(c.alpha);
        const RunResult r = RunM3C(ToAlpha(c.alpha));
        const GlobalState& g = G(r);
        int below = 0, atZero = 0;
        for (int x = 21; x <= 450; ++x) {
            for (int y = 301; y <= 370; ++y) below += At(r, x, y) == g.colVoltage;
            atZero += At(r, x, 299) == g.colVoltage;
        }
        EXPECT_EQ(below, 0);
        EXPECT_GT(atZero, c.gapColumns);  // the gaps lie one row above the zero line
    }
}

TEST(M3CPage, AtZeroTheHintBlinksAndLeftDoesNothing) {
    const RunResult r = RunM3C(ToAlpha(0) + " wait:1 Left wait:2", "Right wait:1 F4");
    const GlobalState& g = G(r);
    // The ← of the script after α reached 0: the last Left before the Right.
    std::size_t lastLeft = r.events.size(), right = IndexOfKey(r, "Right");
    for (std::size_t i = 0; i < right; ++i)
        if (r.events[i].kind == "key" && r.events[i].text == "Left") lastLeft = i;
    ASSERT_LT(lastLeft, right);
    // Between that ← and → no pass: the lower diagram is not cleared, and α stays 0.
    int passes = 0;
    std::vector<std::pair<double, int>> hints;
    for (std::size_t i = lastLeft; i < right; ++i) {
        const TraceEvent& e = r.events[i];
        passes += IsFill(e, 18, 217, 456, 450);
        if (IsText(e, 466, 176, "<- drücken !")) hints.push_back({e.time, e.Field(2)});
    }
    EXPECT_EQ(passes, 0);
    // The hint blinks: colKeyHelp and colBlink in turn, 0.2 s apart (4 ticks, the first
    // tick may come at once).
    ASSERT_GE(hints.size(), 8u);
    for (std::size_t i = 1; i < hints.size(); ++i) {
        EXPECT_NE(hints[i].second, hints[i - 1].second);
        EXPECT_NEAR(hints[i].first - hints[i - 1].first, 0.2, 0.06);
    }
    for (const auto& h : hints)
        EXPECT_TRUE(h.second == (g.colKeyHelp & 15) || h.second == (g.colBlink & 15)) << h.second;
    // → then raises α to 1 with one more pass.
    EXPECT_FLOAT_EQ(ShownAlpha(r), 1);
    EXPECT_EQ(LastPassText(r, 342, 29), "Steuerwinkel α =  1°");
}

// While the hint waits for → at α = 0, the machine's + and − still move E, one tenth of Udi
// (26,9 V) per press at any pace, each with one pass at α = 0; then → raises α as before.
TEST(M3CPage, AtZeroTheMachinesEKeysMoveE) {
    for (const char* gap : {"0.05", "0.5"}) {
        SCOPED_TRACE(std::string("presses ") + gap + " s apart");
        std::string keys = "F5 wait:0.3 F5 wait:0.3 " + ToAlpha(0) + " wait:1";
        for (int i = 0; i < 10; ++i) keys += std::string(" wait:") + gap + " +";
        for (int i = 0; i < 3; ++i) keys += std::string(" wait:") + gap + " -";
        const RunResult r = RunM3C(keys + " wait:1", "Right wait:1 F4");
        ASSERT_EQ(r.status, 0);
        std::vector<std::string> labels;
        for (const TraceEvent& e : r.events)
            if (e.kind == "gtext" && e.text.rfind("E=", 0) == 0 &&
                e.text.find(", Id") != std::string::npos &&
                (labels.empty() || labels.back() != e.text.substr(0, e.text.find(','))))
                labels.push_back(e.text.substr(0, e.text.find(',')));
        // Every step drawn once, in order: 0 up to Udi, then 3 down (→ keeps E).
        const std::vector<std::string> expected = {"E=0V",   "E=27V",  "E=54V",  "E=81V",  "E=108V",
                                                   "E=134V", "E=161V", "E=188V", "E=215V", "E=242V",
                                                   "E=269V", "E=242V", "E=215V", "E=188V"};
        EXPECT_EQ(labels, expected);
        EXPECT_FLOAT_EQ(ShownAlpha(r), 1);
    }
}

TEST(M3CPage, EveryTrappedKeyGivesExactlyOnePass) {
    const RunResult r =
        RunM3C("Right wait:0.3 Left wait:0.3 F12 wait:0.3 F1 wait:0.3 F2 wait:0.3 F9");
    int passes = 0;
    const std::size_t first = IndexOfKey(r, "Right"), last = IndexOfKey(r, "F4");
    for (std::size_t i = first; i < last; ++i) passes += IsFill(r.events[i], 18, 217, 456, 450);
    // Six keys, six redraws, and the page still waits.
    EXPECT_EQ(passes, 6);
    EXPECT_FLOAT_EQ(ShownAlpha(r), 60);
    EXPECT_EQ(G(r).menuChoice, 4.0f);
}

TEST(M3CPage, AnswersRewriteOnlyTheTwoPanelsAndSurviveTheNextPass) {
    const RunResult r = RunM3C("F9 wait:0.3 Right");
    const std::size_t f9 = IndexOfKey(r, "F9");
    std::vector<std::string> fillsBeforePass;
    for (std::size_t i = f9; i < r.events.size(); ++i) {
        const TraceEvent& e = r.events[i];
        if (IsFill(e, 18, 217, 456, 450)) break;
        if (e.kind == "fill")
            fillsBeforePass.push_back(e.fields[0] + "," + e.fields[1] + "," + e.fields[2] + "," +
                                      e.fields[3]);
    }
    EXPECT_EQ(fillsBeforePass, (std::vector<std::string>{"460,34,638,125", "2,185,456,214"}));
    EXPECT_EQ(LastAt(r, 106, 460)->text, "id zu Null geworden sind.");
    EXPECT_EQ(LastAt(r, 96, 461)->text, "bis α = 30° oder, bis ud und");
    EXPECT_EQ(LastAt(r, 187, 4)->text,
              "Der Steuerwinkel = Zündwinkel α zählt immer vom normalen Kommutierungszeit-");
    // No pass fills anything above row 217 but the α field and the Udiα band.
    for (std::size_t i = f9; i < r.events.size(); ++i) {
        const TraceEvent& e = r.events[i];
        if (e.kind != "fill" || e.Field(1) >= 217) continue;
        EXPECT_TRUE(IsFill(e, 460, 34, 638, 125) || IsFill(e, 2, 185, 456, 214))
            << e.fields[0] << "," << e.fields[1];
    }
    EXPECT_EQ(LastPassText(r, 219, 574), " 61");
    // The page divider under the bottom panel stays whole.
    for (int x = 1; x <= 456; ++x)
        ASSERT_EQ(At(r, x, 215), G(r).colText & 15) << "divider broken at column " << x;
}

TEST(M3CPage, EnterEndsThePageWithTheProgramLabelAndTheNextKeyReturnsToTheMenu) {
    const RunResult r = RunScript("4 wait:2 Enter wait:1 x wait:2");
    const std::size_t enter = IndexOfKey(r, "Enter");
    const std::size_t x = IndexOfKey(r, "x");
    bool label = false, menuBeforeX = false, menuAfterX = false;
    for (std::size_t i = enter; i < r.events.size(); ++i) {
        const TraceEvent& e = r.events[i];
        if (IsText(e, 466, 222, "ein »wellenkunde♪« -Programm") && i < x) label = true;
        if (e.kind == "clear") (i < x ? menuBeforeX : menuAfterX) = true;
    }
    EXPECT_TRUE(label);
    EXPECT_FALSE(menuBeforeX);
    EXPECT_TRUE(menuAfterX);
}

}  // namespace
}  // namespace sr
