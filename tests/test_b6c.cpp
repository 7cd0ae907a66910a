// The B6C page: the firing-angle keys, the values, bars, pulses and table labels for α, the
// F9 answers, and the simulation that lights the conducting thyristor pair in the circuit.
// Runs the whole program headless on a key script and reads the canvas and the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "chapters/b6/b6_steps.h"
#include "chapters/b6/b6c_model.h"
#include "tests/support/curves_through_texts.h"
#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"
#include "tests/support/trace_queries.h"
#include "tests/support/visible_texts.h"

namespace sr {
namespace {

using test::LastTextAt;
using test::RunResult;
using test::TraceEvent;

// Opens the B6C page (menu key 6, α = 30), plays `keys`, and gives the page time to catch
// up. The run ends on the page.
RunResult RunB6C(const std::string& keys = "") {
    std::string script = "6 wait:1.5 F4";  // F4 is trapped with the do-nothing handler
    if (!keys.empty()) script += " wait:0.1 " + keys;
    script += " wait:0.5 F4";
    return test::RunScript(script);
}

using test::At;
using test::Presses;
// From the entry angle 30 to `alpha`.
std::string ToAlpha(int alpha) {
    return test::ToAlpha(30, alpha, "Down", "Up");
}

int Colour(const RunResult& r, ColourVar c) {
    return r.program->g.*c & 15;
}

// The firing angle the page shows: the text of the α dimension.
TEST(B6C, AngleKeysStepOneDegreeAndHoldAtZeroAnd120) {
    struct Case {
        std::string keys;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"", "Steuerwinkel α = 30°"},
        {"Up", "Steuerwinkel α = 31°"},
        {"Down", "Steuerwinkel α = 29°"},
        {ToAlpha(120), "Steuerwinkel α =120°"},
        {ToAlpha(120) + " wait:0.1 Up", "Steuerwinkel α =120°"},
        {ToAlpha(0), "Steuerwinkel α =  0°"},
        {ToAlpha(0) + " wait:0.1 Down wait:0.1 Up", "Steuerwinkel α =  1°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const RunResult r = RunB6C(c.keys);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(LastTextAt(r, 218, 29), c.shown);
    }
}

// The mean value label (5 V per pixel of Udi·cos α, above 60° Udi·(1 + cos(α + 60°))) and
// the current-flow angle ß.
TEST(B6C, MeanValueAndCurrentFlowAngleForTheFiringAngle) {
    struct Case {
        int alpha;
        const char* udi;
        const char* beta;
    };
    const std::vector<Case> cases = {
        {30, "Udiα=466V", "Stromflusswinkel pro Ventil ß = 2∙60° = 120°"},
        {60, "Udiα=269V", "Stromflusswinkel pro Ventil ß = 2∙60° = 120°"},
        {75, "Udiα=158V", "Stromflusswinkel pro Ventil ß = 2∙45° =  90°"},
        {90, "Udiα= 72V", "Stromflusswinkel pro Ventil ß = 2∙30° =  60°"},
        {105, "Udiα= 18V", "Stromflusswinkel pro Ventil ß = 2∙15° =  30°"},
        {120, "Udiα=  0V", "Stromflusswinkel pro Ventil ß = 2∙ 0° =   0°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("α = " + std::to_string(c.alpha));
        const RunResult r = RunB6C(ToAlpha(c.alpha));
        ASSERT_EQ(r.status, 0);
        const TraceEvent* udi = nullptr;
        for (const TraceEvent& e : r.events)
            if (e.kind == "gtext" && e.Field(1) == 467 && e.text.rfind("Udiα=", 0) == 0) udi = &e;
        ASSERT_NE(udi, nullptr);
        EXPECT_EQ(udi->text, c.udi);
        EXPECT_EQ(LastTextAt(r, 218, 170), c.beta);
        if (c.alpha == 120) {
            // The output lies on the zero line and so does the Udiα line: its label three
            // rows above.
            EXPECT_EQ(udi->Field(0), 337);
            // (Where a dimension mark ends on the zero line, its pixel is drawn last.)
            const int voltage = Colour(r, &Colours::colVoltage);
            const int text = Colour(r, &Colours::colText);
            for (int x = 40; x <= 456; ++x) {
                if (At(r, x, 339) != text && At(r, x, 338) != text) {
                    EXPECT_EQ(At(r, x, 340), voltage) << "column " << x;
                }
            }
            for (int x = 40; x <= 456; ++x)
                for (int y = 228; y < 340; ++y)
                    if (At(r, x, y) == voltage && (x != 456 || y > 300))
                        ADD_FAILURE() << "a point of ud above the zero line at " << x << "," << y;
        }
    }
}

// Runs of a colour along a row between columns 20 and 456: first and last column of each.
std::vector<std::pair<int, int>> Runs(const RunResult& r, int y, int colour) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 20; x <= 456; ++x) {
        if (At(r, x, y) != colour) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// Every bar that is not cut by the window (0°..654°, columns 20..456) is 120° long up to
// α = 60° and 120° - α above; at 120° there are none.
// With the choke, from 90° to 150°: the Udiα label, which moves down beside the text of the
// right column, keeps at least a blank of that text's font (4 columns) clear of every text
// line it shares rows with, so that it never reads as one word with it.
TEST(B6C, InductiveUdiLabelKeepsABlankBeforeThePanelText) {
    std::string keys = "6 wait:1.5 F5 wait:0.3 Up*60 wait:0.3";
    for (int i = 0; i < 60; ++i) keys += " wait:0.1 Up";
    const RunResult r = test::RunScript(keys + " wait:0.3 F4");
    ASSERT_EQ(r.status, 0);
    const test::GlyphShapes shapes;
    auto ink = [&](const TraceEvent& e) {
        test::Box box;
        for (const auto& g : shapes.Layout(e)) box = box.Empty() ? g.ink : box.Union(g.ink);
        return box;
    };
    const auto texts = r.OfKind("gtext");
    std::set<std::string> labelsSeen;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TraceEvent& label = *texts[i];
        if (label.Field(1) != 460 || label.text.rfind("Udiα=", 0) != 0) continue;
        labelsSeen.insert(label.text);
        // The panel's lines as they stand after this pass: the latest draw at each row up to
        // the next label.
        std::map<int, const TraceEvent*> panel;
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const TraceEvent& t = *texts[j];
            if (j > i && t.Field(1) == 460 && t.text.rfind("Udiα=", 0) == 0) break;
            if (t.Field(1) == 526) panel[static_cast<int>(t.Field(0))] = &t;
        }
        const test::Box l = ink(label);
        for (const auto& [row, t] : panel) {
            const test::Box b = ink(*t);
            if (b.Empty() || b.y2 < l.y1 || b.y1 > l.y2) continue;
            EXPECT_GE(b.x1 - l.x2 - 1, 4) << "\"" << label.text << "\" ink " << l.Str()
                                          << " beside \"" << t->text << "\" ink " << b.Str();
        }
    }
    // The run went through the inverter range down to the last label.
    EXPECT_TRUE(labelsSeen.count("Udiα=  0V"));
    EXPECT_TRUE(labelsSeen.count("Udiα=-202V"));
    EXPECT_TRUE(labelsSeen.count("Udiα=-466V"));
}

// With a current-carrying load (the impressed current; the machine with E = −Udi, Id
// flowing at every α, and with E = +Udi, all valves blocking) the six line-to-line voltages
// fill every row of the lower diagram from 240 to 352: its time axis draws no numbers (the
// grid carries the upper diagram's down), and the scale's negative label stands left of the
// axis, clear of every curve, at every α.
TEST(B6C, CurrentCarryingLowerDiagramKeepsItsLabelsOffTheCurves) {
    const test::GlyphShapes shapes;
    const auto loads = test::CurrentCarryingLoads("0.5");
    const std::set<std::string> angleNumbers = {"0", "90", "180", "270", "360"};
    for (const auto& [load, keys] : loads) {
        for (int alpha : {0, 30, 60, 90, 120, 150}) {
            SCOPED_TRACE(std::string(load) + ", α = " + std::to_string(alpha));
            const RunResult r = RunB6C(keys + ToAlpha(alpha));
            ASSERT_EQ(r.status, 0);
            const int volts = Colour(r, &Colours::colVoltage);
            const std::set<int> curves = {volts, Colour(r, &Colours::colPrompt),
                                          Colour(r, &Colours::colPower),
                                          Colour(r, &Colours::colPulse)};
            const TraceEvent* negative = nullptr;
            int upperNumbers = 0, lowerNumbers = 0;
            for (const TraceEvent& e : r.events) {
                if (e.kind == "fill" && e.Field(0) == 20 && e.Field(1) == 216) lowerNumbers = 0;
                if (e.kind != "gtext") continue;
                EXPECT_NE(e.text, "-300") << "the negative label in one piece, right of the axis";
                if (e.Field(3) == 35 && angleNumbers.count(e.text))
                    ++(e.Field(0) < 216 ? upperNumbers : lowerNumbers);
                if (e.Field(3) == 35 && e.text == "300") negative = &e;
            }
            EXPECT_EQ(upperNumbers, 5) << "the upper diagram's numbers";
            EXPECT_EQ(lowerNumbers, 0) << "numbers among the lower diagram's curves";
            ASSERT_NE(negative, nullptr);
            test::ExpectNegativeScaleLabelLeftOfAxis(r, shapes, *negative, 326, volts, curves);
        }
    }
}

TEST(B6C, ConductionBarsAreOneOrTwoPiecesPerPeriod) {
    struct Case {
        int alpha;
        int length;     // columns from the first to the last of a bar
        int perPeriod;  // whole bars of a valve within one period
    };
    for (const Case c : {Case{0, 80, 1}, Case{30, 80, 1}, Case{60, 80, 1}, Case{90, 20, 2},
                         Case{105, 10, 2}, Case{120, 0, 0}}) {
        SCOPED_TRACE("α = " + std::to_string(c.alpha));
        const RunResult r = RunB6C(ToAlpha(c.alpha));
        for (const Valve& v : kB6CThyristors.valves) {
            SCOPED_TRACE(std::string(v.name));
            const auto runs = Runs(r, static_cast<int>(v.barTop) + 3, Colour(r, v.colour));
            if (c.length == 0) {
                EXPECT_TRUE(runs.empty());
                continue;
            }
            int whole = 0;
            for (auto [from, to] : runs) {
                if (from == 20 || to == 456) continue;  // cut by the window
                EXPECT_NEAR(to - from, c.length, 1) << "bar " << from << "-" << to;
                ++whole;
            }
            // Columns 20..456 hold 1.8 periods: at least one whole period's bars.
            EXPECT_GE(whole, c.perPeriod);
        }
    }
    // α = 0: the B6U picture, V1 from 30° to 150° and from 390° to 510°, the previous
    // period's V5 from column 20.
    const RunResult r = RunB6C(ToAlpha(0));
    const auto v1 = Runs(r, 358, Colour(r, &Colours::colPrompt));
    EXPECT_EQ(v1, (std::vector<std::pair<int, int>>{{40, 120}, {280, 360}}));
    const auto v5 = Runs(r, 374, Colour(r, &Colours::colPulse));
    ASSERT_FALSE(v5.empty());
    EXPECT_EQ(v5.front(), (std::pair<int, int>{20, 40}));
}

// Columns with a whole pulse stroke: the six rows above the base row in the pulse colour.
std::set<int> Strokes(const RunResult& r, const B6CPulseRow& row) {
    std::set<int> columns;
    const int colour = Colour(r, row.colour), base = static_cast<int>(row.baseRow);
    for (int x = 18; x <= 460; ++x) {  // right of the row labels
        bool whole = true;
        for (int y = base - 6; y <= base; ++y) whole = whole && At(r, x, y) == colour;
        if (whole) columns.insert(x);
    }
    return columns;
}

// Main pulse α after the natural start, follow pulse 60° later; none left of column 20.
TEST(B6C, DoublePulsesStandAtTheFiringsOfBothPairs) {
    const RunResult r30 = RunB6C();
    EXPECT_EQ(Strokes(r30, kB6CPulseRows[0]), (std::set<int>{60, 100, 300, 340}));  // ZV1
    EXPECT_EQ(Strokes(r30, kB6CPulseRows[5]), (std::set<int>{20, 60, 260, 300}));   // ZV6
    // At α = 89 the main pulse of the previous period's V5 (at -1°) would stand at column 19.
    const RunResult r89 = RunB6C(ToAlpha(89));
    EXPECT_EQ(Strokes(r89, kB6CPulseRows[2]).count(19), 0u);
    for (int y = 421; y <= 427; ++y)
        EXPECT_NE(At(r89, 19, y), Colour(r89, &Colours::colPulse)) << "row " << y;
    // At α = 120 there are no bars, but the pulses are all there.
    const RunResult r120 = RunB6C(ToAlpha(120));
    for (const B6CPulseRow& row : kB6CPulseRows) EXPECT_FALSE(Strokes(r120, row).empty());
}

// The current-flow labels of the last drawing of the table.
std::vector<const TraceEvent*> TableLabels(const RunResult& r, int row) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        if (test::IsFill(r.events[i], 24, 189, 456, 214)) from = i;
    }
    std::vector<const TraceEvent*> labels;
    for (std::size_t i = from; i < r.events.size(); ++i)
        if (r.events[i].kind == "gtext" && r.events[i].Field(0) == row)
            labels.push_back(&r.events[i]);
    return labels;
}

TEST(B6C, CurrentFlowTableMovesWithAlphaAndLosesItsLastLabelsOneByOne) {
    // α = 0: at the columns of the B6U table, in font 35.
    const RunResult r0 = RunB6C(ToAlpha(0));
    const auto from = TableLabels(r0, 189), to = TableLabels(r0, 203);
    const std::vector<int> columns = {24, 54, 94, 134, 174, 214, 254, 294, 334, 374, 414, 444};
    const std::vector<std::string> fromPhases = {"L3", "L1", "L1", "L2", "L2", "L3",
                                                 "L3", "L1", "L1", "L2", "L2", "L3"};
    const std::vector<std::string> toPhases = {"L2", "L2", "L3", "L3", "L1", "L1",
                                               "L2", "L2", "L3", "L3", "L1", "L1"};
    ASSERT_EQ(from.size(), columns.size());
    ASSERT_EQ(to.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(from[i]->Field(1), columns[i]);
        EXPECT_EQ(from[i]->Field(3), 35);
        EXPECT_EQ(from[i]->text, fromPhases[i]);
        EXPECT_EQ(to[i]->Field(1), columns[i]);
        EXPECT_EQ(to[i]->text, toPhases[i]);
    }
    // Each of the last three needs its column within 446.
    for (auto [alpha, count] : std::vector<std::pair<int, std::size_t>>{
             {3, 12}, {4, 11}, {48, 11}, {49, 10}, {108, 10}, {109, 9}}) {
        const RunResult r = RunB6C(ToAlpha(alpha));
        EXPECT_EQ(TableLabels(r, 189).size(), count) << "α = " << alpha;
        EXPECT_EQ(TableLabels(r, 203).size(), count) << "α = " << alpha;
    }
}

// The firing flanks: one point at α = 0, from the fired pair's voltage down to the one
// switched off at α = 30 (rows 227 to 283 at 60°).
TEST(B6C, FiringFlanks) {
    const RunResult r0 = RunB6C(ToAlpha(0));
    const int voltage = Colour(r0, &Colours::colVoltage);
    for (int x : {80, 120, 160})
        for (int y = 246; y <= 336; ++y)
            EXPECT_NE(At(r0, x, y), voltage) << "α = 0, column " << x << ", row " << y;
    const RunResult r30 = RunB6C();
    for (int x : {100, 140, 180})  // (the α dimension marks the flank at 60°)
        for (int y = 229; y <= 282; ++y)
            EXPECT_EQ(At(r30, x, y), voltage) << "α = 30, column " << x << ", row " << y;
}

TEST(B6C, F9FillsInTheBlanksAndRestoresThemWithABeep) {
    const RunResult once = RunB6C("F9");
    EXPECT_EQ(LastTextAt(once, 338, 526), "gezündet werden.");
    EXPECT_EQ(LastTextAt(once, 154, 460), "weils nur zwei Ventile offen und zwar");
    EXPECT_EQ(LastTextAt(once, 284, 526), "über 120° stromführ-");
    EXPECT_EQ(LastTextAt(once, 293, 526), "end. Von α = 60°-120°");
    EXPECT_EQ(LastTextAt(once, 401, 460), "zünden ab α = 60° die durch I = 0");
    const RunResult twice = RunB6C("F9 wait:0.3 F9");
    EXPECT_EQ(LastTextAt(twice, 338, 526), std::string(16, '.') + " werden.");
    EXPECT_EQ(LastTextAt(twice, 154, 460), "weils nur ...... Ventile offen und zwar");
    EXPECT_EQ(LastTextAt(twice, 293, 526), "end. Von α =....° - ....°");
    EXPECT_EQ(twice.OfKind("beep").size(), 2u);
    // The first drawing has 23 dots.
    EXPECT_NE(twice.FindText(std::string(23, '.') + " werden."), nullptr);
}

// The ten segments of the bridge, each read at one of its pixels that no other segment and
// no valve symbol shares.
struct Probe {
    B6Segment segment;
    int x, y;
};
constexpr Probe kProbes[] = {
    {B6Segment::L1Line, 520, 80},  {B6Segment::L2Line, 520, 100}, {B6Segment::L3Line, 520, 120},
    {B6Segment::V1Path, 536, 76},  {B6Segment::V3Path, 566, 90},  {B6Segment::V5Path, 596, 90},
    {B6Segment::V4Path, 536, 145}, {B6Segment::V6Path, 566, 145}, {B6Segment::V2Path, 596, 145},
    {B6Segment::Load, 626, 70},
};
constexpr B6Segment kPhaseLines[] = {B6Segment::L1Line, B6Segment::L1Line, B6Segment::L2Line,
                                     B6Segment::L3Line};

std::set<B6Segment> Lit(const RunResult& r) {
    std::set<B6Segment> lit;
    for (const Probe& p : kProbes)
        if (At(r, p.x, p.y) == Colour(r, &Colours::colHighlight)) lit.insert(p.segment);
    return lit;
}

// The segments of a step of the six-step table: both phase lines, both valves, the load.
std::set<B6Segment> PairSegments(int step) {
    const B6Step& s = kB6Steps[step];
    std::set<B6Segment> segments = {kPhaseLines[s.fromPhase], kPhaseLines[s.toPhase],
                                    B6Segment::Load};
    for (const B6Valve& v : kB6Valves)
        if (v.number == s.upperValve || v.number == s.lowerValve) segments.insert(v.path);
    return segments;
}

constexpr int kNone = -1;
constexpr int kV5V6 = 0, kV1V6 = 1, kV1V2 = 2, kV3V2 = 3, kV5V4 = 5;

// A manual run to position p lights the pair conducting then, or nothing in a current gap.
TEST(B6C, ManualStepsLightThePairOfThePositionWithTheGapsAbove60) {
    struct Case {
        int alpha, position, step;
    };
    const std::vector<Case> cases = {
        // Continuous current: the pairs change every 40 positions from s + 20.
        {0, 1, kV5V6},
        {0, 19, kV5V6},
        {0, 20, kV1V6},
        {0, 59, kV1V6},
        {0, 60, kV1V2},
        {0, 100, kV3V2},
        {30, 1, kV5V6},
        {60, 1, kV5V4},
        {60, 19, kV5V4},
        {60, 20, kV5V6},
        // α = 90: 20 positions without current after each 40 with.
        {90, 1, kV5V4},
        {90, 19, kV5V4},
        {90, 20, kNone},
        {90, 39, kNone},
        {90, 40, kV5V6},
        {90, 59, kV5V6},
        {90, 60, kNone},
        {90, 80, kV1V6},
        // α = 100: the previous period's V5/V4 pair is fired at position 2·100/3 - 60.
        {100, 6, kNone},
        {100, 7, kV5V4},
        {100, 19, kV5V4},
        {100, 20, kNone},
        {100, 47, kV5V6},
        // α = 120: never any current.
        {120, 1, kNone},
        {120, 10, kNone},
        {120, 60, kNone},
        {120, 200, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("α = " + std::to_string(c.alpha) + ", position " + std::to_string(c.position));
        const RunResult r = RunB6C(ToAlpha(c.alpha) + " wait:0.2 " + Presses("Right", c.position));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(Lit(r), c.step == kNone ? std::set<B6Segment>{} : PairSegments(c.step));
        // The marker stands at the position (its left column 17 + p).
        EXPECT_EQ(LastTextAt(r, 455, 17 + c.position), "§");
    }
}

// The valves whose conduction bar covers column x (the bars as the page drew them).
std::set<int> ConductingAt(const RunResult& r, int x) {
    std::set<int> valves;
    for (std::size_t i = 0; i < kB6Valves.size(); ++i) {
        const Valve& v = kB6CThyristors.valves[i];
        if (At(r, x, static_cast<int>(v.barTop) + 3) == Colour(r, v.colour))
            valves.insert(kB6Valves[i].number);
    }
    return valves;
}

// The lit segments of the pair whose valves are `valves`, nothing for no valve.
std::set<B6Segment> SegmentsOf(const std::set<int>& valves) {
    if (valves.empty()) return {};
    for (int k = 0; k < 6; ++k)
        if (valves == std::set<int>{kB6Steps[k].upperValve, kB6Steps[k].lowerValve})
            return PairSegments(k);
    ADD_FAILURE() << valves.size() << " valves conduct, not a pair of the six-step table";
    return {};
}

// With inductive load (F5) the current never stops: at every position the pair fired last is
// lit, the one whose bars the page draws there, also above 60° and up to 150°. The pairs
// are fired at 30° + α + 60°·j, in the order V1/V6, V1/V2, V3/V2, V3/V4, V5/V4, V5/V6.
TEST(B6C, InductiveLoadLightsThePairFiredLastAtEveryPosition) {
    constexpr int kFiredOrder[] = {1, 2, 3, 4, 5, 0};  // rows of the six-step table
    for (int alpha : {0, 90, 120, 150}) {
        // Positions off the firings (20 + 2α/3 + 40j), where two bars meet in one column.
        for (int position : {1, 19, 33, 47, 111, 251, 433}) {
            SCOPED_TRACE("α = " + std::to_string(alpha) + ", position " + std::to_string(position));
            const RunResult r =
                RunB6C("F5 " + ToAlpha(alpha) + " wait:0.2 " + Presses("Right", position));
            ASSERT_EQ(r.status, 0);
            const double t = 1.5 * position;
            const int j = static_cast<int>(std::floor((t - 30 - alpha) / 60));
            EXPECT_EQ(Lit(r), PairSegments(kFiredOrder[((j % 6) + 6) % 6]));
            EXPECT_EQ(Lit(r), SegmentsOf(ConductingAt(r, 20 + position)));
        }
    }
}

// The Udmax label's leader: resistive, the crest line itself runs on to the label's foot on
// row 227; with the choke the crest lies 13 rows lower, and a dotted leader climbs from it
// at the divider to that foot, where no dot of the resistive line is left.
TEST(B6C, UdmaxLeaderReachesTheCrestForEitherLoad) {
    auto dots = [](const RunResult& r, int y, int x1, int x2) {
        int n = 0;
        for (int x = x1; x <= x2; ++x) n += At(r, x, y) == Colour(r, &Colours::colVoltage);
        return n;
    };
    const RunResult resistive = RunB6C();
    ASSERT_EQ(resistive.status, 0);
    EXPECT_GE(dots(resistive, 227, 458, 464), 3);
    for (int alpha : {30, 60, 120, 150}) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const RunResult r = RunB6C("F5 " + ToAlpha(alpha));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(dots(r, 227, 458, 462), 0) << "the resistive leader is still there";
        int top = 1000, bottom = -1, count = 0;
        for (int y = 226; y <= 241; ++y)
            if (const int n = dots(r, y, 457, 464); n > 0) {
                top = std::min(top, y), bottom = std::max(bottom, y), count += n;
            }
        EXPECT_LE(top, 228) << "the leader does not reach the label";
        EXPECT_GE(bottom, 238) << "the leader does not start at the crest (row 239.5)";
        EXPECT_GE(count, 5);
    }
}

// With the choke: the table's first entry, before the first firing in the window, names the
// pair whose bars conduct at the window's start (from the upper valve's phase to the lower
// valve's), at every α whose first interval has room for an entry's first column.
TEST(B6C, InductiveTableNamesThePairConductingAtTheWindowsStart) {
    for (int alpha : {0, 30, 37, 45, 60, 61, 90, 97, 120, 149, 150}) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const RunResult r = RunB6C("F5 " + ToAlpha(alpha));
        ASSERT_EQ(r.status, 0);
        const std::set<int> pair = ConductingAt(r, 21);
        ASSERT_EQ(pair.size(), 2u) << "the bars show no pair at the window's start";
        std::string fromPhase, toPhase;
        for (int number : pair)
            for (const B6Valve& v : kB6Valves)
                if (v.number == number)
                    (number % 2 == 1 ? fromPhase : toPhase) = cp437::ToUtf8(kB6PhaseNames[v.phase]);
        const auto from = TableLabels(r, 189), to = TableLabels(r, 203);
        ASSERT_FALSE(from.empty());
        ASSERT_EQ(from.size(), to.size());
        auto first = [](const std::vector<const TraceEvent*>& labels) {
            return *std::min_element(labels.begin(), labels.end(),
                                     [](auto a, auto b) { return a->Field(1) < b->Field(1); });
        };
        // The firing that ends the first interval.
        double firstFiring = 2.0 * alpha / 3.0 + 40;
        while (firstFiring - 40 > 21) firstFiring -= 40;
        EXPECT_LT(first(from)->Field(1), firstFiring);
        EXPECT_EQ(first(from)->text, fromPhase);
        EXPECT_EQ(first(to)->Field(1), first(from)->Field(1));
        EXPECT_EQ(first(to)->text, toPhase);
    }
}

// With the machine the table follows the current: while Id flows it names the pair at the
// window's start as with the impressed current; while E at or above Udiα blocks every valve
// (no bars) it names none.
TEST(B6C, MachineTableNamesAPairOnlyWhileIdFlows) {
    struct Case {
        int alpha, eTenths;
        bool flows;
    };
    // Udiα/Udi = cos α: 0,87 at 30°, 0,5 at 60°, −0,5 at 120°.
    for (const Case c : {Case{30, 0, true}, Case{30, 8, true}, Case{30, 9, false},
                         Case{60, 6, false}, Case{120, 0, false}, Case{120, -6, true}}) {
        SCOPED_TRACE("α = " + std::to_string(c.alpha) + ", E = " + std::to_string(c.eTenths) +
                     "/10 Udi");
        std::string keys = "F5 wait:0.3 F5 wait:0.3";
        for (int i = 0; i < std::abs(c.eTenths); ++i)
            keys += c.eTenths > 0 ? " wait:0.1 +" : " wait:0.1 -";
        const RunResult r = RunB6C(keys + " wait:0.3 " + ToAlpha(c.alpha));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(ConductingAt(r, 21).size(), c.flows ? 2u : 0u) << "the bars";
        const auto from = TableLabels(r, 189), to = TableLabels(r, 203);
        EXPECT_EQ(from.size(), to.size());
        EXPECT_EQ(from.empty(), !c.flows) << "the table";
    }
}

// A new α during a manual run takes effect at the next step for everything at once: the
// pair lit at the marker is the one the bars show there, and the texts name the new angle.
TEST(B6C, ChangingAlphaDuringAManualRunRedrawsThePanelAtTheNextStep) {
    struct Case {
        int alpha, steps, newAlpha, moreSteps;
    };
    for (const Case c : {Case{30, 39, 60, 1}, Case{30, 100, 100, 5}, Case{90, 50, 20, 3},
                         Case{100, 10, 120, 1}, Case{0, 200, 75, 30}}) {
        SCOPED_TRACE("α " + std::to_string(c.alpha) + " -> " + std::to_string(c.newAlpha));
        const std::string change = c.newAlpha >= c.alpha ? Presses("Up", c.newAlpha - c.alpha)
                                                         : Presses("Down", c.alpha - c.newAlpha);
        const RunResult r = RunB6C(ToAlpha(c.alpha) + " wait:0.2 " + Presses("Right", c.steps) +
                                   " " + change + " wait:0.2 " + Presses("Right", c.moreSteps));
        ASSERT_EQ(r.status, 0);
        const int column = 20 + c.steps + c.moreSteps;
        EXPECT_EQ(LastTextAt(r, 455, column - 3), "§");
        EXPECT_EQ(Lit(r), SegmentsOf(ConductingAt(r, column)));
        EXPECT_EQ(LastTextAt(r, 218, 29),
                  "Steuerwinkel α =" + std::string(c.newAlpha < 100 ? " " : "") +
                      (c.newAlpha < 10 ? " " : "") + std::to_string(c.newAlpha) + "°");
    }
    // The angle keys alone do not redraw during the run; after position 433 it ends with a
    // beep and nothing lit.
    const RunResult keys = RunB6C(Presses("Right", 39) + " " + Presses("Up", 30));
    EXPECT_EQ(LastTextAt(keys, 218, 29), "Steuerwinkel α = 30°");
    const RunResult end =
        RunB6C(Presses("Right", 39) + " " + Presses("Up", 30) + " " + Presses("Right", 434 - 39));
    EXPECT_EQ(LastTextAt(end, 218, 29), "Steuerwinkel α = 60°");
    EXPECT_EQ(end.OfKind("beep").size(), 1u);
    EXPECT_TRUE(Lit(end).empty());
    EXPECT_EQ(LastTextAt(end, 455, 17), "§");
}

// The output curve follows the drawn conduction: where a pair conducts by its bars, the
// curve stands at that pair's line-to-line voltage; where no bar is drawn, on the zero line
// (also before the first firing in the window above 90°).
TEST(B6C, OutputFollowsTheDrawnConduction) {
    for (int alpha : {0, 30, 60, 75, 90, 91, 100, 105, 119, 120}) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const RunResult r = RunB6C(ToAlpha(alpha));
        ASSERT_EQ(r.status, 0);
        const int voltage = Colour(r, &Colours::colVoltage);
        const int text = Colour(r, &Colours::colText);
        int checked = 0;
        for (int x = 21; x <= 455; ++x) {
            const std::set<int> valves = ConductingAt(r, x);
            if (valves != ConductingAt(r, x - 1) || valves != ConductingAt(r, x + 1)) continue;
            if (valves.empty()) {
                if (At(r, x, 339) == text || At(r, x, 338) == text) continue;  // a mark ends here
                EXPECT_EQ(At(r, x, 340), voltage) << "no output on the zero line at " << x;
                ++checked;
                continue;
            }
            int step = -1;
            for (int k = 0; k < 6; ++k)
                if (valves == std::set<int>{kB6Steps[k].upperValve, kB6Steps[k].lowerValve})
                    step = k;
            ASSERT_GE(step, 0) << "column " << x;
            // The rows of the pair's voltage over the degrees of this column.
            double lo = 1e9, hi = -1e9;
            for (double t = 1.5 * (x - 20); t < 1.5 * (x - 19); t += 0.25) {
                const double rad = t * std::numbers::pi / 180;
                auto u = [rad](int phase) {
                    return 65 * std::sin(rad - (phase - 1) * 2 * std::numbers::pi / 3);
                };
                const double y = std::min(
                    340.0, 340 - (u(kB6Steps[step].fromPhase) - u(kB6Steps[step].toPhase)));
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
            bool onCurve = false, covered = false;
            for (int y = static_cast<int>(lo) - 1; y <= static_cast<int>(hi) + 1; ++y) {
                onCurve |= At(r, x, y) == voltage;
                covered |= At(r, x, y) == text;  // a leader drawn over the curve
            }
            if (covered) continue;
            EXPECT_TRUE(onCurve) << "column " << x << ": no point of V" << *valves.begin() << "/V"
                                 << *valves.rbegin() << " near row " << lo;
            ++checked;
        }
        EXPECT_GT(checked, 300);
    }
}

// F3 runs the positions every 0.1 s; Enter stops it, the page returns to its entry state
// with a beep; the angle keys and F3 are swallowed while it runs.
TEST(B6C, AutomaticRunStopsOnEnterAndSwallowsTheAngleKeys) {
    const RunResult mid = RunB6C(ToAlpha(0) + " wait:0.2 F3 wait:3.05 F4");
    EXPECT_FALSE(Lit(mid).empty()) << "α = 0: current flows during the run";
    const RunResult none = RunB6C(ToAlpha(120) + " wait:0.2 F3 wait:5 F4");
    EXPECT_TRUE(Lit(none).empty()) << "α = 120: no current during the run";

    const RunResult r = RunB6C("F3 wait:1 Up wait:0.1 Up wait:0.1 F3 wait:1 Enter wait:2 F4");
    const auto beeps = r.OfKind("beep");
    ASSERT_EQ(beeps.size(), 1u);
    double enterTime = 0;
    for (const TraceEvent& e : r.events)
        if (e.kind == "key" && e.text == "Enter") enterTime = e.time;
    EXPECT_NEAR(beeps[0]->time, enterTime, 0.11) << "the run stops at its next step";
    EXPECT_TRUE(Lit(r).empty());
    EXPECT_EQ(LastTextAt(r, 455, 17), "§");
    EXPECT_EQ(LastTextAt(r, 218, 29), "Steuerwinkel α = 30°");
    // No second run behind the first: the marker stays at position 0 after the beep.
    for (const TraceEvent& e : r.events) {
        if (e.time > beeps[0]->time && e.kind == "gtext" && e.Field(0) == 455) {
            EXPECT_EQ(e.Field(1), 17);
        }
    }
}

// Any key that has no trap ends the page; one more key returns to the menu.
TEST(B6C, AnyOtherKeyEndsThePageAndOneMoreKeyReturnsToTheMenu) {
    const RunResult r = test::RunScript("6 wait:1.5 x wait:0.5 y wait:1.5 F4");
    const TraceEvent* label = nullptr;
    for (const TraceEvent& e : r.events)
        if (!label && e.kind == "gtext" && e.text == "ein »wellenkunde♪« -Programm" && e.time > 1.5)
            label = &e;
    ASSERT_NE(label, nullptr);
    bool menu = false;
    for (const TraceEvent& e : r.events)
        if (e.time > label->time && e.kind == "clear") menu = true;
    EXPECT_TRUE(menu);
}

}  // namespace
}  // namespace sr
