// The time diagrams, supply voltages and star windings of the three-phase pages.
#include "diagrams/three_phase.h"

#include <cmath>

#include "graphics/text/cp437.h"

namespace sr {

namespace {

struct AxisLabel {
    float dy;   // row relative to the label row of its group
    float x;
    ColourVar colour;
    int spacing;
    std::string_view text;
};

constexpr AxisLabel kAngleLabels[] = {
    {0, 22, &Colours::colAxis, 1, "0"_cp},   {0, 75, &Colours::colAxis, 1, "90"_cp},
    {0, 132, &Colours::colAxis, 1, "180"_cp}, {0, 190, &Colours::colAxis, 1, "270"_cp},
    {0, 250, &Colours::colAxis, 1, "360"_cp},
};
// The unit U/V stacked as a fraction; its bar is drawn unbroken like a formula's.
constexpr AxisLabel kUnitLabels[] = {
    {0, 7, &Colours::colVoltage, 1, "U"_cp},
    {11, 7, &Colours::colVoltage, 1, "V"_cp},
};
constexpr float kUnitBarRow = 5, kUnitBarColumn = 3;
constexpr AxisLabel kScaleLabels[] = {
    {0, 2, &Colours::colVoltage, 0, "300"_cp},
    {20, 2, &Colours::colVoltage, 0, "200"_cp},
    {40, 2, &Colours::colVoltage, 0, "100"_cp},
};
// At half the scale: the positive peak's label left of the axis, the negative one right of
// it, where the minus sign has room.
constexpr AxisLabel kHalfScaleLabels[] = {
    {0, 2, &Colours::colVoltage, 0, "300"_cp},
    {60, 23, &Colours::colVoltage, 0, "-300"_cp},
};

// Phase labels in the text cursor's cells (row 4), each above a crest of its phase.
struct PhaseLabel {
    int column;
    int phase;
    std::string_view text;
};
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

constexpr ColourVar kPhaseColours[] = {&Colours::colPrompt, &Colours::colPower,
                                       &Colours::colPulse};

}  // namespace

void ThreePhase::DrawAxes(const ThreePhaseDiagram& d) {
    Canvas& c = p_.canvas;
    const int axis = g_.colAxis;
    c.DrawLine(20, d.axisTop, 20, d.axisBottom, axis);
    for (int y = d.tickFirst; y <= d.tickLast; y += 10) c.DrawLine(18, y, 22, y, axis);
    c.DrawLine(20, d.zeroRow, d.timeAxisEnd, d.zeroRow, axis);
    for (int x = d.timeTickFirst; x <= d.timeTickLast; x += 20)
        c.DrawLine(x, d.zeroRow - 2, x, d.zeroRow + 2, axis);
    for (int x = d.gridFirst; x <= 440; x += 20)
        c.DrawLine(x, d.gridTop, x, d.gridBottom, axis, LineForm::Line, kDotted);

    p_.GTEXT(d.arrow.y, d.arrow.x, axis, 32, 1, "↑"_cp);
    for (const AxisLabel& l : kAngleLabels)
        p_.GTEXT(d.angleRow + l.dy, l.x, g_.*l.colour, 35, l.spacing, l.text);
    d_.DrawTimeAxisArrow(d.angleRow, 410);
    for (const AxisLabel& l : kUnitLabels)
        p_.GTEXT(d.unitRow + l.dy, l.x, g_.*l.colour, 32, l.spacing, l.text);
    const PlacedText bar{d.unitRow + kUnitBarRow, kUnitBarColumn, &Colours::colVoltage, 32, "──"_cp};
    d_.DrawFormulaTexts(std::span(&bar, 1));
    for (const AxisLabel& l : d.scale == 1 ? std::span<const AxisLabel>(kScaleLabels) : std::span<const AxisLabel>(kHalfScaleLabels))
        p_.GTEXT(d.scaleRow + l.dy, l.x, g_.*l.colour, 32, l.spacing, l.text);
    p_.GTEXT(d.zeroLabelRow, 12, g_.colVoltage, 32, 1, "0"_cp);
}

int ThreePhase::PhaseColour(int phase) const { return g_.*kPhaseColours[(phase - 1) % 3]; }

void ThreePhase::DrawSupplyVoltages(float endAngle) {
    Canvas& c = p_.canvas;
    for (const PhaseLabel& l : kPhaseLabels) {
        c.SetColours(PhaseColour(l.phase));
        c.LocateText(4, l.column);
        c.PrintText(l.text);
    }
    d_.DrawTexts(kSupplyCaptions, 0);
    c.DrawPathColour(g_.colAxis);
    PlotPhaseVoltages(110, endAngle, 1);
}

void ThreePhase::PlotPhaseVoltages(float zeroRow, float endAngle, float step, float uHat) {
    Canvas& c = p_.canvas;
    ForEachAngle(kTimeBase.Ending(endAngle), step, [&](float t, float x) {
        for (int phase = 1; phase <= 3; ++phase)
            c.SetPixel(x, zeroRow - PhaseVoltage(phase, t, uHat), PhaseColour(phase));
    });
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
    DrawConnectionDot({o.x + 1, o.y});
}

void ThreePhase::DrawConnectionDot(Point at) {
    p_.canvas.SetPixel(at.x, at.y, g_.colAxis);
    p_.canvas.DrawPath("U1L2D2R2U1");
}

}  // namespace sr
