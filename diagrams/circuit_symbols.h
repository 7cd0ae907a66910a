// The small line drawings the circuit diagrams are built from: diodes, thyristor, gate lead,
// valves, junction dots and the load circuit with winding, resistor RL and the voltage
// arrows U1 and Ud. Each takes its anchor as an argument.
#pragma once

#include "diagrams/load.h"
#include "graphics/canvas/geometry.h"
#include "shell/program.h"

namespace sr {

// Where the parts of a current-carrying load stand on a circuit's load branch: the branch's
// wire column; the smoothing choke Ld, a filled block on the lead above the resistor; the
// machine's source E, a circle on the lead below it that the wire runs through, with its
// "+" at the top right; the labels (font 32); and the resistor's label for each kind.
struct LoadParts {
    float column;
    float chokeTop, chokeBottom;
    float sourceRow, sourceRadius;
    Point chokeLabel, sourceLabel;
    int labelSpacing;
    // The resistor's label: where the resistive picture has it (its font and spacing), and
    // where the current-carrying kinds write "RL" or "Ra" (font 32, labelSpacing).
    Point resistorLabel;
    int resistorFont, resistorSpacing;
    Rect resistorLabelArea;
    Point currentResistorLabel;
};

// The valve symbols' gate: none (diode), drawn (thyristor), or erased where one was drawn.
enum class Gate { None, Drawn, Erased };

class CircuitSymbols {
public:
    explicit CircuitSymbols(Program& p) : p_(p), g_(p.g) {}

    // Diode conducting to the right, anchor = centre of the cathode bar; current colour.
    void DrawDiodeRight(Point anchor);
    // Diode conducting upwards, anchor = centre of the cathode bar; current colour.
    void DrawDiodeUp(Point anchor);
    // The gate that makes DrawDiodeUp at the same anchor a thyristor; current colour.
    void DrawGateLead(Point anchor);
    // Thyristor conducting to the right, anchor = middle of the anode side; sets colAxis.
    void DrawThyristorRight(Point anchor);
    // An upward valve in `colour`: the diode with its gate drawn, erased or none. An erased
    // gate is drawn in colBackground first and the diode over it, so that the erasing stroke,
    // which starts on the cathode bar, leaves the bar whole.
    void DrawValveUp(Point anchor, int colour, Gate gate);
    // A junction: circle of radius 1 in the foreground colour, and a 3 x 3 square around its
    // centre in the drawing colour; the pen stays at the centre.
    void DrawJunctionDot(Point centre);
    // Supply winding, load loop, RL and the voltage arrows, origin = left end of the upper
    // wire; the graphics cursor must stand at origin + (10, 80), where the loop starts.
    void DrawLoadCircuit(Point origin);
    // The load branch for a kind of load: the resistor's label ("RL", with the machine
    // "Ra"), with a current-carrying load the choke Ld, with the machine its source E; the
    // parts of another kind erased as the chapter entry left the canvas.
    void DrawLoadParts(const LoadParts& parts, LoadKind kind);

private:
    void DrawVoltageArrow(float column, float bottom);

    Program& p_;
    GlobalState& g_;
};

}  // namespace sr
