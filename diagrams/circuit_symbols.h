// The small line drawings the circuit diagrams are built from: diodes, thyristor, gate lead,
// valves, junction dots and the load circuit with winding, resistor RL and the voltage
// arrows U1 and Ud. Each takes its anchor as an argument.
#pragma once

#include "graphics/canvas/geometry.h"
#include "shell/program.h"

namespace sr {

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

private:
    void DrawVoltageArrow(float column, float bottom);

    Program& p_;
    GlobalState& g_;
};

}  // namespace sr
