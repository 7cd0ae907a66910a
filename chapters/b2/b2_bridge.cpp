// The bridge of four valves, cut into the load circuit in place of the winding's wires.
#include "base/cp437.h"
#include "chapters/b2/b2_chapter.h"

namespace sr {

namespace {

using C = Colours;

// A valve of the bridge: anchor (cathode bar centre) relative to the circuit origin.
struct BridgeValve {
    Point offset;
    ColourVar colour;
};
// V1, V3 (upper, towards the positive wire), V4, V2 (lower, from the negative wire).
constexpr BridgeValve kBridgeValves[] = {
    {{70, 15}, &C::colPulse},
    {{105, 15}, &C::colValves34},
    {{70, 56}, &C::colValves34},
    {{105, 56}, &C::colPulse},
};

struct BridgeLabel {
    Point offset;
    std::string_view text;
};
constexpr BridgeLabel kBridgeLabels[] = {
    {{33, 4}, "(A)"_cp},  {{33, 70}, "(B)"_cp}, {{78, 17}, "V1"_cp},
    {{113, 17}, "V3"_cp}, {{78, 58}, "V4"_cp},  {{113, 58}, "V2"_cp},
};

}  // namespace

void B2Chapter::DrawB2Bridge(Point origin) {
    Canvas& c = p_.canvas;
    const float cx = origin.x, cy = origin.y;
    c.SetColours(g_.colAxis);
    // Open the loop between the winding and the bridge.
    c.FillBox(cx + 50, cy, cx + 70, cy + 80, g_.colBackground);

    // (A): to the winding's upper terminal, and the left leg from the upper to the lower wire.
    symbols_.DrawJunctionDot({cx + 70, cy + 35});
    c.DrawPath("L20NU35BR20NU35D45");
    // (B): to the winding's lower terminal, and the right leg.
    symbols_.DrawJunctionDot({cx + 105, cy});
    symbols_.DrawJunctionDot({cx + 105, cy + 45});
    c.DrawPath("L55ND35BR55NU45D35");
    symbols_.DrawJunctionDot({cx + 105, cy + 80});

    const Gate gate = bridgeControlled ? Gate::Drawn : Gate::None;
    for (const BridgeValve& v : kBridgeValves)
        symbols_.DrawValveUp({cx + v.offset.x, cy + v.offset.y}, g_.*v.colour, gate);

    for (const BridgeLabel& l : kBridgeLabels)
        p_.GTEXT(RoundHalfEven(cy + l.offset.y), RoundHalfEven(cx + l.offset.x), g_.colAxis, 32, 1,
                 l.text);
}

}  // namespace sr
