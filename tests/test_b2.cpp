// Chapter B2: the bridge circuit, the B2U page with its exercise, and the controlled page in
// both variants (B2C, B2H) for the firing angle alpha. Runs the whole program headless on a
// key script and checks the canvas and the trace against the figures of the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "chapters/b2/b2_chapter.h"
#include "tests/support/curves_through_texts.h"
#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"
#include "tests/support/time_axis_shown.h"
#include "tests/support/trace_queries.h"

namespace sr {
namespace {

using test::All;
using test::HasTextAt;
using test::LastPass;
using test::LastTextAt;
using test::RunResult;
using test::ShownFiringAngle;
using test::TextsIn;
using test::TraceEvent;

// Opens chapter B2 (menu key 2), lets the first passes run, then plays `keys` and gives the
// page time for at least one more full pass. The run ends on the page, at the end of a pass.
RunResult RunB2(const std::string& keys = "") {
    std::string script = "2 wait:1 F4";  // F4 is trapped with the do-nothing handler
    if (!keys.empty()) script += " wait:0.1 " + keys;
    script += " wait:0.3 F4";
    return test::RunScript(script);
}

using test::At;
using test::Presses;
// From the entry angle 45 to `alpha`.
std::string ToAlpha(int alpha) {
    return test::ToAlpha(45, alpha);
}

bool ColumnHas(const RunResult& r, int x, int y1, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        if (At(r, x, y) != colour) return false;
    return true;
}

// ---------------------------------------------------------------------------------------
// The controlled page at its entry angle.

TEST(B2CPage, EntryAt45DegreesShowsMeanValuesAnglesAndFourFiringInstants) {
    const RunResult r = RunB2();
    ASSERT_EQ(r.status, 0);
    const GlobalState& g = r.program->g;
    EXPECT_FLOAT_EQ(ShownFiringAngle(r), 45.0f);
    const auto pass = LastPass(r);
    // Udi = 0.543 at row 266.5, Udeff = 0.674 at row 256.1, labels three rows above.
    EXPECT_TRUE(HasTextAt(pass, "0.543", 264, 533));
    EXPECT_TRUE(HasTextAt(pass, "0.674", 253, 546));
    EXPECT_TRUE(HasTextAt(pass, "← Udiα = û·", 264, 465));
    EXPECT_TRUE(HasTextAt(pass, "← Udeffα = û·", 253, 465));
    EXPECT_TRUE(HasTextAt(pass, "Zündwinkel α = 45°", 352, 29));
    EXPECT_TRUE(HasTextAt(pass, "Stromflusswinkel ß=135°", 352, 255));
    EXPECT_TRUE(HasTextAt(pass, "ß=180°-α= 180°- 45°= 135°", 361, 243));
    EXPECT_TRUE(HasTextAt(pass, " 45", 435, 585));

    // Firing columns 50.02, 170.08, 290.13, 410.20: a voltage flank down to the zero row,
    // and a needle in the valve pair's colour with both valve labels of B2C.
    struct Instant {
        int column;
        int colour;
        const char* valve;
        const char* partner;
    };
    const Instant instants[] = {
        {50, g.colPulse, "V1", "V2"},
        {170, g.colValves34, "V3", "V4"},
        {290, g.colPulse, "V1", "V2"},
        {410, g.colValves34, "V3", "V4"},
    };
    for (const Instant& k : instants) {
        SCOPED_TRACE(k.column);
        // The flanks run from 310 - 80 sin 45 = 253.4 (voltage) and 310 - 64 sin 45 = 264.7
        // (current, drawn over the voltage flank) down to the zero row.
        EXPECT_TRUE(ColumnHas(r, k.column, 254, 264, g.colVoltage));
        EXPECT_TRUE(ColumnHas(r, k.column, 268, 309, g.colCurrent));  // below the level lines
        EXPECT_TRUE(ColumnHas(r, k.column, 393, 410, k.colour));
    }
    // Labels: CINT(410.20 - 373) = 37, - 255 = 155, - 133 = 277, - 15 = 395.
    const int labelColumns[] = {37, 155, 277, 395};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(HasTextAt(pass, instants[i].valve, 393, labelColumns[i])) << i;
        EXPECT_TRUE(HasTextAt(pass, instants[i].partner, 401, labelColumns[i])) << i;
    }
    EXPECT_TRUE(HasTextAt(pass, "Steuerimpulse", 393, 60));  // CINT(410.20 - 350)
}

TEST(B2CPage, FourthFiringInstantOnlyWhileItsColumnIsAtMost446) {
    struct Case {
        int alpha;
        bool fourth;
    };
    for (const Case c : {Case{98, true}, Case{99, false}, Case{120, false}}) {
        SCOPED_TRACE(c.alpha);
        const RunResult r = RunB2(ToAlpha(c.alpha));
        const GlobalState& g = r.program->g;
        ASSERT_FLOAT_EQ(ShownFiringAngle(r), static_cast<float>(c.alpha));
        const auto pass = LastPass(r);
        EXPECT_EQ(TextsIn(pass, "V3").size(), c.fourth ? 2u : 1u);
        EXPECT_EQ(TextsIn(pass, "V4").size(), c.fourth ? 2u : 1u);
        // The fourth firing instant 540° + α where the time axis shows it, read from its
        // ticks and labels: there its needle stands when it is drawn.
        const double instant =
            test::TimeAxisAsShown::Read(r, kLowerTimeDiagram).Place(540 + c.alpha);
        if (instant > 456) continue;  // beyond the lower diagram panel
        int column = static_cast<int>(std::lround(instant));
        for (int x = column - 1; x <= column + 1; ++x)
            if (ColumnHas(r, x, 394, 410, g.colValves34)) column = x;
        // Needle, voltage flank and decay tail at that column; nothing else is drawn there,
        // beyond the end of the plot at column 445.
        EXPECT_EQ(ColumnHas(r, column, 394, 410, g.colValves34), c.fourth);
        EXPECT_EQ(At(r, column, 240) == g.colVoltage, c.fourth);  // above the current flank
        int tail = 0;
        for (int x = column + 1; x <= column + 10; ++x)
            for (int y = 393; y <= 410; ++y) tail += At(r, x, y) == g.colValves34;
        EXPECT_EQ(tail > 5, c.fourth) << tail;
    }
}

TEST(B2CPage, PulseLabelMovesToTheLeftOfTheLastNeedleAbove105Degrees) {
    struct Case {
        int alpha;
        int column;
    };
    for (const Case c : {Case{45, 60}, Case{105, 100}, Case{106, 236}, Case{180, 285}}) {
        SCOPED_TRACE(c.alpha);
        const RunResult r = RunB2(ToAlpha(c.alpha));
        const auto labels = TextsIn(LastPass(r), "Steuerimpulse");
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->Field(1), c.column);
        EXPECT_EQ(labels[0]->Field(0), 393);
        EXPECT_EQ(labels[0]->Field(2), r.program->g.colPulse);
    }
}

TEST(B2CPage, AlphaMovesOneDegreePerPressAndIsHeldAtTheBounds) {
    struct Case {
        std::string keys;
        float alpha;
    };
    const Case cases[] = {
        {Presses("Right", 3), 48},
        {Presses("Left", 50), 0},
        {Presses("Right", 140), 180},
        {Presses("Right", 140) + " " + Presses("Left", 1), 179},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const RunResult r = RunB2(c.keys);
        EXPECT_FLOAT_EQ(ShownFiringAngle(r), c.alpha);
        EXPECT_EQ(r.program->g.menuChoice, 2.0f);  // still on the page
    }
}

TEST(B2CPage, MeanValueLabelsAtTheEndsOfTheRange) {
    struct Case {
        int alpha;
        const char *udi, *udeff;
        int udiRow, udeffRow;  // label rows
        int udeffLine;         // row of the Udeff level line
    };
    const Case cases[] = {
        // alpha = 0: the values of the uncontrolled bridge. The lines are less than a text
        // height apart, so the Udi label stands just below the Udeff label.
        {0, "0.637", "0.707", 258, 250, 253},
        // From about 22 degrees on they are far enough apart for 3 rows above each line.
        {30, "0.594", "0.697", 259, 251, 254},
        // Above about 149.2 degrees the Udeff label is held at row 297 while its line falls.
        {160, "0.019", "0.066", 305, 297, 305},
        // 180: both zero (the root of a term that is zero up to rounding, never NaN).
        {180, "0.000", "0.000", 307, 297, 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        const RunResult r = RunB2(ToAlpha(c.alpha));
        const auto pass = LastPass(r);
        EXPECT_TRUE(HasTextAt(pass, c.udi, c.udiRow, 533));
        EXPECT_TRUE(HasTextAt(pass, c.udeff, c.udeffRow, 546));
        int dots = 0;
        for (int x = 20; x <= 444; x += 2) dots += At(r, x, c.udeffLine) == r.program->g.colVoltage;
        EXPECT_GE(dots, 200) << "level line at row " << c.udeffLine;
    }
}

// ---------------------------------------------------------------------------------------
// The variant switch.

struct Gate {
    int x, y;  // anchor of the lower valves V4 and V2 in the controlled circuit
    ColourVar colour;
};
constexpr Gate kLowerGates[] = {{535, 376, &Colours::colValves34}, {570, 376, &Colours::colPulse}};

// The end of the gate lead, (X + 7, Y - 4), and its bend (X + 3, Y - 4).
bool GateDrawn(const RunResult& r, const Gate& gate) {
    const int c = r.program->g.*gate.colour;
    return At(r, gate.x + 7, gate.y - 4) == c && At(r, gate.x + 3, gate.y - 4) == c;
}
bool GateErased(const RunResult& r, const Gate& gate) {
    const int c = r.program->g.*gate.colour;
    for (int x = gate.x + 1; x <= gate.x + 7; ++x)
        for (int y = gate.y - 4; y <= gate.y - 1; ++y)
            if (At(r, x, y) == c) return false;
    return true;
}

bool NoteAreaEmpty(const RunResult& r) {
    const int bg = r.program->g.colBackground & 15;
    for (int y = 405; y <= 430; ++y)
        for (int x = 460; x <= 638; ++x)
            if (At(r, x, y) != bg) return false;
    return true;
}

// LastTextAt gives the texts of the right column's heading, sub-heading and note that are
// visible at the end.
TEST(B2Variants, DownMakesV2AndV4DiodesAndDropsTheirPulseLabels) {
    for (const char* keys : {"Down", "Down wait:0.3 Down"}) {
        SCOPED_TRACE(keys);
        const RunResult r = RunB2(keys);
        EXPECT_EQ(LastTextAt(r, 219, 461), "B2H = halb gesteuert");
        EXPECT_EQ(LastTextAt(r, 235, 461), "nur V1 und V3 sind gesteuert.");
        EXPECT_EQ(LastTextAt(r, 406, 461), "Vorteil: V2 und V4 wirken als");
        EXPECT_EQ(LastTextAt(r, 415, 461), "Freilaufdioden bei indukt. Last.");
        for (const Gate& gate : kLowerGates) {
            EXPECT_TRUE(GateErased(r, gate)) << gate.x;
            // The diode stays whole: its cathode bar keeps the pixel where the gate began.
            for (int x = gate.x - 6; x <= gate.x + 6; ++x)
                EXPECT_EQ(At(r, x, gate.y), r.program->g.*gate.colour) << x;
        }
        // The upper valves keep their gates.
        EXPECT_TRUE(GateDrawn(r, {535, 335, &Colours::colPulse}));
        EXPECT_TRUE(GateDrawn(r, {570, 335, &Colours::colValves34}));
        const auto pass = LastPass(r);
        EXPECT_TRUE(TextsIn(pass, "V2").empty());
        EXPECT_TRUE(TextsIn(pass, "V4").empty());
        EXPECT_EQ(TextsIn(pass, "V1").size(), 2u);
        EXPECT_EQ(TextsIn(pass, "V3").size(), 2u);
        EXPECT_FALSE(NoteAreaEmpty(r));
    }
}

TEST(B2Variants, UpRestoresGatesHeadingAndLabelsAndLeavesTheNoteAreaEmpty) {
    const RunResult r = RunB2("Down wait:0.3 Up");
    EXPECT_EQ(LastTextAt(r, 219, 461), "B2C = voll gesteuert");
    EXPECT_EQ(LastTextAt(r, 235, 461), "V1/V2 + V3/V4 sind gesteuert.");
    for (const Gate& gate : kLowerGates) EXPECT_TRUE(GateDrawn(r, gate)) << gate.x;
    EXPECT_TRUE(NoteAreaEmpty(r));
    const auto pass = LastPass(r);
    EXPECT_EQ(TextsIn(pass, "V2").size(), 2u);
    EXPECT_EQ(TextsIn(pass, "V4").size(), 2u);
    for (const TraceEvent* e : TextsIn(pass, "V2")) EXPECT_EQ(e->Field(0), 401);
}

TEST(B2Variants, PressingDownTwiceGivesTheSamePictureAsOnce) {
    const RunResult once = RunB2("Down");
    const RunResult twice = RunB2("Down wait:0.3 Down");
    int differing = 0;
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = 0; x < Canvas::kWidth; ++x) differing += At(once, x, y) != At(twice, x, y);
    EXPECT_EQ(differing, 0);
}

// The chapter end resets the traps only when the page is left with Enter; otherwise the
// page's handlers stay bound, but the main menu silences them when it starts: Down on the
// menu draws no B2H heading there, however the page was left.
TEST(B2Variants, DownOnTheMenuDrawsNoB2HHeadingHoweverThePageWasLeft) {
    for (const char* last : {"y", "Enter"}) {
        SCOPED_TRACE(last);
        const RunResult r = test::RunScript(std::string("2 wait:1 x wait:0.3 ") + last +
                                            " wait:0.5 Down wait:0.3 F4");
        ASSERT_EQ(r.status, 0);
        std::size_t leftPage = 0;
        for (std::size_t i = 0; i < r.events.size(); ++i)
            if (r.events[i].kind == "key" && r.events[i].text == last) leftPage = i;
        ASSERT_GT(leftPage, 0u);
        bool drawn = false;
        for (std::size_t i = leftPage; i < r.events.size(); ++i)
            drawn |= r.events[i].kind == "gtext" && r.events[i].text == "B2H = halb gesteuert";
        EXPECT_FALSE(drawn);
    }
}

// ---------------------------------------------------------------------------------------
// The B2U page and its exercise.

// With the machine both bridges state their current-flow angle from Id: 180° while Id flows
// (Udiα > E), 0° with no dimension while E at or above Udiα blocks every valve.
TEST(B2CPage, MachineCurrentFlowAngleFollowsId) {
    struct Case {
        const char* name;
        std::string keys;
        bool flows;
        const char* flow;  // the energy-flow line
    };
    const auto e = [](int tenths) {
        std::string keys;
        for (int i = 0; i < std::abs(tenths); ++i)
            keys += tenths > 0 ? " wait:0.05 +" : " wait:0.05 -";
        return keys;
    };
    const std::string machine = "F5 wait:0.3 F5 wait:0.3";
    const char* kRectifier = "Gleichrichter: Energie→Gleichstrom";
    const char* kInverter = "Wechselrichterbetrieb: Energie→Netz";
    const char* kBlocked = "Id = 0: Udiα ≤ E";
    const Case cases[] = {
        {"B2C, E = 0, α = 45", machine, true, kRectifier},
        {"B2C, E = +0,6·Udi, α = 45 (Udiα = 0,71·Udi)", machine + e(6), true, kRectifier},
        {"B2C, E = +0,8·Udi, α = 45", machine + e(8), false, kBlocked},
        {"B2C, E = 0, α = 120", machine + " " + ToAlpha(120), false, kBlocked},
        {"B2C, E = -Udi, α = 120", machine + e(-10) + " " + ToAlpha(120), true, kInverter},
        {"B2H, E = +Udi, α = 45", "Down wait:0.3 " + machine + e(10), false, kBlocked},
        {"B2H, E = 0, α = 120", "Down wait:0.3 " + machine + " " + ToAlpha(120), true, kRectifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = RunB2(c.keys + " wait:0.5");
        ASSERT_EQ(r.status, 0);
        const auto pass = LastPass(r);
        EXPECT_TRUE(HasTextAt(pass, c.flows ? "Stromflusswinkel ß=180°" : "Stromflusswinkel ß=  0°",
                              352, 255));
        EXPECT_TRUE(HasTextAt(
            pass, c.flows ? "ß=180° bei jedem α: Id lückt nie" : "Id = 0: alle Ventile sperren",
            361, 243));
        EXPECT_TRUE(HasTextAt(pass, c.flow, 424, 461)) << "the energy-flow line: " << c.flow;
    }
}

// B2C with the machine: while Udiα ≤ E every valve blocks and ud = E, so the Udeffα box says
// so and the label gives |E| (Udi = 0,637·û); while Id flows, ud² = u² and Udeffα = û/√2. The
// box follows α and E as they move in and out of blocking.
TEST(B2CPage, MachineUdeffFormulaAndValueFollowBlocking) {
    struct Case {
        const char* name;
        std::string keys;
        const char* line1;
        const char* line2;
        const char* udeff;
    };
    const std::string machine = "F5 wait:0.3 F5 wait:0.3 ";
    const auto e = [](int tenths) {
        std::string keys;
        for (int i = 0; i < std::abs(tenths); ++i)
            keys += tenths > 0 ? " wait:0.05 +" : " wait:0.05 -";
        return keys + " ";
    };
    const char* kFlows = "ud² = u² zu jeder Zeit:";
    const char* kBlocks = "alle Ventile sperren:";
    const char* kFlowsRms = "Udeffα = û/√2";
    const char* kBlocksRms = "ud = E: Udeffα = |E|";
    const Case cases[] = {
        {"E = 0, α = 45", machine, kFlows, kFlowsRms, "0.707"},
        {"E = 0, α = 120", machine + ToAlpha(120), kBlocks, kBlocksRms, "0.000"},
        {"E = +Udi, α = 45", machine + e(10), kBlocks, kBlocksRms, "0.637"},
        {"E = +0,8·Udi, α = 45 (Udiα = 0,71·Udi)", machine + e(8), kBlocks, kBlocksRms, "0.509"},
        {"E = -Udi, α = 120", machine + e(-10) + ToAlpha(120), kFlows, kFlowsRms, "0.707"},
        {"E = 0, α = 120, back to 45",
         machine + ToAlpha(120) + " wait:0.3 " + test::ToAlpha(120, 45), kFlows, kFlowsRms,
         "0.707"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = RunB2(c.keys + " wait:0.5");
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(LastTextAt(r, 433, 228), c.line1);
        EXPECT_EQ(LastTextAt(r, 446, 228), c.line2);
        std::string udeff;
        for (const TraceEvent* ev : LastPass(r))
            if (ev->kind == "gtext" && ev->Field(1) == 546) udeff = ev->text;
        EXPECT_EQ(udeff, c.udeff);
    }
}

// With a current-carrying load the zero line moves up to row 270 and ud, p and u1 run down
// to -û on row 310: the angle numbers of the time axis stand below them, so that no curve has
// a pixel within their ink, at every α of each variant and with E at both of its ends.
TEST(B2CPage, CurrentCarryingTimeAxisNumbersStandWhereNoCurveRuns) {
    const test::GlyphShapes shapes;
    const auto loads = test::CurrentCarryingLoads("0.3");
    struct Variant {
        const char* name;
        std::string keys;
        int maxAlpha;
    };
    for (const Variant& v : {Variant{"B2C", "", 150}, Variant{"B2H", "Down wait:0.3 ", 180}})
        for (const auto& [load, keys] : loads)
            for (int alpha = 0; alpha <= v.maxAlpha; alpha += 30) {
                SCOPED_TRACE(std::string(v.name) + ", " + load + ", α = " + std::to_string(alpha));
                const RunResult r = RunB2(v.keys + keys + ToAlpha(alpha));
                ASSERT_EQ(r.status, 0);
                const GlobalState& g = r.program->g;
                const std::set<int> curves = {g.colVoltage & 15, g.colPrompt & 15, g.colPower & 15,
                                              g.colPulse & 15};
                // The numbers of the last drawing of the lower diagram's axes.
                std::vector<const TraceEvent*> numbers;
                for (const TraceEvent& e : r.events) {
                    if (test::IsFill(e, 1, 217, 456, 412)) numbers.clear();
                    if (e.kind == "gtext" && e.Field(3) == 35 &&
                        (e.text == "0" || e.text == "90" || e.text == "180" || e.text == "270" ||
                         e.text == "360"))
                        numbers.push_back(&e);
                }
                ASSERT_EQ(numbers.size(), 5u);
                for (const TraceEvent* e : numbers) {
                    ASSERT_FALSE(test::InkOf(shapes, *e).Empty());
                    for (const test::Crossing& c : test::CurvesThrough(r, shapes, *e, curves))
                        ADD_FAILURE()
                            << "a curve runs through \"" << c.text << "\" at " << c.x << "," << c.y;
                }
            }
}

// The upper half draws Id flat with a current-carrying load: its schematic shows the choke Ld
// in series with RL and its note names that branch; back on the resistor both return.
TEST(B2UPage, CurrentCarryingLoadShowsTheChokeAndNamesItInTheNote) {
    struct Case {
        const char* name;
        std::string keys;
        bool choke;
        const char* note;
    };
    const Case cases[] = {
        {"resistive", "", false, "Merke: Im RL fließt der Strom"},
        {"impressed current", "F5", true, "Merke: Durch Ld+RL fließt Id"},
        {"machine", "F5 wait:0.3 F5", true, "Merke: Durch Ld+RL fließt Id"},
        {"resistive again", "F5 wait:0.3 F5 wait:0.3 F5", false, "Merke: Im RL fließt der Strom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = RunB2(c.keys);
        ASSERT_EQ(r.status, 0);
        const int axis = r.program->g.colAxis;
        EXPECT_EQ(LastTextAt(r, 111, 461), c.note);
        // The choke's body: a filled bar of five columns about the load wire (618).
        for (int x = 616; x <= 620; ++x)
            EXPECT_EQ(ColumnHas(r, x, 133, 147, axis), c.choke || x == 618) << "column " << x;
        if (c.choke) {
            EXPECT_EQ(LastTextAt(r, 136, 626), "Ld");
        }
    }
}

TEST(B2UPage, MeanValueLabelsStandAtRows49And57) {
    const RunResult r = RunB2();
    const auto all = All(r);
    EXPECT_TRUE(HasTextAt(all, "0.707", 49, 539));
    EXPECT_TRUE(HasTextAt(all, "← Udeff = û·", 49, 465));
    EXPECT_TRUE(HasTextAt(all, "0.637", 57, 526));
    EXPECT_TRUE(HasTextAt(all, "← Udi = û·", 57, 465));
    const GlobalState& g = r.program->g;
    // Level lines at 53.43 and 59.07, dotted over the whole plot to column 444.
    for (int row : {53, 59}) {
        int dots = 0;
        for (int x = 20; x <= 444; x += 2) dots += At(r, x, row) == g.colVoltage;
        EXPECT_GE(dots, 200) << row;
    }
    // Full-wave rectified voltage: the negative half-wave at 270 degrees (column 200) is
    // mirrored up to the peak row 30, and nothing of it lies below the zero row.
    EXPECT_EQ(At(r, 200, 30), g.colVoltage);
    EXPECT_EQ(At(r, 200, 46), g.colCurrent);  // 110 - 64
}

TEST(B2UPage, F9FillsTheExerciseAlsoWhileTheControlledPageRepeats) {
    for (const char* keys : {"F9", "F9 wait:0.3 F9"}) {
        SCOPED_TRACE(keys);
        const RunResult r = RunB2(keys);
        const GlobalState& g = r.program->g;
        EXPECT_EQ(LastTextAt(r, 84, 475), "  (A) - V1 - RL - V2 - (B)");
        EXPECT_EQ(LastTextAt(r, 102, 475), "  (B) - V3 - RL - V4 - (A)");
        EXPECT_EQ(LastTextAt(r, 120, 461), "immer in die gleiche Richtung.");
        // The dotted blanks are gone: their boxes were cleared before the answers.
        int fills = 0;
        for (const TraceEvent& e : r.events)
            if (e.kind == "fill" && e.fields[0] == "461" && e.fields[1] == "83") ++fills;
        EXPECT_EQ(fills, std::string(keys) == "F9" ? 1 : 2);
        // The answers are drawn in their colours, and the page is still repeating.
        EXPECT_TRUE(r.FindText("  (A) - V1 - RL - V2 - (B)")->Field(2) == g.colText);
        EXPECT_TRUE(r.FindText("immer in die gleiche Richtung.")->Field(2) == g.colPrompt);
        EXPECT_FALSE(LastPass(r).empty());
        EXPECT_FLOAT_EQ(ShownFiringAngle(r), 45.0f);
    }
}

TEST(B2UPage, ExerciseTextsFitTheRightColumn) {
    const RunResult r = RunB2("F9");
    for (int row : {66, 75, 84, 93, 102, 111, 120}) {
        for (const TraceEvent& e : r.events) {
            if (e.kind != "gtext" || e.Field(0) != row || e.Field(1) < 458) continue;
            EXPECT_LE(e.Field(5), 638) << e.text;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The bridge circuits: diodes above, thyristors below.

TEST(B2Bridge, UpperBridgeHasDiodesLowerBridgeHasGatesOnEveryValve) {
    const RunResult r = RunB2();
    struct Valve {
        int dx, dy;
        ColourVar colour;
    };
    const Valve valves[] = {{70, 15, &Colours::colPulse},
                            {105, 15, &Colours::colValves34},
                            {70, 56, &Colours::colValves34},
                            {105, 56, &Colours::colPulse}};
    for (const Valve& v : valves) {
        const Gate upper{465 + v.dx, 130 + v.dy, v.colour};
        const Gate lower{465 + v.dx, 320 + v.dy, v.colour};
        const int c = r.program->g.*v.colour;
        // Both have the diode: cathode bar ends and the triangle base in the valve colour.
        for (const Gate& at : {upper, lower}) {
            EXPECT_EQ(At(r, at.x - 6, at.y), c);
            EXPECT_EQ(At(r, at.x + 6, at.y + 11), c);
        }
        EXPECT_TRUE(GateErased(r, upper)) << v.dx << "," << v.dy;
        EXPECT_TRUE(GateDrawn(r, lower)) << v.dx << "," << v.dy;
    }
    // Junction dots: the 3 x 3 square around (A) of the upper bridge at (535, 165).
    const int axis = r.program->g.colAxis;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            EXPECT_EQ(At(r, 535 + dx, 165 + dy), axis) << dx << "," << dy;
        }
    }
    // The labels stand at the offsets from the circuit origin.
    const auto all = All(r);
    EXPECT_TRUE(HasTextAt(all, "(A)", 134, 498));
    EXPECT_TRUE(HasTextAt(all, "(B)", 390, 498));
    EXPECT_TRUE(HasTextAt(all, "V2", 378, 578));
}

TEST(B2MeanValues, FormulaValuesAtTheEntryAngleAndAtTheEnds) {
    const float pi = 3.1415927f;
    EXPECT_NEAR(B2CUdiRel(45, pi), 0.5434, 5e-4);
    EXPECT_NEAR(B2CUdeffRel(45, pi), 0.6742, 5e-4);
    EXPECT_NEAR(B2CUdiRel(0, pi), 0.6366, 5e-4);
    EXPECT_NEAR(B2CUdeffRel(0, pi), 0.7071, 5e-4);
    for (float a = 179.0f; a <= 180.0f; a += 0.125f) {
        const float v = B2CUdeffRel(a, pi);
        EXPECT_FALSE(std::isnan(v)) << a;
        EXPECT_GE(v, 0.0f) << a;
        EXPECT_LT(v, 0.01f) << a;
    }
}

}  // namespace
}  // namespace sr
