// The M3U simulation (F3): the lower diagram redrawn every 3° behind a running cursor while
// the circuit lights the conducting valve's current path, winding, diode and labels; and the
// comparison with the six-pulse bridge B6U (F6) drawn over the diagram.
#include <algorithm>
#include <vector>

#include "base/cp437.h"
#include "chapters/m3/m3_chapter.h"
#include "chapters/m3/m3u_paths.h"
#include "diagrams/simulation_run.h"
#include "diagrams/time_curve.h"

namespace sr {

namespace {

using C = Colours;

// The simulation runs to the end of the output curve. Enter does not stop it, and F3 pressed
// during the run is not kept for a second run.
constexpr float kSimulationEnd = 650;
constexpr Key kForgotten[] = {Key::F3};
constexpr SimulationRun kRun{{}, kForgotten, false};

// A valve of the M3U circuit as the simulation lights it.
struct SimValve {
    float row;  // winding and valve row
    ColourVar highlight;
    std::string_view path;  // current path from the star point round the load and back
    std::string_view valveLabel, phaseLabel;
};
constexpr SimValve kSimValves[] = {
    {137, &C::colValve1, "BM467,157U20R120D20R40D10L5D30R10U30L5BD30D12L160U52", "V1"_cp, "L1"_cp},
    {157, &C::colPower, "BM467,157R120R40D10L5D30R10U30L5BD30D12L160U52", "V2"_cp, "L2"_cp},
    {177, &C::colPulse, "BM467,177R120U20R40D10L5D30R10U30L5BD30D12L160U32", "V3"_cp, "L3"_cp},
};

constexpr PlacedText kComparisonLabels[] = {
    {218, 162, &C::colCompare, 32, TextKey::m3u_compare_b6u},
    {266, 162, &C::colVoltage, 32, "M3U"_cp},
};
constexpr PlacedText kComparisonValues[] = {
    {224, 470, &C::colCompare, 32, kB6UdmaxText},
    {234, 470, &C::colCompare, 32, kB6UdiText},
};

}  // namespace

void M3Chapter::StartM3USimulation() {
    Canvas& c = p_.canvas;
    const TimeDiagram& d = kM3ULower;
    // Each diode's interval in turn, every 3° one step: at an interval's first step its valve
    // is lit; each step puts the cursor at its column, the three phases in their colours and
    // the output over them.
    struct Step {
        float t;
        std::size_t interval;  // the circuit's step
        bool first;
    };
    std::vector<Step> steps;
    ForEachInterval(kM3Circuit, 0, 0, kSimulationEnd, [&](std::size_t k, float start, float next) {
        for (float t = std::max(start, 0.0f); t <= std::min(next, kSimulationEnd); t += 3)
            steps.push_back({t, k, steps.empty() || steps.back().interval != k});
    });
    auto start = [this] {
        u.stepPause = 0.15f;
        RedrawM3ULowerAxes();
    };
    // The three phases and the output, each one curve through the steps of the run.
    TimeCurve u1(c, d, tp_.PhaseColour(1)), u2(c, d, tp_.PhaseColour(2)),
        u3(c, d, tp_.PhaseColour(3)), output(c, d, g_.colVoltage);
    TimeCurve* const phases[] = {&u1, &u2, &u3};
    auto step = [&](int i) {
        const Step& s = steps[static_cast<std::size_t>(i)];
        if (s.first) ShowM3UPaths(kM3Sequences[s.interval]);
        u.cursorColumn = d.Column(s.t);
        DrawSimulationCursor();
        for (int phase = 1; phase <= 3; ++phase)
            phases[phase - 1]->Value(s.t, tp_.PhaseVoltage(phase, s.t));
        output.Value(s.t, tp_.PhaseVoltage(kM3Circuit.steps[s.interval].valves[0], s.t));
    };
    auto end = [this] {
        PlotM3UOutput();
        // The cursor back at rest beside its legend.
        u.cursorColumn = 18;
        DrawSimulationCursor();
        ShowM3UPaths(kM3RunEnd);
        DrawM3UMeanValuesAndBars();
        DrawM3UKeyHelp();
    };
    RunAutomatic(p_.rt, kRun, static_cast<int>(steps.size()) - 1, u.stepPause, start, step, end);
}

void M3Chapter::ShowM3UPaths(std::span<const PathOp<M3Segment>> ops) {
    ShowPathOps(ops, [this](M3Segment s, bool light) { DrawM3USegment(s, light); });
}

void M3Chapter::DrawM3USegment(M3Segment segment, bool light) {
    Canvas& c = p_.canvas;
    const SimValve& v = kSimValves[SegmentValve(segment) - 1];
    const int colour = light ? g_.*v.highlight : g_.colAxis;
    switch (SegmentPart(segment)) {
        case M3Part::Labels:
            p_.GTEXT(v.row - 8, 562, colour, 32, 1, v.valveLabel);
            p_.GTEXT(v.row - 8, 520, colour, 32, 1, v.phaseLabel);
            break;
        case M3Part::Winding:
            c.FillBox(482, v.row - 5, 512, v.row + 5, colour);
            break;
        case M3Part::Path:
            c.DrawPathColour(colour);
            c.DrawPath(v.path);
            c.SetColours(colour);
            symbols_.DrawDiodeRight({558, v.row});
    }
}

// The clearing box takes the cursor's legend with it: the legend is written again, so that
// it stays readable while the cursor runs. Where the cursor passes over it, the cursor
// stands in a gap of its own width cut out of the legend.
void M3Chapter::DrawSimulationCursor() {
    Canvas& c = p_.canvas;
    const int x = RoundHalfEven(u.cursorColumn);
    c.FillBox(17, 443, 456, 454, g_.colBackground);
    DrawCursorLegend();
    c.FillBox(static_cast<float>(std::max(x - 1, 17)), 443,
              static_cast<float>(std::min(x + 5, 456)), 454, g_.colBackground);
    p_.GTEXT(443, x, g_.colPrompt, 32, 0, "↑"_cp);
}

void M3Chapter::ShowB6UComparison() {
    Canvas& c = p_.canvas;
    const int axis = g_.colAxis;
    c.DrawLine(20, 220, 20, 250, axis);
    for (int y = 220; y <= 250; y += 10) c.DrawLine(18, y, 22, y, axis);
    p_.GTEXT(237, 1, g_.colVoltage, 32, 1, "500"_cp);
    // The bridge's output, each degree once (the later pair at a commutation).
    plot_.PlotOutput(kM3ULower, kB6Circuit, 0, {1, &C::colCompare, 0, 630, kNoLimit, 0, false});
    text_.DrawTexts(kComparisonLabels);
    plot_.DrawOutputLevels(kM3ULower, kB6OutputLevels);
    text_.DrawTexts(kComparisonValues, 0);
}

}  // namespace sr
