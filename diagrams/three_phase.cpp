// The time diagrams, supply voltages and star windings of the three-phase pages.
#include "diagrams/three_phase.h"

#include <cmath>

#include "base/cp437.h"
#include "diagrams/time_curve.h"

namespace sr {

namespace {

// Phase labels in the text cursor's cells (row 4), each above a crest of its phase.
struct PhaseLabel {
    int column;
    int phase;
    std::string_view text;
};
// Labels of one phase repeat 30 columns apart, and neighbouring phases stand 10 apart, a third of
// a period.
constexpr PhaseLabel kPhaseLabels[] = {
    {10, 1, "L1"_cp}, {40, 1, "L1"_cp}, {20, 2, "L2"_cp}, {50, 2, "L2"_cp}, {30, 3, "L3"_cp},
};

constexpr PlacedText kSupplyCaptions[] = {
    {22, 69, &Colours::colVoltage, 35, "Ustr=230V"_cp},
    {22, 149, &Colours::colVoltage, 35, "Ustr=230V"_cp},
    {22, 229, &Colours::colVoltage, 35, "Ustr=230V"_cp},
    {33, 62, &Colours::colVoltage, 35, "=U1N"_cp},
    {33, 142, &Colours::colVoltage, 35, "=U2N"_cp},
    {33, 222, &Colours::colVoltage, 35, "=U3N"_cp},
};

}  // namespace

int ThreePhase::PhaseColour(int phase) const {
    return g_.*kThreePhaseColours[static_cast<std::size_t>(phase - 1) % 3];
}

void ThreePhase::DrawSupplyVoltages(const TimeDiagram& upper) {
    Canvas& c = p_.canvas;
    for (const PhaseLabel& l : kPhaseLabels) {
        c.SetColours(PhaseColour(l.phase));
        c.LocateText(4, l.column);
        c.PrintText(l.text);
    }
    text_.DrawTexts(kSupplyCaptions, 0);
    c.DrawPathColour(g_.colAxis);
    PlotPhaseVoltages(upper, 1);
}

void ThreePhase::PlotPhaseVoltages(const TimeDiagram& d, float step, float uHat) {
    TimePlot(p_).PlotSupply(d, Supply{3, uHat}, kThreePhaseColours, step);
}

void ThreePhase::DrawStarWindings(Point o) {
    Canvas& c = p_.canvas;
    const int axis = g_.colAxis;
    c.DrawLine(o.x, o.y - 20, o.x, o.y + 20, axis);
    for (float r : {o.y - 20, o.y, o.y + 20}) {
        c.DrawLine(o.x, r, o.x + 15, r, axis);
        c.DrawLine(o.x + 45, r, o.x + 70, r, axis);
        c.FillBox(o.x + 15, r - 5, o.x + 45, r + 5, axis);
    }
    symbols_.DrawJunctionDot(o);
}

}  // namespace sr
