// The M3U simulation (F3): the lower diagram redrawn every 3° behind a running cursor while
// the circuit lights the conducting valve's current path, winding, diode and labels; and the
// comparison with the six-pulse bridge B6U (F6) drawn over the diagram.
#include <algorithm>

#include "chapters/m3/m3_chapter.h"
#include "base/cp437.h"

namespace sr {

namespace {

using C = Colours;

// The simulation runs to the end of the output curve.
constexpr float kSimulationEnd = 650;

// A valve of the M3U circuit as the simulation lights it.
struct SimValve {
    float row;                // winding and valve row
    ColourVar highlight;
    std::string_view path;    // current path from the star point round the load and back
    std::string_view valveLabel, phaseLabel;
};
constexpr SimValve kSimValves[] = {
    {137, &C::colValve1, "BM467,157U20R120D20R40D10L5D30R10U30L5BD30D12L160U52",
     "V1"_cp, "L1"_cp},
    {157, &C::colPower, "BM467,157R120R40D10L5D30R10U30L5BD30D12L160U52", "V2"_cp, "L2"_cp},
    {177, &C::colPulse, "BM467,177R120U20R40D10L5D30R10U30L5BD30D12L160U32", "V3"_cp, "L3"_cp},
};

constexpr PlacedText kComparisonLabels[] = {
    {218, 162, &C::colCompare, 32, "B6U zum Vergleich"_cp},
    {266, 162, &C::colVoltage, 32, "M3U"_cp},
};
constexpr PlacedLine kComparisonLines[] = {
    {420, 227, 465, 227, &C::colCompare, kDotted},   // B6U crest
    {20, 232, 465, 232, &C::colCompare, kDotted},    // B6U mean value
};
constexpr PlacedText kComparisonValues[] = {
    {224, 470, &C::colCompare, 32, "Udmax=√3∙√2∙230V=563V"_cp},
    {234, 470, &C::colCompare, 32, "Udeff≈Udi=2,350∙230V=541V"_cp},
};

}  // namespace

void M3Chapter::StartM3USimulation() {
    m.stepPause = 0.15f;
    RedrawM3ULowerAxes();
    RunM3USimulation();
    // F3 pressed during the run is not kept for a second run.
    p_.rt.DiscardPendingTrap(Key::F3);
}

void M3Chapter::RunM3USimulation() {
    Canvas& c = p_.canvas;
    Runtime& rt = p_.rt;
    const TimeDiagram& d = kM3ULower;
    // Each diode's interval in turn, its valve lit, every 3° one step: the cursor at the
    // step's column, the three phases in their colours, the output over them, the pause.
    ForEachInterval(kM3Circuit, 0, 0, kSimulationEnd, [&](std::size_t k, float start, float next) {
        const int valve = kM3Circuit.steps[k].valves[0];
        HighlightValve(valve);
        for (float t = std::max(start, 0.0f); t <= std::min(next, kSimulationEnd); t += 3) {
            const float x = d.Column(t);
            m.cursorColumn = x;
            DrawSimulationCursor();
            for (int phase = 1; phase <= 3; ++phase)
                c.SetPixel(x, d.Row(tp_.PhaseVoltage(phase, t)), tp_.PhaseColour(phase));
            c.SetPixel(x, d.Row(tp_.PhaseVoltage(valve, t)), g_.colVoltage);
            rt.Pause(m.stepPause);
        }
    });

    PlotM3UOutput();
    // The cursor back at rest beside its legend.
    m.cursorColumn = 18;
    DrawSimulationCursor();

    // V3 back to the axis colour.
    const SimValve& v3 = kSimValves[2];
    const int axis = g_.colAxis;
    auto labels = [&] {
        p_.GTEXT(169, 562, axis, 32, 1, v3.valveLabel);
        p_.GTEXT(169, 520, axis, 32, 1, v3.phaseLabel);
    };
    labels();
    c.DrawPathColour(axis);
    c.DrawPath(v3.path);
    c.SetColours(axis);
    symbols_.DrawDiodeRight({558, kCircuit.y + 20});
    c.FillBox(482, 172, 512, 182, axis);
    labels();

    DrawM3UMeanValuesAndBars();
    DrawM3UKeyHelp();
}

void M3Chapter::HighlightValve(int valve) {
    if (valve == 1) HighlightValve1();
    if (valve == 2) HighlightValve2();
    if (valve == 3) HighlightValve3();
}

void M3Chapter::HighlightValve1() {
    DrawM3UValve(3, g_.colAxis, false);
    DrawM3UValve(1, g_.*kSimValves[0].highlight, true);
}

void M3Chapter::HighlightValve2() {
    DrawM3UValve(1, g_.colAxis, false);
    DrawM3UValve(2, g_.*kSimValves[1].highlight, true);
}

void M3Chapter::HighlightValve3() {
    DrawM3UValve(2, g_.colAxis, false);
    DrawM3UValve(3, g_.*kSimValves[2].highlight, true);
}

// A restore draws the labels, the winding, the path and the diode; a highlight the path,
// the diode, the winding and the labels.
void M3Chapter::DrawM3UValve(int valve, int colour, bool highlight) {
    Canvas& c = p_.canvas;
    const SimValve& v = kSimValves[valve - 1];
    auto labels = [&] {
        p_.GTEXT(v.row - 8, 562, colour, 32, 1, v.valveLabel);
        p_.GTEXT(v.row - 8, 520, colour, 32, 1, v.phaseLabel);
    };
    auto winding = [&] { c.FillBox(482, v.row - 5, 512, v.row + 5, colour); };
    auto pathAndDiode = [&] {
        c.DrawPathColour(colour);
        c.DrawPath(v.path);
        c.SetColours(colour);
        symbols_.DrawDiodeRight({558, v.row});
    };
    if (highlight) {
        pathAndDiode();
        winding();
        labels();
    } else {
        labels();
        winding();
        pathAndDiode();
    }
}

// The clearing box takes the cursor's legend with it: the legend is written again, so that
// it stays readable while the cursor runs. Where the cursor passes over it, the cursor
// stands in a gap of its own width cut out of the legend.
void M3Chapter::DrawSimulationCursor() {
    Canvas& c = p_.canvas;
    const int x = RoundHalfEven(m.cursorColumn);
    c.FillBox(17, 443, 456, 454, g_.colBackground);
    DrawCursorLegend();
    c.FillBox(static_cast<float>(std::max(x - 1, 17)), 443, static_cast<float>(std::min(x + 5, 456)),
              454, g_.colBackground);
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
    text_.DrawLines(kComparisonLines);
    text_.DrawTexts(kComparisonValues, 0);
}

}  // namespace sr
