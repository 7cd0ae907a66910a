// Chapter B6, the B6U page: the lit current paths of the six valve pairs, the manual and the
// automatic simulation, the key loop and the output voltage. Runs the whole program headless
// on key scripts and reads the pictures (scheme c: colHighlight 12, colAxis 8) and the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chapters/b6/b6_steps.h"
#include "tests/support/headless_run.h"

namespace sr {
namespace {

using test::Picture;
using test::RunResult;
using test::TraceEvent;

// A picture of the canvas, from a shot or from the end of a run.

Picture FromCanvas(const RunResult& r) {
    Picture f;
    f.width = 640;
    f.height = 480;
    f.pixels.assign(r.program->canvas.Pixels(), r.program->canvas.Pixels() + 640 * 480);
    return f;
}

Picture FromShot(const std::string& path) {
    Picture f;
    if (!test::ReadPalettePng(path, f) || f.pixels.size() != 640u * 480u) {
        ADD_FAILURE() << path << " is not a 640 x 480 shot";
        f.width = 640;
        f.height = 480;
        f.pixels.assign(640 * 480, 0);
    }
    return f;
}

// Opens the B6U page (menu key 5) and lets it draw; then `keys`, which end with a wait. The
// script ends with F5, a key without an action here, so that the last wait is kept.
RunResult RunB6U(const std::string& keys = "") {
    return test::RunScript("5 wait:2 " + keys + " F5");
}

// n presses of →, far enough apart that each one is served.
std::string Steps(int n) {
    if (n <= 0) return "";
    std::string s = "Right";
    if (n > 1) s += " wait:0.05 Right*" + std::to_string(n - 1);
    return s + " wait:0.5";
}

constexpr int kHighlight = 12, kAxis = 8, kTrace = 12, kCompare = 9, kText = 8;

// ---------------------------------------------------------------------------------------
// The segments of the bridge, from its geometry: each phase line runs from the star point
// (466, 100) along the star line to its winding row and through the winding to its valve
// column; each valve path from its junction with the phase through the valve to its rail
// and along the rail to the load column 626; the load is the lead, the resistor outline
// (621..631, 85..115) and the other lead.
struct Piece {
    int x1, y1, x2, y2;
    bool filled;  // a filled box (the winding); otherwise a line or an outline
    bool outline;
};
struct Segment {
    const char* name;
    std::vector<Piece> pieces;
};

const std::vector<Segment>& Segments() {
    static const std::vector<Segment> s = {
        {"L1 line",
         {{466, 80, 466, 100, false, false},
          {466, 80, 536, 80, false, false},
          {481, 75, 511, 85, true, false}}},
        {"L2 line", {{466, 100, 566, 100, false, false}, {481, 95, 511, 105, true, false}}},
        {"L3 line",
         {{466, 100, 466, 120, false, false},
          {466, 120, 596, 120, false, false},
          {481, 115, 511, 125, true, false}}},
        {"V1 path", {{536, 50, 536, 80, false, false}, {536, 50, 626, 50, false, false}}},
        {"V3 path", {{566, 50, 566, 100, false, false}, {566, 50, 626, 50, false, false}}},
        {"V5 path", {{596, 50, 596, 120, false, false}, {596, 50, 626, 50, false, false}}},
        {"V4 path", {{536, 80, 536, 150, false, false}, {536, 150, 626, 150, false, false}}},
        {"V6 path", {{566, 100, 566, 150, false, false}, {566, 150, 626, 150, false, false}}},
        {"V2 path", {{596, 120, 596, 150, false, false}, {596, 150, 626, 150, false, false}}},
        {"load",
         {{626, 50, 626, 85, false, false},
          {621, 85, 631, 115, false, true},
          {626, 115, 626, 150, false, false}}},
    };
    return s;
}

// Pixel -> the segments it belongs to.
std::map<std::pair<int, int>, std::set<std::string>> SegmentPixels() {
    std::map<std::pair<int, int>, std::set<std::string>> owners;
    for (const Segment& s : Segments())
        for (const Piece& p : s.pieces)
            for (int y = p.y1; y <= p.y2; ++y)
                for (int x = p.x1; x <= p.x2; ++x) {
                    const bool edge = x == p.x1 || x == p.x2 || y == p.y1 || y == p.y2;
                    if (p.outline && !edge) continue;
                    owners[{x, y}].insert(s.name);
                }
    return owners;
}

// Where a valve column crosses another phase's row: either colour is right there.
bool Crossing(int x, int y) {
    return (x == 536 || x == 566) && (y == 100 || y == 120);
}

// Checks the circuit: the pixels of the lit segments in colHighlight, those of the others
// in colAxis, and no colHighlight anywhere else in the circuit's corner.
void ExpectLit(const Picture& f, const std::set<std::string>& lit, const std::string& where) {
    const auto owners = SegmentPixels();
    std::map<std::string, int> wrong;
    for (const auto& [xy, names] : owners) {
        if (Crossing(xy.first, xy.second)) continue;
        bool shouldLight = false;
        for (const auto& n : names) shouldLight |= lit.count(n) > 0;
        const int v = f.At(xy.first, xy.second);
        if (v != (shouldLight ? kHighlight : kAxis)) ++wrong[*names.begin()];
    }
    for (const auto& [name, n] : wrong)
        ADD_FAILURE() << where << ": " << n << " pixel(s) of the " << name << " are "
                      << (lit.count(name) ? "not lit" : "wrongly lit or missing");
    int stray = 0;
    for (int y = 17; y <= 214; ++y)
        for (int x = 458; x <= 638; ++x)
            if (f.At(x, y) == kHighlight && !owners.count({x, y})) ++stray;
    EXPECT_EQ(stray, 0) << where << ": lit pixels outside the current paths";
}

// The six pairs: the supply line of the phase the current comes from, the valve joining it
// to the + rail, the load, the valve joining the - rail to the phase it flows to, and that
// phase's line. Manual positions: the first one of each row of the step table.
struct PairCase {
    int position;
    std::set<std::string> lit;
};
const PairCase kPairs[] = {
    {1, {"L3 line", "V5 path", "load", "V6 path", "L2 line"}},
    {20, {"L1 line", "V1 path", "load", "V6 path", "L2 line"}},
    {60, {"L1 line", "V1 path", "load", "V2 path", "L3 line"}},
    {100, {"L2 line", "V3 path", "load", "V2 path", "L3 line"}},
    {140, {"L2 line", "V3 path", "load", "V4 path", "L1 line"}},
    {180, {"L3 line", "V5 path", "load", "V4 path", "L1 line"}},
    {220, {"L3 line", "V5 path", "load", "V6 path", "L2 line"}},
    {260, {"L1 line", "V1 path", "load", "V6 path", "L2 line"}},
    {339, {"L1 line", "V1 path", "load", "V2 path", "L3 line"}},
    {340, {"L2 line", "V3 path", "load", "V2 path", "L3 line"}},
    {380, {"L2 line", "V3 path", "load", "V4 path", "L1 line"}},
    {433, {"L3 line", "V5 path", "load", "V4 path", "L1 line"}},
};

TEST(B6UCurrentPaths, EachPairLightsExactlyItsSegments) {
    std::string keys;
    std::vector<std::string> shots;
    int at = 0;
    for (const PairCase& c : kPairs) {
        keys += Steps(c.position - at) + " ";
        at = c.position;
        shots.push_back(test::TempPath(".png"));
        keys += "shot:" + shots.back() + " ";
    }
    const RunResult r = RunB6U(keys + "wait:0.2");
    ASSERT_EQ(r.status, 0);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        ExpectLit(FromShot(shots[i]), kPairs[i].lit,
                  "position " + std::to_string(kPairs[i].position));
        std::remove(shots[i].c_str());
    }
}

TEST(B6UCurrentPaths, PositionZeroLightsNothingButShowsCursorAndFirstTracePoint) {
    const RunResult r = RunB6U();
    ASSERT_EQ(r.status, 0);
    const Picture f = FromCanvas(r);
    ExpectLit(f, {}, "entry");
    // The cursor: an arrow at column 20, rows 415 to 435, and nothing else in its strip.
    for (int y = 415; y <= 435; ++y) EXPECT_EQ(f.At(20, y), kText) << y;
    EXPECT_EQ(f.At(18, 421), kText);
    EXPECT_EQ(f.At(22, 421), kText);
    for (int y = 415; y <= 435; ++y)
        for (int x = 23; x <= 456; ++x) ASSERT_EQ(f.At(x, y) & 15, 15) << x << "," << y;
    // The first trace point: v(0) = u3 - u2 = 65·√3·sin 60° = 112.6 px above row 340.
    EXPECT_EQ(f.At(20, 227), kTrace);
    int tracePoints = 0;
    for (int y = 216; y <= 340; ++y)
        for (int x = 21; x <= 456; ++x) tracePoints += f.At(x, y) == kTrace;
    EXPECT_EQ(tracePoints, 0);
}

// ---------------------------------------------------------------------------------------
// The output voltage and its trace.

// v(p), the line-to-line voltage of the pair of the step table at position p, in pixels.
double Output(int p) {
    const double t = 1.5 * p * std::numbers::pi / 180;
    const double u[] = {65 * std::sin(t), 65 * std::sin(t - 2 * std::numbers::pi / 3),
                        65 * std::sin(t - 4 * std::numbers::pi / 3)};
    // u3-u2, u1-u2, u1-u3, u2-u3, u2-u1, u3-u1 in 40-position rows from p = -20.
    const int pairs[6][2] = {{2, 1}, {0, 1}, {0, 2}, {1, 2}, {1, 0}, {2, 0}};
    const int row = ((p + 20) / 40) % 6;
    return u[pairs[row][0]] - u[pairs[row][1]];
}

// Does column 20 + p hold a pixel of `colour` within `rows` of the curve's row at p?
bool OnCurve(const Picture& f, int p, int colour, int rows = 1) {
    const int x = 20 + p, y = static_cast<int>(std::lround(340 - Output(p)));
    for (int dy = -rows; dy <= rows; ++dy)
        if (f.At(x, y + dy) == colour) return true;
    return false;
}

int CountColourIn(const Picture& f, int x1, int x2, int y1, int y2, int colour,
                  std::initializer_list<int> skipRows = {}) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        bool skip = false;
        for (int r : skipRows) skip |= r == y;
        if (skip) continue;
        for (int x = x1; x <= x2; ++x) n += f.At(x, y) == colour;
    }
    return n;
}

TEST(B6UOutput, EndsAtColumn440OnEntry) {
    const RunResult entry = RunB6U();
    const Picture f = FromCanvas(entry);
    // Drawn degree by degree: a point within 1° of each position.
    for (int p = 7; p <= 420; p += 7) EXPECT_TRUE(OnCurve(f, p, kCompare, 2)) << p;
    // Beyond 440 nothing in colCompare but the two dotted lines (Udmax 227, Udi 232).
    EXPECT_EQ(CountColourIn(f, 441, 456, 216, 339, kCompare, {227, 232}), 0);
    for (int x = 20; x <= 464; x += 2) EXPECT_EQ(f.At(x, 232), kCompare) << x;
}

// A run draws its trace over the output voltage, and manual steps do too; after a run, and
// when the cursor goes back to position 0, the page shows the picture it showed on entry
// (the trace wiped, the lines and the curve where the page draws them, nothing lit). Only
// the observation hint of the manual steps stays: it is removed by the end of a run alone.
TEST(B6UOutput, AfterARunOrAWrapThePageShowsItsEntryPicture) {
    struct Case {
        const char* what;
        std::string keys;
        bool hintStays;
    };
    const Case cases[] = {
        {"after an automatic run", "F3 wait:50", false},
        {"after a run stopped with Enter", "F3 wait:5 Enter wait:1", false},
        {"after two runs", "F3 wait:50 F3 wait:50", false},
        {"after a manual run that wrapped", Steps(434), true},
        {"after an automatic run and a manual wrap", "F3 wait:50 " + Steps(434), false},
    };
    const std::string entryShot = test::TempPath(".png");
    RunB6U("shot:" + entryShot);
    const Picture entry = test::TakeShot(entryShot);
    const std::function<bool(int, int)> inHint = [](int x, int y) {
        return x >= 20 && x <= 440 && y >= 450 && y <= 460;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shot = test::TempPath(".png");
        const RunResult r = RunB6U(c.keys + " shot:" + shot);
        ASSERT_EQ(r.status, 0);
        const Picture after = test::TakeShot(shot);
        const auto d = test::ShownDifference(entry, after, c.hintStays ? inHint : nullptr);
        EXPECT_EQ(d.count, 0) << d.Str();
        if (c.hintStays) {
            EXPECT_GT(CountColourIn(after, 20, 440, 450, 460, kText), 100);
        }
    }
}

TEST(B6UManual, TheTraceGrowsAndThe434thPressWrapsToZeroWithNothingLit) {
    const std::string shot = test::TempPath(".png");
    const RunResult r = RunB6U(Steps(433) + " shot:" + shot + " Right wait:0.5");
    ASSERT_EQ(r.status, 0);
    const Picture before = FromShot(shot);
    std::remove(shot.c_str());
    // At 433 the trace covers positions 0..433, the cursor stands at column 453, the pair
    // V5/V4 is lit.
    for (int p = 0; p <= 433; p += 3) EXPECT_TRUE(OnCurve(before, p, kTrace)) << p;
    EXPECT_EQ(before.At(453, 425), kText);
    EXPECT_EQ(before.At(20, 425) & 15, 15);
    ExpectLit(before, kPairs[11].lit, "at position 433");

    const Picture after = FromCanvas(r);
    EXPECT_EQ(after.At(20, 425), kText);
    EXPECT_EQ(after.At(453, 425) & 15, 15);
    // The trace gone but for the point at position 0, the output drawn again.
    for (int p = 7; p <= 420; p += 7) EXPECT_TRUE(OnCurve(after, p, kCompare, 2)) << p;
    EXPECT_EQ(CountColourIn(after, 21, 456, 216, 340, kTrace), 0);
    EXPECT_EQ(after.At(20, 227), kTrace);
    // Position 0 lights no pair, as on entry.
    ExpectLit(after, {}, "back at position 0");
}

// ---------------------------------------------------------------------------------------
// The automatic run.

bool IsCursorErase(const TraceEvent& e) {
    return e.kind == "fill" && e.Field(1) == 415 && e.Field(3) == 435 &&
           e.Field(2) - e.Field(0) == 4;
}

TEST(B6UAutomatic, CoversPositions0To435InStepsOfATenthAndEndsInTheEntryState) {
    // F3 and → pressed during the run are swallowed: one run, its own positions.
    const RunResult r = RunB6U("F3 wait:5 F3 wait:1 Right wait:50");
    ASSERT_EQ(r.status, 0);
    // Cursor erasures from the start of the run to its beep: the run's own at the columns
    // 19..454 (one before each cursor column 20..455), after the first at the cursor's place.
    std::vector<int> columns;
    double first = -1, last = -1, beep = -1;
    bool started = false;
    for (const TraceEvent& e : r.events) {
        if (e.kind == "key" && e.text == "F3") started = true;
        if (!started || beep >= 0) continue;
        if (e.kind == "beep") beep = e.time;
        if (IsCursorErase(e)) {
            columns.push_back(e.Field(0) + 2);
            if (first < 0) first = e.time;
            last = e.time;
        }
    }
    ASSERT_GE(beep, 0) << "no beep at the end of the run";
    EXPECT_EQ(r.OfKind("beep").size(), 1u);
    ASSERT_EQ(columns.size(), 437u);
    for (int p = 0; p <= 435; ++p) ASSERT_EQ(columns[1 + p], 19 + p) << p;
    EXPECT_GE(last - first, 43.5);  // 435 pauses of two ticks

    const Picture f = FromCanvas(r);
    ExpectLit(f, {}, "after the run");
    EXPECT_EQ(f.At(20, 425), kText);
    EXPECT_EQ(CountColourIn(f, 21, 456, 216, 340, kTrace), 0);
    EXPECT_EQ(CountColourIn(f, 20, 440, 450, 460, kText), 0) << "the hint is still there";
}

TEST(B6UAutomatic, EnterStopsTheRunAndThePageGoesOnFromTheEntryState) {
    const std::string shot = test::TempPath(".png"), running = test::TempPath(".png");
    const RunResult r =
        RunB6U("F3 wait:5 shot:" + running + " Enter wait:1 shot:" + shot + " " + Steps(1));
    ASSERT_EQ(r.status, 0);
    const Picture mid = FromShot(running), stopped = FromShot(shot);
    std::remove(shot.c_str());
    std::remove(running.c_str());
    // Five seconds in: the cursor near position 45 (V1/V6), the hint shown, the trace drawn.
    EXPECT_GT(CountColourIn(mid, 20, 440, 450, 460, kText), 100);
    EXPECT_GT(CountColourIn(mid, 21, 70, 216, 340, kTrace), 30);
    ExpectLit(mid, {"L1 line", "V1 path", "load", "V6 path", "L2 line"}, "five seconds in");

    int beeps = 0, erases = 0;
    for (const TraceEvent& e : r.events) {
        beeps += e.kind == "beep";
        erases += IsCursorErase(e);
    }
    EXPECT_EQ(beeps, 1);
    EXPECT_LT(erases, 200);
    ExpectLit(stopped, {}, "stopped");
    EXPECT_EQ(stopped.At(20, 425), kText);
    EXPECT_EQ(CountColourIn(stopped, 21, 456, 216, 340, kTrace), 0);
    EXPECT_EQ(CountColourIn(stopped, 20, 440, 450, 460, kText), 0);
    // Still in the key loop: → takes the cursor to 21 and lights V5/V6, without the hint
    // (shown once on this visit).
    const Picture f = FromCanvas(r);
    EXPECT_EQ(f.At(21, 425), kText);
    ExpectLit(f, kPairs[0].lit, "one step after the run");
    EXPECT_EQ(CountColourIn(f, 20, 440, 450, 460, kText), 0);
}

// ---------------------------------------------------------------------------------------
// The key loop and the hint.

constexpr const char* kHint =
    "Beobachten Sie während der Simulation die Stromwege in der Schaltung !";
constexpr const char* kProgramLabel = "ein »wellenkunde♪« -Programm";
constexpr const char* kMenuTitle =
    " >>>>>                        Stromrichterschaltungen                         <<<<< ";

// Texts drawn after the first press of the key `token`.
std::size_t TextsAfterKey(const RunResult& r, const std::string& token, const std::string& text) {
    std::size_t n = 0;
    bool after = false;
    for (const TraceEvent& e : r.events) {
        after |= e.kind == "key" && e.text == token;
        n += after && e.kind == "gtext" && e.text == text;
    }
    return n;
}

TEST(B6UKeyLoop, F1F2AndSingleOtherKeysGoOnEnterTwiceReachesTheMenu) {
    // Single keys, one at a time, arriving at every phase of the pass (a few frames long).
    std::string keys;
    for (const char* k : {"F1", "F2", "x", "F12", "a", "7", "Space", "Esc"})
        for (const char* gap : {"0.3", "0.317", "0.334", "0.351"})
            keys += std::string(k) + " wait:" + gap + " ";
    const RunResult onPage = RunB6U(keys + Steps(1));
    EXPECT_EQ(FromCanvas(onPage).At(21, 425), kText);
    EXPECT_EQ(TextsAfterKey(onPage, "5", kProgramLabel), 0u);

    const RunResult once = RunB6U("Enter wait:1");
    EXPECT_EQ(TextsAfterKey(once, "Enter", kProgramLabel), 1u);
    EXPECT_EQ(TextsAfterKey(once, "Enter", kMenuTitle), 0u);

    const RunResult twice = RunB6U("Enter wait:1 Enter wait:1.5");
    EXPECT_EQ(TextsAfterKey(twice, "Enter", kMenuTitle), 1u);
}

TEST(B6UHint, ShownOncePerVisitAtTheFirstV5V6Step) {
    // First visit: by hand past both V5/V6 intervals, back to 0 and on again, then a run.
    const RunResult r =
        RunB6U(Steps(230) + " " + Steps(205) + " " + Steps(3) +
               " F3 wait:3 Enter wait:1 Enter wait:0.5 Enter wait:1.5 5 wait:2 " + Steps(1));
    ASSERT_EQ(r.status, 0);
    std::vector<double> hints;
    for (const TraceEvent* e : r.FindTexts(kHint)) {
        EXPECT_EQ(e->Field(0), 450);
        EXPECT_EQ(e->Field(1), 20);
        hints.push_back(e->time);
    }
    ASSERT_EQ(hints.size(), 2u);
    // The first at the first → of the first visit, the second on the second visit.
    const auto keys = r.OfKind("key");
    double secondVisit = 0;
    for (const TraceEvent* k : keys)
        if (k->text == "5") secondVisit = k->time;
    EXPECT_LT(hints[0], 4);
    EXPECT_GT(hints[1], secondVisit);
}

// ---------------------------------------------------------------------------------------
// The static page: conduction bars, current-flow table, the answers.

TEST(B6UPage, ConductionBarsFollowTheSixStepTableThePreviousPeriodFromColumn21) {
    const Picture f = FromCanvas(RunB6U());
    struct Bar {
        const char* valve;
        int row;     // first of its seven rows
        int colour;  // scheme c
        std::vector<std::pair<int, int>> spans;
    };
    const Bar bars[] = {
        {"V1", 361, 14, {{40, 120}, {280, 360}}},
        {"V3", 369, 10, {{120, 200}, {360, 440}}},
        {"V5", 377, 5, {{21, 40}, {200, 280}, {440, 456}}},
        {"V2", 385, 4, {{80, 160}, {320, 400}}},
        {"V4", 393, 3, {{160, 240}, {400, 456}}},
        {"V6", 401, 9, {{21, 80}, {240, 320}}},
    };
    for (const Bar& b : bars) {
        for (int y = b.row; y <= b.row + 6; ++y)
            for (int x = 17; x <= 456; ++x) {
                bool in = false;
                for (const auto& [x1, x2] : b.spans) in |= x1 <= x && x <= x2;
                if ((f.At(x, y) == b.colour) != in)
                    ADD_FAILURE() << b.valve << " bar row " << y << ", column " << x << ": "
                                  << (in ? "not drawn" : "drawn");
            }
    }
}

TEST(B6UPage, CurrentFlowTableNamesFromAndToPhaseOfEachInterval) {
    const RunResult r = RunB6U();
    const int columns[] = {24, 54, 94, 134, 174, 214, 254, 294, 334, 374, 414, 443};
    const char* from[] = {"L3", "L1", "L1", "L2", "L2", "L3", "L3", "L1", "L1", "L2", "L2", "L3"};
    const char* to[] = {"L2", "L2", "L3", "L3", "L1", "L1", "L2", "L2", "L3", "L3", "L1", "L1"};
    auto at = [&](int row, int column) -> std::string {
        for (const TraceEvent* e : r.OfKind("gtext"))
            if (e->Field(0) == row && e->Field(1) == column && e->Field(3) == 31) return e->text;
        return "(none)";
    };
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(at(189, columns[k]), from[k]) << "interval " << k;
        EXPECT_EQ(at(203, columns[k]), to[k]) << "interval " << k;
    }
}

TEST(B6UPage, F9FillsTheTwoBlanksAndAgainTheSame) {
    const RunResult r = RunB6U("F9 wait:0.5 F9 wait:0.5");
    for (const char* text : {"60°.   Jedes Ventil bleibt", "120° stromführend."}) {
        const auto drawn = r.FindTexts(text);
        ASSERT_EQ(drawn.size(), 2u) << text;
        EXPECT_EQ(drawn[0]->Field(1), 461);
    }
    EXPECT_EQ(r.FindTexts(".....°.   Jedes Ventil bleibt").size(), 1u);
    // Each answer over its cleared line, the formula box and the bar legend untouched.
    int clears = 0;
    for (const TraceEvent* e : r.OfKind("fill")) {
        clears += e->Field(0) == 460 && (e->Field(1) == 331 || e->Field(1) == 351);
        EXPECT_FALSE(e->Field(0) == 480 && e->Field(1) == 248 && e->time > 2.5);
    }
    EXPECT_EQ(clears, 4);
    EXPECT_EQ(r.FindTexts("←(V1)  Nebenstehend die Zeiträume").size(), 1u);
}

// ---------------------------------------------------------------------------------------
// The position-to-pair rule of the simulations, with the firing offset s of the B6C page.

TEST(B6PairTable, PositionsMapToThePairsOfTheSixStepTable) {
    struct Case {
        float p, s;
        bool fromZero;
        int step;  // -1: nothing shown
        bool firstForm;
    };
    const Case cases[] = {
        {0, 0, false, -1, false},
        {0, 0, true, 0, true},
        {1, 0, false, 0, true},
        {19, 0, false, 0, true},
        {20, 0, false, 1, false},
        {59, 0, true, 1, false},
        {60, 0, true, 2, false},
        {219, 0, true, 5, false},
        {220, 0, true, 0, false},
        {259, 0, true, 0, false},
        {260, 0, true, 1, false},
        {435, 0, true, 5, false},
        {440, 0, true, -1, false},
        // s = 20 (30°): the rows move 20 positions to the right.
        {0, 20, true, 0, true},
        {39, 20, true, 0, true},
        {40, 20, true, 1, false},
        // s = 80 (120°): nothing before position 60.
        {59, 80, true, -1, false},
        {60, 80, true, 0, true},
        {519, 80, true, 5, false},
        {520, 80, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p=" << c.p << " s=" << c.s);
        const auto pair = B6PairAtPosition(c.p, c.s, c.fromZero);
        ASSERT_EQ(pair.has_value(), c.step >= 0);
        if (!pair) continue;
        EXPECT_EQ(pair->step, c.step);
        EXPECT_EQ(pair->firstForm, c.firstForm);
    }
    // Each valve conducts for two steps from its natural start: V1 30°, V2 90° ... V6 330°.
    const float starts[] = {0, 30, 90, 150, 210, 270, 330};
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(B6NaturalStart(v), starts[v]) << "V" << v;
}

}  // namespace
}  // namespace sr
