// The bridge of four valves, cut into the load circuit in place of the winding's wires.
#include "chapters/b2/b2_chapter.h"

#include "graphics/text/cp437.h"

namespace sr {

namespace {

// A valve of the bridge: anchor (cathode bar centre) relative to the circuit origin.
struct BridgeValve {
    float dx, dy;
    ColourVar colour;
};
// V1, V3 (upper, towards the positive wire), V4, V2 (lower, from the negative wire).
constexpr BridgeValve kBridgeValves[] = {
    {70, 15, &Colours::colPulse},
    {105, 15, &Colours::colValves34},
    {70, 56, &Colours::colValves34},
    {105, 56, &Colours::colPulse},
};

struct BridgeLabel {
    float dy, dx;
    std::string_view text;
};
constexpr BridgeLabel kBridgeLabels[] = {
    {4, 33, "(A)"_cp}, {70, 33, "(B)"_cp}, {17, 78, "V1"_cp},
    {17, 113, "V3"_cp}, {58, 78, "V4"_cp}, {58, 113, "V2"_cp},
};

}  // namespace

// A junction: circle of radius 1 in the foreground colour, and a 3 x 3 square around its
// centre in the drawing colour; the pen stays at the centre.
void B2Chapter::DrawJunctionDot(float x, float y) {
    p_.canvas.DrawCircle(x, y, 1);
    p_.canvas.DrawPath("D1L1U2R2D2L1U1");
}

void B2Chapter::DrawValve(float x, float y, int colour, bool gate) {
    p_.canvas.SetColours(colour);
    g_.symbolX = x;
    g_.symbolY = y;
    d_.DrawDiodeUp();
    if (gate) d_.DrawGateLead();
}

void B2Chapter::DrawB2Bridge() {
    Canvas& c = p_.canvas;
    const float cx = g_.circuitX, cy = g_.circuitY;
    c.SetColours(g_.colAxis);
    // Open the loop between the winding and the bridge.
    c.FillBox(cx + 50, cy, cx + 70, cy + 80, g_.colBackground);

    // (A): to the winding's upper terminal, and the left leg from the upper to the lower wire.
    DrawJunctionDot(cx + 70, cy + 35);
    c.DrawPath("L20NU35BR20NU35D45");
    // (B): to the winding's lower terminal, and the right leg.
    DrawJunctionDot(cx + 105, cy);
    DrawJunctionDot(cx + 105, cy + 45);
    c.DrawPath("L55ND35BR55NU45D35");
    DrawJunctionDot(cx + 105, cy + 80);

    for (const BridgeValve& v : kBridgeValves)
        DrawValve(cx + v.dx, cy + v.dy, g_.*v.colour, bridgeControlled == 1);

    for (const BridgeLabel& l : kBridgeLabels)
        p_.GTEXT(Canvas::Round(cy + l.dy), Canvas::Round(cx + l.dx), g_.colAxis, 32, 1, l.text);

    g_.symbolX = 0;
    g_.symbolY = 0;
}

}  // namespace sr
