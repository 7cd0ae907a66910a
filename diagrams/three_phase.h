// What the three-phase chapters (M3, B6) share: the time diagrams with their voltage scale
// (65 pixels for the peak phase voltage of 325 V, 0.2 pixel per volt), the three phase
// voltages of the 230 V star supply with their labels, and the star-connected windings of
// the circuit diagrams.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "base/cp437.h"
#include "diagrams/circuit_symbols.h"
#include "diagrams/circuits.h"
#include "diagrams/page_text.h"
#include "diagrams/three_phase_axes.h"
#include "diagrams/time_diagram.h"
#include "diagrams/time_plot.h"
#include "graphics/canvas/geometry.h"

namespace sr {

// The levels of the six-pulse bridge's output on a three-phase lower diagram: its crest
// Udmax = √3·û (113 pixels, a short line at the right end) and its mean value Udi (108
// pixels), and their values, for the B6U page and the comparison on M3U.
inline constexpr OutputLevel kB6OutputLevels[] = {{113, 420, 465, &Colours::colCompare},
                                                  {108, 20, 465, &Colours::colCompare}};
inline constexpr std::string_view kB6UdmaxText = "Udmax=√3∙√2∙230V=563V"_cp;
inline constexpr PageString kB6UdiText = TextKey::b6_udi_value;

// The colours of the phases L1, L2, L3: colPrompt, colPower, colPulse.
inline constexpr ColourVar kThreePhaseColours[] = {&Colours::colPrompt, &Colours::colPower,
                                                   &Colours::colPulse};

class ThreePhase {
public:
    // Peak phase voltage in pixels.
    static constexpr float kPeakPixels = kThreePhasePeakPixels;

    explicit ThreePhase(Program& p) : p_(p), g_(p.g), text_(p), symbols_(p) {}

    // Phase voltage of phase 1, 2 or 3 in pixels at the angle t in degrees: uHat times
    // sin(t - (phase - 1)·2π/3), with the program's single-precision π.
    float PhaseVoltage(int phase, float t, float uHat = kPeakPixels) const {
        return PhaseAlong(phase, uHat).At(t);
    }
    // The same along a curve, the phase's sines looked up once.
    PhaseVoltageAlong PhaseAlong(int phase, float uHat = kPeakPixels) const {
        return {Supply{3, uHat}, phase, g_.PI};
    }
    // The colour of a phase (kThreePhaseColours).
    int PhaseColour(int phase) const;

    // The supply on the upper diagram: the phase labels above the crests, the
    // "Ustr=230V" / "=UkN" captions, and the three phase voltages one pixel per degree up to
    // the diagram's end angle. Leaves the drawing colour at colAxis.
    void DrawSupplyVoltages(const TimeDiagram& upper);
    // The three phase voltages on a diagram from t = 0 to its end angle in steps of `step`
    // degrees, each in its phase colour (dotted at 3°, continuous at 1°).
    // (uHat: the peak in pixels, half of it where a diagram is drawn at half the scale.)
    void PlotPhaseVoltages(const TimeDiagram& d, float step, float uHat = kPeakPixels);

    // The star-connected secondary windings: the star line at column origin.x from row
    // origin.y - 20 to origin.y + 20, three filled winding boxes from origin.x + 15 to
    // origin.x + 45 with their leads out to origin.x + 70, and the star point's junction dot
    // at origin. Lines in colAxis, the dot in the drawing colour.
    void DrawStarWindings(Point origin);

private:
    Program& p_;
    GlobalState& g_;
    PageText text_;
    CircuitSymbols symbols_;
};

}  // namespace sr
