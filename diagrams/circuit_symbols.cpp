// The small line drawings the circuit diagrams are built from: diodes, thyristor, gate lead,
// valves, junction dots and the load circuit with winding, resistor RL and the voltage
// arrows U1 and Ud. Each takes its anchor as an argument.
#include "diagrams/circuit_symbols.h"

#include "base/cp437.h"

namespace sr {

void CircuitSymbols::DrawDiodeRight(Point a) {
    Canvas& c = p_.canvas;
    const float x = a.x, y = a.y;
    c.DrawLine(x, y - 6, x, y + 6);            // cathode bar
    c.DrawLine(x - 11, y - 6, x - 11, y + 6);  // anode side of the triangle
    c.DrawLine(x - 11, y - 6, x, y);
    c.DrawLine(x - 11, y + 6, x, y);
}

void CircuitSymbols::DrawDiodeUp(Point a) {
    Canvas& c = p_.canvas;
    const float x = a.x, y = a.y;
    c.DrawLine(x - 6, y, x + 6, y);            // cathode bar
    c.DrawLine(x - 6, y + 11, x + 6, y + 11);  // base of the triangle
    c.DrawLine(x - 6, y + 11, x, y);
    c.DrawLine(x + 6, y + 11, x, y);
}

void CircuitSymbols::DrawGateLead(Point a) {
    Canvas& c = p_.canvas;
    const float x = a.x, y = a.y;
    c.DrawLine(x, y, x + 3, y - 4);
    c.DrawLine(x + 3, y - 4, x + 7, y - 4);
}

void CircuitSymbols::DrawThyristorRight(Point a) {
    Canvas& c = p_.canvas;
    const float x = a.x, y = a.y;
    c.SetColours(g_.colAxis);
    c.DrawLine(x, y - 6, x, y + 6);            // anode side
    c.DrawLine(x + 11, y - 6, x + 11, y + 6);  // cathode bar
    c.DrawLine(x, y - 6, x + 17, y + 3);       // upper flank, running on as the gate lead
    c.DrawLine(x, y + 6, x + 10, y);           // lower flank
    c.DrawLine(x + 17, y + 3, x + 17, y + 6);  // end of the gate lead
}

void CircuitSymbols::DrawValveUp(Point anchor, int colour, Gate gate) {
    Canvas& c = p_.canvas;
    if (gate == Gate::Erased) {
        c.SetColours(g_.colBackground);
        DrawGateLead(anchor);
        c.SetColours(colour);
        DrawDiodeUp(anchor);
        return;
    }
    c.SetColours(colour);
    DrawDiodeUp(anchor);
    if (gate == Gate::Drawn) DrawGateLead(anchor);
}

void CircuitSymbols::DrawJunctionDot(Point centre) {
    p_.canvas.DrawCircle(centre.x, centre.y, 1);
    p_.canvas.DrawPath("D1L1U2R2D2L1U1");
}

void CircuitSymbols::DrawVoltageArrow(float a, float b) {
    Canvas& c = p_.canvas;
    c.DrawLine(a, b - 70, a, b);
    c.DrawLine(a, b, a - 2, b - 7);
    c.DrawLine(a, b, a + 2, b - 7);
    c.DrawLine(a - 2, b - 7, a + 2, b - 7);
    c.DrawLine(a - 1, b - 6, a + 1, b - 6);
}

void CircuitSymbols::DrawLoadCircuit(Point origin) {
    Canvas& c = p_.canvas;
    const float cx = origin.x, cy = origin.y;
    c.SetColours(g_.colAxis);
    p_.GTEXT(RoundHalfEven(cy + 5), 623, g_.colAxis, 35, 1, "RL"_cp);
    // From the lower left corner of the loop: winding, upper wire, resistor, lower wire.
    c.DrawPathColour(g_.colAxis);
    c.DrawPath("U15L6U50R12D50L6BU50U15R143D20L6D40R12U40L6BD40D20L143");
    c.FloodFill(cx + 12, cy + 60, g_.colAxis, g_.colAxis);  // the winding, filled
    c.SetColours(g_.colVoltage);
    DrawVoltageArrow(cx + 25, cy + 75);
    p_.GTEXT(RoundHalfEven(cy + 35), RoundHalfEven(cx + 31), g_.colVoltage, 31, 1, "U1"_cp);
    DrawVoltageArrow(cx + 138, cy + 75);
    p_.GTEXT(RoundHalfEven(cy + 35), RoundHalfEven(cx + 119), g_.colVoltage, 31, 1, "Ud"_cp);
    c.SetColours(g_.colAxis);
}

void CircuitSymbols::DrawLoadParts(const LoadParts& q, LoadKind kind) {
    Canvas& c = p_.canvas;
    constexpr int kCleared = 0;  // the canvas as the chapter entry left it
    const float x = q.column, r = q.sourceRadius;
    // Erase every part, then the leads come back whole.
    c.FillBox(x - 3, q.chokeTop, x + 3, q.chokeBottom, kCleared);
    c.FillBox(x - r - 1, q.sourceRow - r - 1, x + r + 5, q.sourceRow + r + 1, kCleared);
    c.FillBox(q.chokeLabel.x, q.chokeLabel.y, q.chokeLabel.x + 11, q.chokeLabel.y + 7, kCleared);
    c.FillBox(q.sourceLabel.x, q.sourceLabel.y, q.sourceLabel.x + 5, q.sourceLabel.y + 7, kCleared);
    c.FillBox(q.resistorLabelArea, kCleared);
    c.FillBox(q.currentResistorLabel.x, q.currentResistorLabel.y, q.currentResistorLabel.x + 12,
              q.currentResistorLabel.y + 7, kCleared);
    c.DrawLine(x, q.chokeTop, x, q.chokeBottom, g_.colAxis);
    c.DrawLine(x, q.sourceRow - r - 1, x, q.sourceRow + r + 1, g_.colAxis);
    if (kind == LoadKind::Resistive) {
        p_.GTEXT(q.resistorLabel.y, q.resistorLabel.x, g_.colAxis, q.resistorFont,
                 q.resistorSpacing, "RL"_cp);
        return;
    }
    const bool machine = kind == LoadKind::Machine;
    p_.GTEXT(q.currentResistorLabel.y, q.currentResistorLabel.x, g_.colAxis, 32, q.labelSpacing,
             machine ? "Ra"_cp : "RL"_cp);
    c.FillBox(x - 2, q.chokeTop + 2, x + 2, q.chokeBottom - 2, g_.colAxis);
    p_.GTEXT(q.chokeLabel.y, q.chokeLabel.x, g_.colAxis, 32, q.labelSpacing, "Ld"_cp);
    if (machine) {
        c.DrawCircle(x, q.sourceRow, r, g_.colAxis);
        p_.GTEXT(q.sourceLabel.y, q.sourceLabel.x, g_.colAxis, 32, q.labelSpacing, "E"_cp);
        // Its + at the top right: the machine's E stands against Ud.
        const float px = x + r + 3, py = q.sourceRow - r;
        c.DrawLine(px - 1, py, px + 1, py, g_.colCurrent);
        c.DrawLine(px, py - 1, px, py + 1, g_.colCurrent);
    }
}

}  // namespace sr
