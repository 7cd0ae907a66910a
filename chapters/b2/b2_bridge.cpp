// The bridge of four valves, cut into the load circuit in place of the winding's wires, and
// the valve table of the bridge.
#include "chapters/b2/b2_chapter.h"

#include "graphics/text/cp437.h"

namespace sr {

namespace {

using C = Colours;

// The pairs fired together (B2C): V1 and V2 from α to the next firing at 180° + α, or to the
// zero at 180° under resistive load; V3 and V4 the same half a period later (and from the
// period before up to α, under inductive load only).
constexpr ConductionInterval kFiredHalves12[] = {{{0, 1}, {180, 1}, {180, 0}},
                                                 {{360, 1}, {540, 1}, {540, 0}}};
constexpr ConductionInterval kFiredHalves34[] = {{{-180, 1}, {0, 1}, {0, 0}},
                                                 {{180, 1}, {360, 1}, {360, 0}},
                                                 {{540, 1}, {720, 1}, {720, 0}}};
// The diodes of B2H: V2 while (B) is the lower terminal, V4 while (A) is. Under resistive
// load from the firing to the zero, like the thyristor in series; under inductive load also
// from the zero on, where the current free-wheels through the diode and the thyristor of
// the same leg until the other thyristor is fired.
constexpr ConductionInterval kDiodeHalves2[] = {{{0, 1}, {180, 0}},   {{0, 0}, {0, 1}, {0, 0}},
                                                {{360, 1}, {540, 0}}, {{360, 0}, {360, 1}, {360, 0}}};
constexpr ConductionInterval kDiodeHalves4[] = {{{180, 1}, {360, 0}}, {{180, 0}, {180, 1}, {180, 0}},
                                                {{540, 1}, {720, 0}}, {{540, 0}, {540, 1}, {540, 0}}};
// Each valve: its terminal ((A) +1, (B) -1) and its wire (+1 positive, -1 negative).
constexpr Valve kBridge[] = {
    {"V1", &C::colPulse, 1, kFiredHalves12, 0, 1},
    {"V2", &C::colPulse, -1, kFiredHalves12, 0, -1},
    {"V3", &C::colValves34, -1, kFiredHalves34, 0, 1},
    {"V4", &C::colValves34, 1, kFiredHalves34, 0, -1},
};
constexpr Valve kHalfControlledBridge[] = {
    {"V1", &C::colPulse, 1, kFiredHalves12, 0, 1},
    {"V2", &C::colPulse, -1, kDiodeHalves2, 0, -1},
    {"V3", &C::colValves34, -1, kFiredHalves34, 0, 1},
    {"V4", &C::colValves34, 1, kDiodeHalves4, 0, -1},
};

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
    {{33, 4}, "(A)"_cp}, {{33, 70}, "(B)"_cp}, {{78, 17}, "V1"_cp},
    {{113, 17}, "V3"_cp}, {{78, 58}, "V4"_cp}, {{113, 58}, "V2"_cp},
};

}  // namespace

const ValveTable B2Chapter::kB2Valves{kBridge, true};
const ValveTable B2Chapter::kB2HValves{kHalfControlledBridge, true};

void B2Chapter::DrawB2Bridge() {
    Canvas& c = p_.canvas;
    const float cx = g_.circuitX, cy = g_.circuitY;
    c.SetColours(g_.colAxis);
    // Open the loop between the winding and the bridge.
    c.FillBox(cx + 50, cy, cx + 70, cy + 80, g_.colBackground);

    // (A): to the winding's upper terminal, and the left leg from the upper to the lower wire.
    d_.DrawJunctionDot({cx + 70, cy + 35});
    c.DrawPath("L20NU35BR20NU35D45");
    // (B): to the winding's lower terminal, and the right leg.
    d_.DrawJunctionDot({cx + 105, cy});
    d_.DrawJunctionDot({cx + 105, cy + 45});
    c.DrawPath("L55ND35BR55NU45D35");
    d_.DrawJunctionDot({cx + 105, cy + 80});

    const Gate gate = bridgeControlled == 1 ? Gate::Drawn : Gate::None;
    for (const BridgeValve& v : kBridgeValves)
        d_.DrawValveUp({cx + v.offset.x, cy + v.offset.y}, g_.*v.colour, gate);

    for (const BridgeLabel& l : kBridgeLabels)
        p_.GTEXT(RoundHalfEven(cy + l.offset.y), RoundHalfEven(cx + l.offset.x), g_.colAxis, 32,
                 1, l.text);
}

}  // namespace sr
