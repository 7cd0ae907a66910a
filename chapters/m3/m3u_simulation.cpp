// The M3U simulation (F3): the lower diagram redrawn every 3° behind a running cursor while
// the circuit lights the conducting valve's current path, winding, diode and labels; and the
// comparison with the six-pulse bridge B6U (F6) drawn over the diagram.
#include <algorithm>

#include "chapters/m3/m3_chapter.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

using C = Colours;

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

// The line-to-line voltage a six-pulse bridge puts out, one 60° interval each, starting at
// -30°: the phase pair (a, b) of ua - ub.
struct PhasePair {
    int a, b;
};
constexpr PhasePair kB6Pairs[] = {{3, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 1}, {3, 1}};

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
    // One step: the cursor at the step's column, the three phases in their colours (the one
    // given as `onOutput` in colVoltage instead), then the output over them, and the pause.
    auto step = [&](float t, int onOutput, int output) {
        const float x = ThreePhase::Column(t);
        m.cursorColumn = x;
        DrawSimulationCursor();
        for (int phase = 1; phase <= 3; ++phase)
            c.SetPixel(x, 340 - tp_.PhaseVoltage(phase, t, m.uHat),
                       phase == onOutput ? g_.colVoltage : tp_.PhaseColour(phase));
        if (output > 0) c.SetPixel(x, 340 - tp_.PhaseVoltage(output, t, m.uHat), g_.colVoltage);
        rt.Pause(m.stepPause);
    };

    HighlightValve3();
    for (float t = 0; t <= 30; t += 3) step(t, 3, 0);
    for (int k = 1; k <= 5; ++k) {
        const int valve = (k - 1) % 3 + 1;
        HighlightValve(valve);
        const float start = 30.0f + 120.0f * static_cast<float>(k - 1);
        for (float t = start; t <= start + 120; t += 3) step(t, 0, valve);
    }
    HighlightValve3();
    for (float t = 630; t <= 650; t += 3) step(t, 3, 0);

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
    d_.DrawDiodeRight({558, g_.circuitY + 20});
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
        d_.DrawDiodeRight({558, v.row});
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
    for (int degree = 0; degree <= 630; ++degree) {
        const float t = static_cast<float>(degree);
        const PhasePair& pair = kB6Pairs[((degree + 30) / 60) % 6];
        const float u = tp_.PhaseVoltage(pair.a, t, m.uHat) - tp_.PhaseVoltage(pair.b, t, m.uHat);
        c.SetPixel(ThreePhase::Column(t), 340 - u, g_.colCompare);
    }
    d_.DrawTexts(kComparisonLabels);
    d_.DrawLines(kComparisonLines);
    d_.DrawTexts(kComparisonValues, 0);
}

}  // namespace sr
