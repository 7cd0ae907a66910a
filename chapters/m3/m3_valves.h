// The three valves of both M3 pages, V1 to V3, conducting as the circuit model gives it: the
// diodes of M3U are the thyristors of M3C at α = 0. The pages differ only in the rows of the
// conduction bars.
#pragma once

#include <array>

#include "base/cp437.h"
#include "diagrams/circuits.h"
#include "diagrams/valve_table.h"

namespace sr {

// The valves with their bars on rows 8 apart, V1's from `firstBarRow`.
constexpr std::array<Valve, 3> M3Valves(float firstBarRow) {
    return CircuitValves<kM3Circuit, 1, 1, 2, 3>({{
        {"V1"_cp, &Colours::colValve1, firstBarRow},
        {"V2"_cp, &Colours::colPower, firstBarRow + 8},
        {"V3"_cp, &Colours::colPulse, firstBarRow + 16},
    }});
}

}  // namespace sr
