// The six-step table of the six-pulse bridge and what hangs on it: the valves, the current
// path segments of the bridge drawing, and the position-to-pair rule of the simulations.
// Every B6 drawing (current-flow table, output voltages, conduction bars, lit paths) and
// both simulations read these tables; nothing else says which valves conduct when.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/cp437.h"
#include "diagrams/circuits.h"
#include "diagrams/current_paths.h"
#include "diagrams/time_plot.h"

namespace sr {

// The ten path segments the bridge is cut into (lit or dim as a whole).
enum class B6Segment : std::uint8_t {
    L1Line,
    L2Line,
    L3Line,
    V1Path,
    V3Path,
    V5Path,
    V4Path,
    V6Path,
    V2Path,
    Load,
};
inline constexpr int kB6SegmentCount = 10;

// One drawing of a conduction step: a segment lit (colHighlight) or dimmed (colAxis).
using B6PathOp = PathOp<B6Segment>;

// One 60° step: the valve joining the phase with the highest voltage to the + rail, the one
// joining the phase with the lowest voltage to the - rail, those two phases (1..3; the output
// voltage is u(from) - u(to)), and the seven segment drawings that switch the circuit over
// from the previous step. Each step dims only what the previous step had and this one has
// not, before the lit segments that share a wire with it, so shared wires end lit.
struct B6Step {
    int upperValve, lowerValve;
    int fromPhase, toPhase;
    std::array<B6PathOp, 7> sequence;
};

namespace b6 {
using S = B6Segment;
}  // namespace b6

// The switch-over sequence of each step of the bridge (diagrams/circuits.h), in the steps'
// order: step 0 (V5, V6) from −30° to 30°, then every 60° the next.
inline constexpr std::array<std::array<B6PathOp, 7>, 6> kB6Sequences = {{
    {Light(b6::S::L3Line), Light(b6::S::V5Path), Light(b6::S::Load), Dim(b6::S::V4Path),
     Light(b6::S::V6Path), Dim(b6::S::L1Line), Light(b6::S::L2Line)},
    {Dim(b6::S::L3Line), Light(b6::S::L1Line), Dim(b6::S::V5Path), Light(b6::S::V1Path),
     Light(b6::S::Load), Light(b6::S::V6Path), Light(b6::S::L2Line)},
    {Light(b6::S::L1Line), Light(b6::S::V1Path), Light(b6::S::Load), Dim(b6::S::V6Path),
     Light(b6::S::V2Path), Dim(b6::S::L2Line), Light(b6::S::L3Line)},
    {Dim(b6::S::L1Line), Light(b6::S::L2Line), Dim(b6::S::V1Path), Light(b6::S::V3Path),
     Light(b6::S::Load), Light(b6::S::V2Path), Light(b6::S::L3Line)},
    {Light(b6::S::L2Line), Light(b6::S::V3Path), Light(b6::S::Load), Dim(b6::S::V2Path),
     Light(b6::S::V4Path), Dim(b6::S::L3Line), Light(b6::S::L1Line)},
    {Dim(b6::S::L2Line), Light(b6::S::L3Line), Dim(b6::S::V3Path), Light(b6::S::V5Path),
     Light(b6::S::Load), Light(b6::S::V4Path), Light(b6::S::L1Line)},
}};

// The six-step table: the valves and phases of each step from the circuit, with its sequence.
inline constexpr std::array<B6Step, 6> kB6Steps = [] {
    std::array<B6Step, 6> steps{};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const OutputStep& s = kB6Circuit.steps[k];
        steps[k] = {s.valves[0], s.valves[1], s.voltage.a, s.voltage.b, kB6Sequences[k]};
    }
    return steps;
}();

// The step of the 60° interval k of the diagram window: interval 0 is 0°..30°, interval
// k >= 1 runs from 30 + 60(k - 1) to 90 + 60(k - 1) degrees.
constexpr int B6IntervalStep(int interval) {
    return interval % 6;
}

// A valve of the bridge. Upper valves (V1, V3, V5) join their phase to the + rail, lower
// ones (V4, V6, V2) the - rail to their phase; each column holds one upper and one lower.
struct B6Valve {
    int number;
    int phase;
    bool upper;
    float column;           // 536, 566, 596
    ColourVar labelColour;  // circuit label, bar-row label
    ColourVar barColour;    // conduction bars of the B6U page
    B6Segment path;
};

// In the order of the bar rows (V1, V3, V5, V2, V4, V6), each row 8 pixels below the last.
inline constexpr std::array<B6Valve, 6> kB6Valves = {{
    {1, 1, true, 536, &Colours::colPrompt, &Colours::colValve1, B6Segment::V1Path},
    {3, 2, true, 566, &Colours::colValve3, &Colours::colValve3, B6Segment::V3Path},
    {5, 3, true, 596, &Colours::colPulse, &Colours::colPulse, B6Segment::V5Path},
    {2, 3, false, 596, &Colours::colCurrent, &Colours::colCurrent, B6Segment::V2Path},
    {4, 1, false, 536, &Colours::colValve4, &Colours::colValve4, B6Segment::V4Path},
    {6, 2, false, 566, &Colours::colCompare, &Colours::colCompare, B6Segment::V6Path},
}};

// The valve labels, by valve number.
inline constexpr std::string_view kB6ValveNames[] = {"",      "V1"_cp, "V2"_cp, "V3"_cp,
                                                     "V4"_cp, "V5"_cp, "V6"_cp};
// The phase names of the current-flow tables, by phase number.
inline constexpr std::string_view kB6PhaseNames[] = {"", "L1"_cp, "L2"_cp, "L3"_cp};

// The natural start φ of a valve (degrees, 0..359): V1 30°, V2 90°, ... V6 330°. It conducts
// for 120° from there, repeating every 360°.
constexpr float B6NaturalStart(int valve) {
    constexpr float period[] = {0};
    const float start = ValveRuns<1>(kB6Circuit, valve, period)[0].start.base;
    return start < 0 ? start + 360 : start;
}

// A path segment: drawn from its start point with a drawing-language string; the three
// supply lines also fill their winding box in the same colour.
struct B6PathSegment {
    float x, y;
    std::string_view path;
    bool winding;
    float wx1, wy1, wx2, wy2;
};

// Indexed by B6Segment.
inline constexpr std::array<B6PathSegment, kB6SegmentCount> kB6PathSegments = {{
    {466, 100, "U20R70", true, 481, 75, 511, 85},
    {466, 100, "R100", true, 481, 95, 511, 105},
    {466, 100, "D20R130", true, 481, 115, 511, 125},
    {536, 80, "U30R90", false, 0, 0, 0, 0},
    {566, 100, "U50R60", false, 0, 0, 0, 0},
    {596, 120, "U70R30", false, 0, 0, 0, 0},
    {536, 80, "D70R90", false, 0, 0, 0, 0},
    {566, 100, "D50R60", false, 0, 0, 0, 0},
    {596, 120, "D30R30", false, 0, 0, 0, 0},
    {626, 50, "D35R5D30L10U30R5BD30D35", false, 0, 0, 0, 0},
}};

constexpr const B6PathSegment& PathSegment(B6Segment s) {
    return kB6PathSegments[static_cast<int>(s)];
}

// What a simulation shows at a position p (pixels from column 20, t = 1.5p degrees): the
// step of the pair, and whether it is the first V5/V6 row of the window (the form with the
// hint check). s is the firing offset in positions (0 on the B6U page).
struct B6PairAt {
    int step;
    bool firstForm;
};

// The twelve rows of the position-to-pair table: row r covers s - 20 + 40r <= p < s + 20 + 40r
// (the last only up to s + 440). `firstRowFromZero` false makes the first row start after
// position 0 (manual B6U steps: 0 < p < 20), true at it (the automatic run: 0 <= p < 20).
// Outside all rows: nothing new is shown.
inline std::optional<B6PairAt> B6PairAtPosition(float p, float s, bool firstRowFromZero = true) {
    constexpr int kRows = 12;
    for (int r = 0; r < kRows; ++r) {
        const float from = s - 20.0f + 40.0f * static_cast<float>(r);
        const float to = r == kRows - 1 ? s + 440.0f : from + 40.0f;
        if (r == 0 && !firstRowFromZero && p <= 0.0f) continue;
        if (p >= from && p < to) return B6PairAt{r % 6, r == 0};
    }
    return std::nullopt;
}

}  // namespace sr
