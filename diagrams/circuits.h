// The circuits of the program as tables of the circuit model: the supply, and for each step
// of a period where it is fired at α = 0, the voltage it puts on the load and its valves.
#pragma once

#include "diagrams/circuit.h"

namespace sr {

// The peak phase voltage of the three-phase pages in pixels: 325 V at 0.2 pixel per volt.
inline constexpr float kThreePhasePeakPixels = 65;

// M1: one valve V1 on the supply u (values relative to its peak), fired at α; the page
// draws the firing instant itself still blocked.
inline constexpr OutputStep kM1OutputSteps[] = {{0, {1}, {1, 0}}};
inline constexpr Circuit kM1Circuit{{1, 1}, kM1OutputSteps, {0, 2}, false};

// B2: V1 with V2 put the positive half-wave on the load, V3 with V4 the negative one, turned.
inline constexpr OutputStep kB2OutputSteps[] = {
    {0, {1, 0, 1}, {1, 2}},
    {180, {1, 0, -1}, {3, 4}},
};
inline constexpr Circuit kB2Circuit{{1, 1}, kB2OutputSteps, {0, 2}};
// B2H, half-controlled: V1 and V3 thyristors, V2 and V4 diodes. From each zero of the supply
// to the next firing the current (under inductive load) free-wheels through the leg whose
// thyristor still conducts and whose diode has taken over: V3 with V2 from 0°, V1 with V4
// from 180°; the load sees no voltage there. Under resistive load no current flows then, and
// the half-controlled bridge draws the same as B2C.
inline constexpr OutputStep kB2HOutputSteps[] = {
    {0, kNoVoltage, {3, 2}, 0},
    {0, {1, 0, 1}, {1, 2}},
    {180, kNoVoltage, {1, 4}, 0},
    {180, {1, 0, -1}, {3, 4}},
};
inline constexpr Circuit kB2HCircuit{{1, 1}, kB2HOutputSteps, {0, 2}};

// M3: each valve conducts while its phase is the highest: V1 (L1) from 30°, V2 (L2) from
// 150°, V3 (L3) from 270°. Above α = 30° the current has gaps.
inline constexpr OutputStep kM3OutputSteps[] = {
    {30, {1}, {1, 0}},
    {150, {2}, {2, 0}},
    {270, {3}, {3, 0}},
};
inline constexpr Circuit kM3Circuit{
    {3, kThreePhasePeakPixels}, kM3OutputSteps, {30, 1.7320508f /* √3 */}};

// B6: the pair between the phases with the largest difference: an upper valve (V1, V3, V5
// on L1, L2, L3) joins the highest phase to the + rail, a lower one (V4, V6, V2 on L1, L2,
// L3) the lowest to the − rail; six steps of 60°, the first from −30°. Above α = 60° the
// current has gaps.
inline constexpr OutputStep kB6OutputSteps[] = {
    {-30, {3, 2}, {5, 6}}, {30, {1, 2}, {1, 6}},  {90, {1, 3}, {1, 2}},
    {150, {2, 3}, {3, 2}}, {210, {2, 1}, {3, 4}}, {270, {3, 1}, {5, 4}},
};
inline constexpr Circuit kB6Circuit{{3, kThreePhasePeakPixels}, kB6OutputSteps, {60, 1}};

}  // namespace sr
