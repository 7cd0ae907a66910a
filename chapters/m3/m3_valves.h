// The three valves of both M3 pages, V1 to V3, conducting as the circuit model gives it: the
// diodes of M3U are the thyristors of M3C at α = 0. The pages differ only in the rows of the
// conduction bars.
#pragma once

#include <array>

#include "base/cp437.h"
#include "diagrams/circuits.h"
#include "diagrams/valves.h"

namespace sr {

inline constexpr auto kM3V1Intervals = ValveIntervals<3>(kM3Circuit, 1, kWindowPeriods);
inline constexpr auto kM3V2Intervals = ValveIntervals<3>(kM3Circuit, 2, kWindowPeriods);
inline constexpr auto kM3V3Intervals = ValveIntervals<3>(kM3Circuit, 3, kWindowPeriods);

// The valves with their bars on rows 8 apart, V1's from `firstBarRow`.
constexpr std::array<Valve, 3> M3Valves(float firstBarRow) {
    return {{
        {"V1"_cp, &Colours::colValve1, 1, kM3V1Intervals, firstBarRow},
        {"V2"_cp, &Colours::colPower, 1, kM3V2Intervals, firstBarRow + 8},
        {"V3"_cp, &Colours::colPulse, 1, kM3V3Intervals, firstBarRow + 16},
    }};
}

}  // namespace sr
