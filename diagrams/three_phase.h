// What the three-phase chapters (M3, B6) share: the time diagrams with their voltage scale
// (65 pixels for the peak phase voltage of 325 V, 0.2 pixel per volt), the three phase
// voltages of the 230 V star supply with their labels, and the star-connected windings of
// the circuit diagrams.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "diagrams/diagrams.h"
#include "diagrams/kept_angles.h"
#include "graphics/canvas/geometry.h"

namespace sr {

// The angle labels of the three-phase time diagrams.
inline constexpr AxisLabel kThreePhaseAngleLabels[] = {
    {0, 22, "0"}, {0, 75, "90"}, {0, 132, "180"}, {0, 190, "270"}, {0, 250, "360"},
};

// Where one three-phase time diagram puts its axes, ticks, grid lines and labels. The
// voltage axis stands at column 20, the grid lines every 20 columns up to 440.
struct ThreePhaseDiagram {
    float zeroRow;                    // time axis (zero line)
    float axisTop, axisBottom;        // voltage axis (20, top)-(20, bottom)
    int tickFirst, tickLast;          // voltage ticks (18, y)-(22, y), every 10 rows
    float timeAxisEnd;                // time axis (20, zero)-(end, zero)
    int timeTickFirst, timeTickLast;  // time ticks (x, zero - 2)-(x, zero + 2), every 20
                                      // columns; none when first > last
    int gridFirst;                    // dotted grid lines from this column to 440
    float gridTop, gridBottom;
    Point arrow;                      // glyph 24 at the top of the voltage axis (font 32)
    float angleRow;                   // "0" ... "360" and the t/° label
    float unitRow;                    // "U" of the unit fraction; the bar 5, "V" 11 rows lower
    float scaleRow;                   // "300"; "200" and "100" 20 and 40 rows lower
    float zeroLabelRow;               // "0" at column 12
    // The voltage scale: 1 for 0.2 pixel per volt ("300", "200", "100"), 0.5 for half that,
    // where the diagram shows negative voltages too ("300" and "-300" beside the axis).
    float scale = 1;
};

// The upper diagram of the M3 and B6 pages differ only in extents; both chapters give theirs.
class ThreePhase {
public:
    // Peak phase voltage in pixels.
    static constexpr float kPeakPixels = 65;

    explicit ThreePhase(Program& p) : p_(p), g_(p.g), d_(p) {}

    // Column of the angle t (degrees) in every three-phase diagram: INT(2t/3 + 20).
    static float Column(float t) { return kTimeBase.Column(t); }
    // Column of an instant at `angle` without INT: 2·angle/3 + 20.
    static float ExactColumn(float angle) { return kTimeBase.ExactColumn(angle); }
    // The time base of the three-phase diagrams: 0° at column 20, 240 pixels per period.
    static constexpr TimeDiagram kTimeBase{110, 20, 645};

    // Axes, ticks, dotted grid and labels of a three-phase time diagram; clears nothing.
    void DrawAxes(const ThreePhaseDiagram& d);

    // Phase voltage of phase 1, 2 or 3 in pixels at the angle t in degrees: uHat times
    // sin(t - (phase - 1)·2π/3), with the program's single-precision π.
    // Inline: the pages compute it at every point of their curves.
    float PhaseVoltage(int phase, float t, float uHat = kPeakPixels) const {
        const float pi = g_.PI;
        auto sine = [phase, pi](float angle) {
            float shift = 0;
            if (phase == 2) shift = (2.0f / 3.0f) * pi;
            if (phase == 3) shift = (4.0f / 3.0f) * pi;
            return std::sin(angle * 2.0f * pi / 360.0f - shift);
        };
        if (phase < 1 || phase > 3) return uHat * sine(t);
        return uHat * keptSines_[static_cast<std::size_t>(phase - 1)].At(t, pi, sine);
    }
    // The colour of a phase: L1 colPrompt, L2 colPower, L3 colPulse.
    int PhaseColour(int phase) const;

    // The supply of the upper diagram (zero row 110): the phase labels above the crests, the
    // "Ustr=230V" / "=UkN" captions, and the three phase voltages one pixel per degree from
    // 0 to `endAngle`. Leaves the drawing colour at colAxis.
    void DrawSupplyVoltages(float endAngle);
    // The three phase voltages at `zeroRow` from t = 0 to `endAngle` in steps of `step`
    // degrees, each in its phase colour (dotted at 3°, continuous at 1°).
    void PlotPhaseVoltages(float zeroRow, float endAngle, float step, float uHat = kPeakPixels);

    // The star-connected secondary windings: the star line at column origin.x from row
    // origin.y - 20 to origin.y + 20, three filled winding boxes from origin.x + 15 to
    // origin.x + 45 with their leads out to origin.x + 70, and the star point's dot at
    // (origin.x + 1, origin.y). Lines in colAxis, the dot in the drawing colour.
    void DrawStarWindings(Point origin);
    // A junction dot: a pixel in colAxis and a 3 x 3 ring around it in the drawing colour.
    void DrawConnectionDot(Point at);

private:
    Program& p_;
    GlobalState& g_;
    Diagrams d_;
    mutable std::array<KeptAngles, 3> keptSines_;   // of each phase
};

}  // namespace sr
